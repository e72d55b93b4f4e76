/*
 * Moves and scales the object once in Start. The offset is added to the position, but the drawn
 * scale replaces the one the object had.
 */
#include "Scripts/Features/RandomizeTransform.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"

namespace Features {

RR_REGISTER(RandomizeTransform, Engine::Behaviour) {
    RR_FIELD(minPositionOffset);
    RR_FIELD(maxPositionOffset);
    RR_FIELD(independentPositionAxis);
    RR_FIELD(minScale);
    RR_FIELD(maxScale);
    RR_FIELD(independentScaleAxis);
}

namespace {
Engine::Vec3 PerAxis(Engine::Vec3 a, Engine::Vec3 b) {
    float x = Engine::Random::Range(a.x, b.x);
    float y = Engine::Random::Range(a.y, b.y);
    float z = Engine::Random::Range(a.z, b.z);
    return {x, y, z};
}
// One draw serves all three axes: between (1,1,1) and (2,2,2), r = 0.25 gives 1.75 on each.
Engine::Vec3 Between(Engine::Vec3 a, Engine::Vec3 b) {
    float r = Engine::Random::Value();
    return a * r + b * (1 - r);
}
}  // namespace

void RandomizeTransform::Start() {
    Engine::Transform& t = transform();
    // Per-axis offsets are added in the parent's space, the shared draw in world space.
    if (independentPositionAxis)
        t.SetLocalPosition(t.LocalPosition() + PerAxis(minPositionOffset, maxPositionOffset));
    else
        t.SetPosition(t.Position() + Between(minPositionOffset, maxPositionOffset));
    t.SetLocalScale(independentScaleAxis ? PerAxis(minScale, maxScale) : Between(minScale, maxScale));
}

}  // namespace Features
