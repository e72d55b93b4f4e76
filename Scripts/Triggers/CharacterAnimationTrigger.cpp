/*
 * Passes a move from the stage data to the hero's animation controller, if there is one.
 */
#include "Scripts/Triggers/CharacterAnimationTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(CharacterAnimationTrigger, TriggerBase) {
    RR_FIELD(animation);
    RR_FIELD(refreshSpeed);
}

void CharacterAnimationTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    Character::CharacterAnimationController* module = character ? character->AnimationModule() : nullptr;
    if (!module) return;
    module->SetAnimation(animation);
    // Comes after the new move, so 1 is the last speed applied here; without the flag this trigger
    // leaves the speed alone.
    if (refreshSpeed) module->SetAnimationSpeed(1);
}

}  // namespace Triggers
