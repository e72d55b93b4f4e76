/*
 * Start stores the local resting position and Update recomputes the offset from it each frame, so
 * no drift builds up.
 */
#include "Scripts/Features/FloatingEffect.h"

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Features {

RR_REGISTER(FloatingEffect, Engine::Behaviour) {
    RR_FIELD(speed);
    RR_FIELD(amplitude);
    RR_FIELD(useRandomOffset);
    RR_FIELD(timeOffset);
    RR_FIELD(useCharacterPositionTime);
}

float FloatingEffect::FloatingTime() const {
    // Without a current hero the game time is used instead.
    if (useCharacterPositionTime)
        if (auto* hero = Character::ZombieCharacter::Current()) return hero->transform().Position().x / 10;
    return Engine::Time::GameTime();
}

void FloatingEffect::Start() {
    _initialPosition = transform().LocalPosition();
    // Replaces any timeOffset set beforehand; the range of 2 spans one full swing.
    if (useRandomOffset) timeOffset = Engine::Random::Range(0.f, 2.f);
}

void FloatingEffect::Update() {
    // With speed 1, offset 0 and amplitude 0.2 the shift is +0.2 at t = 0, 0 at 0.5 and -0.2 at 1.
    // Both axes share the factor, so the path is a straight line.
    const float c = std::cos(Engine::Mathf::Pi * (FloatingTime() * speed + timeOffset));
    transform().SetLocalPosition(
        {_initialPosition.x + amplitude.x * c, _initialPosition.y + amplitude.y * c, _initialPosition.z});
}

}  // namespace Features
