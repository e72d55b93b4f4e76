#pragma once
// Moves, turns and scales a target (or the hero), at once or over `duration` seconds. A timed move eases
// x and y each physics step at the speed that arrives in time, and the trigger removes itself once the
// position is reached; with `destroyTargetAfterTransform` the target goes when the time is up.
#include "Engine/Core/Math.h"
#include "Scripts/Triggers/TriggerBase.h"

namespace Triggers {

class TransformTrigger : public TriggerBase {
    RR_TYPE(TransformTrigger)
public:
    static constexpr float ArrivedDistance = 0.01f;

    bool targetIsCharacter = false;  // the current hero, whoever fired the trigger
    Engine::Ref<Engine::GameObject> target;
    float duration = 0;  // seconds; 0 changes everything at once
    bool transformPosition = false;
    Engine::Vec3 position;  // local
    bool transformRotation = false;
    Engine::Vec3 rotation;  // Euler angles, degrees
    bool transformScale = false;
    Engine::Vec3 scale;                        // local
    bool destroyTargetAfterTransform = false;  // timed transforms only

    bool CheckData(std::string& field, std::string& problem) const override;
    void FixedUpdate() override;

protected:
    void OnCharacterTrigger(Character::ZombieCharacter* character) override;

private:
    float _positionSpeed = 0;
    float _rotationSpeed = 0;
    float _scaleSpeed = 0;
};

}  // namespace Triggers
