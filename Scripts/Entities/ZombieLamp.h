#pragma once
// A lamp the hero lights by touching it: an explosion on the hero, and every damage source that is not
// the hero's within a 30 × 10 box around the lamp is destroyed (with its effect, rage and counting); on a
// dark stage the circle of light bursts open.
#include <array>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Entities {

class ZombieLamp : public Engine::Behaviour {
    RR_TYPE(ZombieLamp)
public:
    static constexpr Engine::Vec2 OverlapSize{30, 10};
    // Room for a screen full of projectiles; more than this in the box is not a stage we make.
    static constexpr int MaxOverlapCount = 512;

    Engine::Ref<Engine::GameObject> explosion;

    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    bool _lit = false;
};

}  // namespace Entities
