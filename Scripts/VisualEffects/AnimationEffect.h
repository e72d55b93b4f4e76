#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"

namespace VisualEffects {

// Copies `effect` as a child when an animation calls Event_SpawnEffect, at `relativePosition` scaled by
// the object's own scale (so a mirrored object gets a mirrored place).
class AnimationEffect : public Engine::Behaviour {
    RR_TYPE(AnimationEffect)
public:
    Engine::Ref<Engine::GameObject> effect;
    Engine::Vec2 relativePosition;

    void Event_SpawnEffect();
};

}  // namespace VisualEffects
