#pragma once
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"

namespace Engine {
class SpriteRenderer;
}

namespace VisualEffects {

// Writes the rectangle (xMin, yMin, xMax, yMax in the world) the Clip material shows the sprite inside
// into `block` and hands the block to the renderer.
void SetClipRange(Engine::SpriteRenderer& renderer, Engine::MaterialPropertyBlock& block, Engine::Vec4 range);

// Shows its sprite (drawn with the Clip material) only inside the rectangle min..max around `root` (or
// its own object). A static clip sets the rectangle once; otherwise it follows every frame.
class SpriteClip : public Engine::Behaviour {
    RR_TYPE(SpriteClip)
public:
    Engine::Vec2 min{-1, -1};
    Engine::Vec2 max{1, 1};
    Engine::Ref<Engine::GameObject> root;
    bool isStatic = false;

    Engine::Vec4 Range() const;
    void UpdateRange();

    void Awake() override;
    void Update() override;

private:
    Engine::SpriteRenderer* _spriteRenderer = nullptr;
    Engine::MaterialPropertyBlock _propertyBlock;
};

}  // namespace VisualEffects
