/*
 * Applies one active state to a single object or to a list.
 */
#include "Scripts/Triggers/ObjectActiveTrigger.h"

#include "Engine/Core/Register.h"
#include "Scripts/Triggers/TriggerDataCheck.h"

namespace Triggers {

RR_REGISTER(ObjectActiveTrigger, TriggerBase) {
    RR_FIELD(target);
    RR_FIELD(targets);
    RR_FIELD(active);
}

bool ObjectActiveTrigger::CheckData(std::string& field, std::string& problem) const {
    // A set `target` is enough, because the firing then never reaches the list.
    if (target) return true;
    return CheckList(targets, "targets", "one object (or a \"target\")", field, problem);
}

void ObjectActiveTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    if (Engine::GameObject* one = target.Get()) {
        one->SetActive(active);
        return;
    }
    // An entry that gives no object is skipped, and the rest are still switched.
    for (const Engine::Ref<Engine::GameObject>& ref : targets)
        if (Engine::GameObject* g = ref.Get()) g->SetActive(active);
}

}  // namespace Triggers
