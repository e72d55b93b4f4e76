/*
 * Overwrites the movement controller's gravity factor rather than multiplying into it: 0.5 fired
 * twice stays 0.5, and a trigger with 1 brings back normal gravity.
 */
#include "Scripts/Triggers/GravityTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(GravityTrigger, TriggerBase) {
    RR_FIELD(gravityMultiply);
}

void GravityTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (auto* movement = character ? character->MovementModule() : nullptr)
        movement->GravityMultiply = gravityMultiply;
}

}  // namespace Triggers
