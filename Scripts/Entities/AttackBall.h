#pragma once
// A ball the attack-ball spawner sends into a boss stage. Touched by the hero it bursts (its collect
// effect) and is gone; the homing shots it grants are added by the shooter behaviours.
#include "Engine/Core/Behaviour.h"

namespace Entities {

class AttackBall : public Engine::Behaviour {
    RR_TYPE(AttackBall)
public:
    Engine::Ref<Engine::GameObject> collectEffect;
    Engine::Ref<Engine::GameObject> projectile;  // the shots it grants

    void OnTriggerEnter2D(Engine::Collider2D* other) override;
};

}  // namespace Entities
