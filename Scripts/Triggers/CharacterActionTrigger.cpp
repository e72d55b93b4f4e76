/*
 * Turns one value from the stage data into a call on the hero's matching controller; a hero
 * without that controller simply does not act.
 */
#include "Scripts/Triggers/CharacterActionTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterActionController.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

using ActionType = CharacterActionTrigger::ActionType;
// Ties the names used in the data to the numbers of the enum. A new action needs an entry here, a
// value in the enum and a case in the switch below.
RR_ENUM_NAMES(ActionType, {{"Jump", 0}, {"Dive", 1}, {"WeaponSkill", 2}, {"UltimateSkill", 3}});

RR_REGISTER(CharacterActionTrigger, TriggerBase) {
    RR_FIELD(actionType);
}

void CharacterActionTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (!character) return;
    // There is no default case, so a value outside the four does nothing.
    switch (actionType) {
        case ActionType::Jump:
            if (auto* action = character->ActionModule()) action->Jump();
            break;
        case ActionType::Dive:
            if (auto* action = character->ActionModule()) action->Dive();
            break;
        case ActionType::WeaponSkill:
            if (auto* weapon = character->WeaponSkillModule()) weapon->CastWeaponSkill();
            break;
        case ActionType::UltimateSkill:
            if (auto* ultimate = character->UltimateSkillModule()) ultimate->CastUltimateSkill();
            break;
    }
}

}  // namespace Triggers
