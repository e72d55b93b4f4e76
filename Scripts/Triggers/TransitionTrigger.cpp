/*
 * Passes its caption, the fixed show time and the mask choice to the transition screen when fired,
 * if that screen exists.
 */
#include "Scripts/Triggers/TransitionTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/UI/Transition.h"

namespace Triggers {

RR_REGISTER(TransitionTrigger, TriggerBase) {
    RR_FIELD(text);
    RR_FIELD(useBlackMask);
}

void TransitionTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    if (UI::Transition* screen = UI::Transition::Instance()) screen->Show(text, ShowTime, useBlackMask);
}

}  // namespace Triggers
