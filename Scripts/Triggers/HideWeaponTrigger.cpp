/*
 * Turns off the display of the character's weapon; ObtainWeaponTrigger turns it on through the
 * same setter.
 */
#include "Scripts/Triggers/HideWeaponTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Triggers {

RR_REGISTER(HideWeaponTrigger, TriggerBase) {}

void HideWeaponTrigger::OnCharacterTrigger(Character::ZombieCharacter* character) {
    if (character) character->SetShowWeapon(false);
}

}  // namespace Triggers
