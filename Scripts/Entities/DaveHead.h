#pragma once
// A big rolling head. It waits until its own animation calls Event_StartRoll, then rolls right along
// the lands at RollSpeed, drops between them under its own gravity (drifting on at 1 unit a second) and
// is removed once it falls faster than MaxFallSpeed. The object's position is the bottom of the head.
#include <array>

#include "Engine/Core/Behaviour.h"

namespace Engine {
class Rigidbody2D;
}

namespace Entities {

class DaveHead : public Engine::Behaviour {
    RR_TYPE(DaveHead)
public:
    static constexpr int MaxOverlapCount = 10;
    static constexpr float RollSpeed = 11.5f;
    static constexpr float Gravity = 54.42177f;
    static constexpr float AirSpeedX = 1;
    static constexpr float MaxFallSpeed = 30;
    static constexpr float RollDustSpeed = RollSpeed / 2;
    static constexpr float RollDustInterval = 0.1f;
    static constexpr float HardLandingSpeed = 5;

    Engine::Ref<Engine::GameObject> rollDust;
    Engine::Ref<Engine::GameObject> dropDust;

    bool Active() const { return _active; }
    bool StandsOnLand();

    void Event_StartRoll();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    bool _active = false;
    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    Engine::Ref<Engine::Collider2D> _collider;
    std::array<Engine::Collider2D*, MaxOverlapCount> _colliderResults{};
    float _lastSpawnDustTime = 0;
};

}  // namespace Entities
