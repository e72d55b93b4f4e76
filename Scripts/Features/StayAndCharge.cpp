/*
 * Steps the object through waiting, keeping its lead and charging, one physics step at a time.
 * From the moment of contact its x is rebuilt from the hero's x plus stayDistanceToCharacter, so
 * the charge works by shrinking that field.
 */
#include "Scripts/Features/StayAndCharge.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Features {

RR_REGISTER(StayAndCharge, Engine::Behaviour) {
    RR_FIELD(stayDistanceToCharacter);
    RR_FIELD(stayTime);
    RR_FIELD(chargeSpeed);
}

void StayAndCharge::Start() {
    _animator = GetComponent<Engine::Animator>();
}

void StayAndCharge::FixedUpdate() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    if (!hero || gameObject()->IsDestroying()) return;
    float dt = Engine::Time::DeltaTime();
    float heroX = hero->transform().Position().x;
    Engine::Transform& t = transform();
    Engine::Vec3 p = t.Position();
    if (!_reachedStayPosition) {
        // Snaps back any overshoot: with the hero at 0 and a distance of 10, an object found at
        // 9.7 is put at 10.
        if (p.x <= heroX + stayDistanceToCharacter) {
            t.SetPosition({heroX + stayDistanceToCharacter, p.y, 0});
            _reachedStayPosition = true;
        }
    } else if (_stayedTime < stayTime) {
        _stayedTime += dt;
        t.SetPosition({heroX + stayDistanceToCharacter, p.y, p.z});
        Engine::Animator* animator = _animator.Get();
        if (!_chargeUpAnimationPlayed && _stayedTime > stayTime * ChargeUpShare) {
            if (animator) animator->Play("ChargeUp");
            _chargeUpAnimationPlayed = true;
        }
        // Needs no flag: the next step finds the wait over and takes the charging branch. A
        // stayTime of 0 skips this branch and both animations.
        if (_stayedTime >= stayTime && animator) animator->Play("Charge");
    } else {
        Character::CharacterMovementController* movement = hero->MovementModule();
        float runSpeed = movement ? movement->RunSpeed() : 0;
        // The hero's run speed cancels out: at 12 with chargeSpeed 30 the lead shrinks by 32 per
        // second while the hero gains 12, leaving -20 in the world.
        stayDistanceToCharacter -= (runSpeed - 10 + chargeSpeed) * dt;
        t.SetPosition({heroX + stayDistanceToCharacter, p.y, p.z});
    }
    if (t.Position().x <= heroX - RemoveBehindHero) gameObject()->world()->Destroy(gameObject());
}

}  // namespace Features
