#pragma once
// Shows or hides objects of the stage: `target` alone when it is set, else every one of `targets`.
#include <vector>

#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class ObjectActiveTrigger : public TriggerBase {
    RR_TYPE(ObjectActiveTrigger)
public:
    Engine::Ref<Engine::GameObject> target;
    std::vector<Engine::Ref<Engine::GameObject>> targets;  // ignored while `target` is set
    bool active = true;

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;
};

}  // namespace Triggers
