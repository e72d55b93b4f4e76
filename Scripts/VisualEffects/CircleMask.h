#pragma once
// A sheet drawn with the Mask material whose hole is set by its own fields: the hole's radius (animated
// by a clip, as the entry mask's opening is) around the object's position plus `offset`.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"

namespace Engine {
class SpriteRenderer;
}

namespace VisualEffects {

class CircleMask : public Engine::Behaviour {
    RR_TYPE(CircleMask)
public:
    float radius = 0;
    Engine::Vec2 offset;

    void Start() override;
    void LateUpdate() override;

private:
    Engine::SpriteRenderer* _spriteRenderer = nullptr;
    Engine::MaterialPropertyBlock _propertyBlock;
};

}  // namespace VisualEffects
