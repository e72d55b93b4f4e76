#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Engine {
class SpriteRenderer;
}

namespace VisualEffects {

// Feeds the Wave material its lengths, amplitudes and offset, and a drift that follows the hero's x.
class WaveEffect : public Engine::Behaviour {
    RR_TYPE(WaveEffect)
public:
    Engine::Vec2 length{0.1f, 0.1f};
    Engine::Vec2 amplitude{0.1f, 0.1f};
    Engine::Vec2 offset{0, 0};
    float size = 27.5f;

    void Update() override;

private:
    Engine::SpriteRenderer* _spriteRenderer = nullptr;
};

}  // namespace VisualEffects
