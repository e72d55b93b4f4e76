/*
 * Makes each listed character jump away and schedules its object for destruction; the character
 * that fired the trigger is ignored.
 */
#include "Scripts/Triggers/OtherCharacterJumpLeaveTrigger.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Character/CharacterActionController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Triggers/TriggerDataCheck.h"

namespace Triggers {

RR_REGISTER(OtherCharacterJumpLeaveTrigger, TriggerBase) {
    RR_FIELD(otherCharacters);
}

bool OtherCharacterJumpLeaveTrigger::CheckData(std::string& field, std::string& problem) const {
    return CheckList(otherCharacters, "otherCharacters", "a character", field, problem);
}

void OtherCharacterJumpLeaveTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    for (const Engine::Ref<Character::ZombieCharacter>& ref : otherCharacters) {
        Character::ZombieCharacter* other = ref.Get();
        // One missing character does not keep the others from leaving.
        if (!other) continue;
        // Gravity and run speed are changed before the jump, so the leap starts with them.
        if (auto* movement = other->MovementModule()) {
            movement->GravityMultiply = LeaveGravityMultiply;
            movement->SetRunSpeed(LeaveRunSpeed);
        }
        if (auto* action = other->ActionModule()) action->Jump();
        // The delay of LeaveTime leaves the leap to be seen before the object goes. It is asked
        // for even when the character has neither controller, so such a one disappears without
        // leaping.
        if (Engine::World* w = other->gameObject()->world()) w->Destroy(other->gameObject(), LeaveTime);
    }
}

}  // namespace Triggers
