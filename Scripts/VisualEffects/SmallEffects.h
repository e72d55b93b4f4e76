#pragma once
// Small components that dress the world: an effect spawned from an animation event, a renderer's sorting
// set from data, a sprite clipped to a world rectangle, a wave distortion that drifts with the hero, a
// shadow shown only at ground level, and leaves put behind the ground by a box at a stage's start.
#include <string>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"
#include "Engine/Render/Material.h"

namespace Engine {
class SpriteRenderer;
}
namespace Character {
class ZombieCharacter;
}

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

// Sets the sorting layer and order of the renderer on its object on the first frame.
class RendererSorter : public Engine::Behaviour {
    RR_TYPE(RendererSorter)
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    void Start() override;
};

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
    Engine::Ref<Character::ZombieCharacter> _character;
    bool _searched = false;
};

// Shows `shadow` only while the object is at its starting height or below (a bouncing thing's shadow
// stays on the ground's level and goes while it is in the air).
class OnlyShowShadowOnLand : public Engine::Behaviour {
    RR_TYPE(OnlyShowShadowOnLand)
public:
    Engine::Ref<Engine::GameObject> shadow;

    void Awake() override;
    void FixedUpdate() override;

private:
    float _baseY = 0;
};

// On the first frame, puts behind the ground every leaf whose collider overlaps a box of `size` at the
// object's position + `offset`, turned with the object.
class PutLeafBrunchBack : public Engine::Behaviour {
    RR_TYPE(PutLeafBrunchBack)
public:
    static constexpr int MaxLeaves = 128;

    Engine::Vec2 size{1, 1};
    Engine::Vec2 offset;

    void Start() override;
};

}  // namespace VisualEffects
