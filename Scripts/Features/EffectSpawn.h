#pragma once
// Copies of hit and destruction effects: placed on the stage plane with the template's own rotation and
// removed after a fixed time, so effects never pile up in a long stage.
#include "Engine/Core/Math.h"

namespace Engine {
class GameObject;
}

namespace Features {

struct EffectSpawn {
    static constexpr float EffectLifetime = 5;

    // The copy of `effect` at `point` (z = 0), destroyed after EffectLifetime seconds of scaled time.
    static Engine::GameObject* Spawn(const Engine::GameObject& effect, Engine::Vec2 point);
};

}  // namespace Features
