/*
 * Hands the trigger's four lock flags to the input module of the hero that sets it off.
 */
#include "Scripts/Triggers/AbilityLockTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(AbilityLockTrigger, TriggerBase) {
    RR_FIELD(lockJump);
    RR_FIELD(lockDive);
    RR_FIELD(lockWeaponSkill);
    RR_FIELD(lockUltimateSkill);
}

void AbilityLockTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    Character::CharacterInputController* input = character ? character->InputModule() : nullptr;
    if (!input) return;
    // All four are overwritten each time, so a later trigger replaces the locks of an earlier one
    // and does not add to them. Without a hero or an input module nothing changes.
    input->JumpLocked = lockJump;
    input->DiveLocked = lockDive;
    input->WeaponSkillLocked = lockWeaponSkill;
    input->UltimateSkillLocked = lockUltimateSkill;
}

}  // namespace Triggers
