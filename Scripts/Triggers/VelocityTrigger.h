#pragma once
// Sets the velocity of bodies of the stage: one, a list, and every body in a container's tree (except
// the trigger's own). The hero is touched only when it is among them.
#include <vector>

#include "Engine/Core/Math.h"
#include "Scripts/Triggers/TriggerBase.h"

namespace Engine {
class Rigidbody2D;
}

namespace Triggers {

class VelocityTrigger : public TriggerBase {
    RR_TYPE(VelocityTrigger)
public:
    Engine::Ref<Engine::Rigidbody2D> target;
    std::vector<Engine::Ref<Engine::Rigidbody2D>> targets;
    Engine::Ref<Engine::GameObject> targetContainer;  // its body and those of its active descendants
    Engine::Vec2 velocity;

    bool CheckData(std::string& field, std::string& problem) const override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;

private:
    std::vector<Engine::Rigidbody2D*> _bodies;  // reused for the container's bodies
};

}  // namespace Triggers
