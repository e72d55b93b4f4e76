#pragma once
// The animation step of the frame: evaluates every enabled animator and clip player of one world, with
// scaled frame time (or real frame time for players in UnscaledTime mode), after the frame ticks and
// routines and before the after-all-ticks step.
#include "Engine/Core/World.h"

namespace Engine {

class AnimationSystem final : public WorldSystem {
public:
    explicit AnimationSystem(World& world) : _world(world) {}
    void Animate(float dt) override;

private:
    World& _world;
};

}  // namespace Engine
