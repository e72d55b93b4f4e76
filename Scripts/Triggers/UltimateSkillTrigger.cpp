/*
 * Gives its skill record to the ultimate skill module of the hero that fired it, and leaves things
 * as they are when the hero or module is missing.
 */
#include "Scripts/Triggers/UltimateSkillTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Skills/UltimateSkillBase.h"

namespace Triggers {

RR_REGISTER(UltimateSkillTrigger, TriggerBase) {
    RR_FIELD(skill);
}

// An unset record is refused here because the action passes the pointer on without testing it.
bool UltimateSkillTrigger::CheckData(std::string& field, std::string& problem) const {
    if (skill) return true;
    field = "skill";
    problem = "not set; the trigger needs an ultimate skill record to give";
    return false;
}

void UltimateSkillTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (auto* ultimate = character ? character->UltimateSkillModule() : nullptr) ultimate->SetSkill(skill);
}

}  // namespace Triggers
