/*
 * Sets one velocity on bodies from three sources: a single target, a list and a container's tree.
 * It replaces the velocity rather than adding to it, so a body named by several sources ends up
 * the same.
 */
#include "Scripts/Triggers/VelocityTrigger.h"

#include "Engine/Core/Register.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Triggers/TriggerDataCheck.h"

namespace Triggers {

RR_REGISTER(VelocityTrigger, TriggerBase) {
    RR_FIELD(target);
    RR_FIELD(targets);
    RR_FIELD(targetContainer);
    RR_FIELD(velocity);
}

bool VelocityTrigger::CheckData(std::string& field, std::string& problem) const {
    // An unset list element fails even when another source is valid; an empty list passes and is
    // judged below.
    if (!CheckElements(targets, "targets", field, problem)) return false;
    if (target || !targets.empty() || targetContainer) return true;
    field = "target";
    problem =
        "not set, and neither are \"targets\" nor \"targetContainer\"; the trigger needs a body to push";
    return false;
}

void VelocityTrigger::OnCharacterTrigger(Character::ZombieCharacter*) {
    if (Engine::Rigidbody2D* body = target.Get()) body->SetVelocity(velocity);
    for (const Engine::Ref<Engine::Rigidbody2D>& ref : targets)
        if (Engine::Rigidbody2D* body = ref.Get()) body->SetVelocity(velocity);
    if (Engine::GameObject* container = targetContainer.Get()) {
        _bodies.clear();
        container->GetComponentsInChildren(_bodies);
        // The trigger carries a body too and may sit inside the container, so it is left out.
        for (Engine::Rigidbody2D* body : _bodies)
            if (body->gameObject() != gameObject()) body->SetVelocity(velocity);
    }
}

}  // namespace Triggers
