#pragma once
// Calls operations of the stage's objects, in the order the data lists them: for anything no other
// trigger does (a boss's "BattleStarted", a colour change).
#include "Engine/Core/Event.h"
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class CallbackTrigger : public TriggerBase {
    RR_TYPE(CallbackTrigger)
public:
    Engine::Event<> callback;

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
