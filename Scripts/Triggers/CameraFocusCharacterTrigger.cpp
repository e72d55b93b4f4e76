/*
 * Clears what the hero's state controller remembers as last stood on; without a character or that
 * controller, nothing happens.
 */
#include "Scripts/Triggers/CameraFocusCharacterTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(CameraFocusCharacterTrigger, TriggerBase) {}

void CameraFocusCharacterTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (auto* states = character ? character->States() : nullptr) states->ClearRecentlyStand();
}

}  // namespace Triggers
