#pragma once
// A ball the attack-ball spawner sends into a boss stage. Touched by the hero it bursts (its collect
// effect) and gives the hero a shooter that fires ten homing shots at the boss, one every 0.1 s, leaving
// 45 degrees to either side in turn, and then removes itself.
#include "Engine/Core/Behaviour.h"

namespace Entities {

class AttackBall : public Engine::Behaviour {
    RR_TYPE(AttackBall)
public:
    static constexpr float ShotAngleOffset = 45;
    static constexpr float ShotInterval = 0.1f;
    static constexpr int ShotCount = 10;

    Engine::Ref<Engine::GameObject> collectEffect;
    Engine::Ref<Engine::GameObject> projectile;  // the shots it grants

    void OnTriggerEnter2D(Engine::Collider2D* other) override;
};

}  // namespace Entities
