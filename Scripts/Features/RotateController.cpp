/*
 * Awake sets the starting angle and Update advances it once the delay has run out. With
 * useAbsoluteRotation, _rotation is the master copy and overwrites any other change to the world
 * angle; without it, the local angle is read back each frame, so turns made elsewhere are kept.
 */
#include "Scripts/Features/RotateController.h"

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"

namespace Features {

RR_REGISTER(RotateController, Engine::Behaviour) {
    RR_FIELD(speed);
    RR_FIELD(ignoreTimeScale);
    RR_FIELD(useAbsoluteRotation);
    RR_FIELD(randomInitialRotation);
    RR_FIELD(delay);
}

namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs the added 360 to become 330.
    float a = std::fmod(degrees, 360.f);
    return a < 0 ? a + 360 : a;
}
}  // namespace

void RotateController::Awake() {
    if (randomInitialRotation) {
        float r = Engine::Random::Range(0.f, 360.f);
        if (useAbsoluteRotation) {
            _rotation = r;
            transform().SetRotation(_rotation);
        } else {
            Engine::Vec3 e = transform().LocalEulerAngles();
            transform().SetLocalEulerAngles({e.x, e.y, e.z + r});
        }
    } else {
        _rotation = Wrap360(transform().Rotation());
    }
}

void RotateController::Update() {
    if (delay > 0) {
        // The frame that uses up the delay still returns, so turning begins on the next one.
        delay -= Engine::Time::DeltaTime();
        return;
    }
    const float a = ignoreTimeScale ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
    const float turn = a * speed * 360;
    if (useAbsoluteRotation) {
        // Kept within one turn so a long spin does not lose precision.
        _rotation = Wrap360(_rotation + turn);
        transform().SetRotation(_rotation);
    } else {
        Engine::Vec3 e = transform().LocalEulerAngles();
        transform().SetLocalEulerAngles({e.x, e.y, Wrap360(e.z + turn)});
    }
}

}  // namespace Features
