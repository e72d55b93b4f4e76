/*
 * Activates the warning sign's object when fired; without a sign instance the firing has no
 * effect.
 */
#include "Scripts/Triggers/WarningTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/UI/WarningToast.h"

namespace Triggers {

RR_REGISTER(WarningTrigger, TriggerBase) {}

void WarningTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    if (UI::WarningToast* toast = UI::WarningToast::Instance()) toast->gameObject()->SetActive(true);
}

}  // namespace Triggers
