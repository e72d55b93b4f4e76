#pragma once
// Makes the hero act as if the player had asked: jump, dive or cast a skill. The command locks are not
// consulted, so a stage can act for a hero whose commands it has locked.
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CharacterActionTrigger : public TriggerBase {
    RR_TYPE(CharacterActionTrigger)
public:
    enum class ActionType : int { Jump = 0, Dive = 1, WeaponSkill = 2, UltimateSkill = 3 };

    ActionType actionType = ActionType::Jump;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
