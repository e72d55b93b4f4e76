#pragma once
// Sets the hero's health, mana or rage. With `useRatio` health and mana are shares of their maximum;
// a `minMana` above 0 only tops mana up to it and never takes any away.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CharacterResourceTrigger : public TriggerBase {
    RR_TYPE(CharacterResourceTrigger)
public:
    bool changeHealth = false;
    float health = 0;
    bool changeMana = false;
    float mana = 0;
    float minMana = 0;
    bool changeRage = false;
    float rage = 0;  // 0..100; never a ratio
    bool useRatio = false;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
