#pragma once
// Once the hero touches it, the object keeps distanceX from the hero for the rest of its life; with
// lockCharacterY its height also eases towards the hero's centre (at most lockSpeed per second) for
// lockTime seconds and then stays. Only the first hero to touch it is held. Needs a rigid body and a
// box collider set as a trigger.
#include "Engine/Core/Behaviour.h"

namespace Character {
class ZombieCharacter;
}

namespace Features {

class LockCharacterAfterTrigger : public Engine::Behaviour {
    RR_TYPE(LockCharacterAfterTrigger)
public:
    float distanceX = 0;
    bool lockCharacterY = false;
    float lockSpeed = 4;  // with lockCharacterY
    float lockTime = 2;   // seconds, with lockCharacterY

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

    Character::ZombieCharacter* Held() const;

private:
    Engine::Ref<Character::ZombieCharacter> _character;
    float _targetY = 0;
    float _time = 0;
};

}  // namespace Features
