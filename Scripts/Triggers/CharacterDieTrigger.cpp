/*
 * Kills through the character's ordinary health setter; firing without a character does nothing.
 */
#include "Scripts/Triggers/CharacterDieTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(CharacterDieTrigger, TriggerBase) {}

void CharacterDieTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (character) character->SetHealth(0);
}

}  // namespace Triggers
