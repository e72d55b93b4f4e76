#pragma once
// Locks and unlocks the hero's four commands at once; a field left false unlocks its command.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class AbilityLockTrigger : public TriggerBase {
    RR_TYPE(AbilityLockTrigger)
public:
    bool lockJump = false;
    bool lockDive = false;
    bool lockWeaponSkill = true;
    bool lockUltimateSkill = true;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
