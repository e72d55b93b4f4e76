/*
 * Forwards the firing to an event filled from the stage data; the character that caused it is not
 * passed on.
 */
#include "Scripts/Triggers/CallbackTrigger.h"

#include "Engine/Core/Register.h"

namespace Triggers {

RR_REGISTER(CallbackTrigger, TriggerBase) {
    RR_FIELD(callback);
}

bool CallbackTrigger::CheckData(std::string& field, std::string& problem) const {
    // An empty list would let the trigger fire without any effect, so it is reported as a data
    // problem.
    if (!callback.calls.empty()) return true;
    field = "callback";
    problem = "calls nothing; the trigger needs at least one {\"target\", \"method\"}";
    return false;
}

void CallbackTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    callback.Invoke();
}

}  // namespace Triggers
