/*
 * Hands its configured speed to the movement module of the hero that fired it; a null hero or a
 * missing module is skipped.
 */
#include "Scripts/Triggers/RunSpeedTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(RunSpeedTrigger, TriggerBase) {
    RR_FIELD(runSpeed);
}

void RunSpeedTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (auto* movement = character ? character->MovementModule() : nullptr) movement->SetRunSpeed(runSpeed);
}

}  // namespace Triggers
