/*
 * Waits for a hero to touch the trigger, then rewrites the object's position from that hero on
 * every fixed step. The height comes from _targetY, taken in Awake, so without lockCharacterY the
 * object is held at its starting height.
 */
#include "Scripts/Features/LockCharacterAfterTrigger.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Utils/MoveUtil.h"

namespace Features {

RR_REGISTER(LockCharacterAfterTrigger, Engine::Behaviour) {
    RR_FIELD(distanceX);
    RR_FIELD(lockCharacterY);
    RR_FIELD(lockSpeed);
    RR_FIELD(lockTime);
}

void LockCharacterAfterTrigger::Awake() {
    _targetY = transform().Position().y;
}

Character::ZombieCharacter* LockCharacterAfterTrigger::Held() const {
    return _character.Get();
}

void LockCharacterAfterTrigger::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (_character || !other) return;
    if (auto* hero = other->gameObject()->GetComponent<Character::ZombieCharacter>()) _character = hero;
}

void LockCharacterAfterTrigger::FixedUpdate() {
    Character::ZombieCharacter* hero = _character.Get();
    if (!hero) return;
    float dt = Engine::Time::DeltaTime();
    if (lockCharacterY && _time < lockTime) {
        // Counted only while a hero is held, so lockTime runs from the touch. With lockSpeed 4 and
        // a 0.02 second step the height moves at most 0.08.
        _time += dt;
        _targetY = Utils::MoveUtil::MoveTowards(_targetY, hero->CenterPoint().y, lockSpeed * dt);
    }
    Engine::Transform& t = transform();
    t.SetPosition({hero->transform().Position().x + distanceX, _targetY, t.Position().z});
}

}  // namespace Features
