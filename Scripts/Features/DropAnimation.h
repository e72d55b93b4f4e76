#pragma once
// The fall of a destroyed damage source: its colliders go at once, its body is thrown up and sideways
// under strong gravity with a spin, and its sprites fade out; the object is removed when they are gone
// (about 0.69 s). Works from the moment it is added.
#include <vector>

#include "Engine/Core/Behaviour.h"

namespace Engine {
class SpriteRenderer;
}

namespace Features {

class DropAnimation : public Engine::Behaviour {
    RR_TYPE(DropAnimation)
public:
    static constexpr float DropGravityScale = 5;

    float Alpha() const { return _alpha; }

    void Awake() override;
    void Update() override;

private:
    std::vector<Engine::Ref<Engine::SpriteRenderer>> _spriteRenderers;
    float _alpha = 1;
};

}  // namespace Features
