#pragma once
// Launches the hero in the gate's facing direction (its z rotation) when the hero enters its trigger.
#include "Engine/Core/Behaviour.h"

namespace Entities {

class Land;

class BounceGate : public Engine::Behaviour {
    RR_TYPE(BounceGate)
public:
    float bounceSpeed = 20;
    float lockVelocityTime = 0.5f;  // seconds the hero's own movement leaves the launch velocity alone
    Engine::Ref<Engine::GameObject> triggerEffect;
    Engine::Ref<Land> focusLand;  // the ground the camera follows during the flight

    void Awake() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    Engine::Ref<Engine::Collider2D> _collider;
};

}  // namespace Entities
