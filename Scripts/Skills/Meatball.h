#pragma once
// Left by the fireball volley: grows on the ground just ahead of the hero, held there for a moment
// (following the hero's x only, at its own height), then rolls forward faster than the hero runs.
// Removed 5 seconds after it was made.
#include "Engine/Core/Behaviour.h"

namespace Skills {

class Meatball : public Engine::Behaviour {
    RR_TYPE(Meatball)
public:
    static constexpr float GrowTime = 1.25f;
    static constexpr float LaunchDelay = 1;
    static constexpr float MoveSpeed = 10;  // on top of the hero's running speed
    static constexpr float Lifetime = 5;

    void Awake() override;
    void FixedUpdate() override;

private:
    float _size = 0;
    float _baseY = 0;
    float _radius = 0;
    float _life = 0;
};

}  // namespace Skills
