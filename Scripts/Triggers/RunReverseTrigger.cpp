/*
 * Writes the direction flag to the hero's movement module; without a hero or module it changes
 * nothing.
 */
#include "Scripts/Triggers/RunReverseTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(RunReverseTrigger, TriggerBase) {
    RR_FIELD(runReverse);
}

void RunReverseTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    auto* movement = character ? character->MovementModule() : nullptr;
    if (!movement) return;
    movement->RunReverse = runReverse;
    // The speed itself stays; this call is what applies the new direction to the velocity.
    movement->SetRunSpeed(movement->RunSpeed());
}

}  // namespace Triggers
