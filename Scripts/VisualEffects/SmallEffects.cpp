/*
 * Six independent components share this code, each driven by its own engine callback or animation
 * event. The clip and the wave pass their numbers to a shader through property blocks and look up
 * their renderer on first use. The shadow and leaf components act on other objects, one at each
 * physics step and the other once in Start.
 */
#include "Scripts/VisualEffects/SmallEffects.h"

#include <array>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Features/Leaf.h"

namespace VisualEffects {

RR_REGISTER(AnimationEffect, Engine::Behaviour) {
    RR_FIELD(effect);
    RR_FIELD(relativePosition);
    // Registered along with the fields because an animation event calls it.
    RR_METHOD(Event_SpawnEffect);
}

RR_REGISTER(RendererSorter, Engine::Behaviour) {
    RR_FIELD(sortingLayer);
    RR_FIELD(sortingOrder);
}

RR_REGISTER(SpriteClip, Engine::Behaviour) {
    RR_FIELD(min);
    RR_FIELD(max);
    RR_FIELD(root);
    RR_FIELD(isStatic);
}

RR_REGISTER(WaveEffect, Engine::Behaviour) {
    RR_FIELD(length);
    RR_FIELD(amplitude);
    RR_FIELD(offset);
    RR_FIELD(size);
}

RR_REGISTER(OnlyShowShadowOnLand, Engine::Behaviour) {
    RR_FIELD(shadow);
}

RR_REGISTER(PutLeafBrunchBack, Engine::Behaviour) {
    RR_FIELD(size);
    RR_FIELD(offset);
}

void AnimationEffect::Event_SpawnEffect() {
    Engine::GameObject* templ = effect.Get();
    Engine::World* world = gameObject()->world();
    // With no template set, or outside a world, the event does nothing.
    if (!templ || !world) return;
    Engine::GameObject* copy = world->Instantiate(*templ, &transform());
    const Engine::Vec3 s = transform().LocalScale();
    copy->transform().SetLocalPosition({relativePosition.x * s.x, relativePosition.y * s.y, 0});
}

void RendererSorter::Start() {
    if (auto* r = GetComponent<Engine::SpriteRenderer>()) {
        r->sortingLayerName = sortingLayer;
        r->sortingOrder = sortingOrder;
    }
}

// Only the position of the root counts; its turn and scale don't affect the rectangle. A root at
// (10, 2) with the default corners gives (9, 1, 11, 3).
Engine::Vec4 SpriteClip::Range() const {
    const Engine::GameObject* from = root.Get() ? root.Get() : gameObject();
    const Engine::Vec3 p = from->transform().Position();
    return {p.x + min.x, p.y + min.y, p.x + max.x, p.y + max.y};
}

void SpriteClip::UpdateRange() {
    // Retried on each call until a renderer is found, then kept.
    if (!_spriteRenderer) _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (!_spriteRenderer) return;
    static const int rangeId = Engine::Shader::PropertyToID("_Range");
    // Reads the renderer's current block first, so that writing it back keeps the other properties
    // and replaces just the range.
    _spriteRenderer->GetPropertyBlock(_propertyBlock);
    _propertyBlock.SetVector(rangeId, Range());
    _spriteRenderer->SetPropertyBlock(_propertyBlock);
}

void SpriteClip::Awake() {
    // For a static clip this is the only write its own callbacks make.
    UpdateRange();
}

void SpriteClip::Update() {
    if (!isStatic) UpdateRange();
}

void WaveEffect::Update() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (!_spriteRenderer) return;
    // The hero is looked up once, on the first update that has a renderer; later frames reuse the
    // Ref.
    if (!_searched) {
        _character = Character::ZombieCharacter::Current();
        _searched = true;
    }
    static const int lengthId = Engine::Shader::PropertyToID("_Length");
    static const int amplitudeId = Engine::Shader::PropertyToID("_Amplitude");
    static const int offsetId = Engine::Shader::PropertyToID("_Offset");
    static const int moveId = Engine::Shader::PropertyToID("_Move");
    Engine::MaterialPropertyBlock block;  // a fresh block: nothing else is kept on this renderer
    block.SetVector(lengthId, {length.x, length.y, 0, 0});
    block.SetVector(amplitudeId, {amplitude.x, amplitude.y, 0, 0});
    block.SetVector(offsetId, {offset.x, offset.y, 0, 0});
    // The drift is the hero's x in units of size: x = 55 with size 27.5 gives 2. With no hero the
    // block goes out without _Move.
    if (Character::ZombieCharacter* hero = _character.Get())
        block.SetFloat(moveId, hero->transform().Position().x / size);
    _spriteRenderer->SetPropertyBlock(block);
}

void OnlyShowShadowOnLand::Awake() {
    _baseY = transform().Position().y;
}

void OnlyShowShadowOnLand::FixedUpdate() {
    Engine::GameObject* s = shadow.Get();
    if (!s) return;
    const bool show = transform().Position().y <= _baseY;
    // Touches the shadow object only when its state has to change.
    if (s->activeSelf() != show) s->SetActive(show);
}

void PutLeafBrunchBack::Start() {
    static std::array<Engine::Collider2D*, MaxLeaves> found;
    const Engine::Vec2 centre = transform().Position().XY() + offset;
    const int n = Engine::Physics2D::OverlapBox(centre, size, transform().Rotation(),
                                                Engine::ContactFilter2D::NoFilter(), found.data(), MaxLeaves);
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* go = found[static_cast<size_t>(i)]->gameObject();
        // A hit without an object or without a Leaf is passed over.
        if (auto* leaf = go ? go->GetComponent<Features::Leaf>() : nullptr) leaf->SetToBack();
    }
}

}  // namespace VisualEffects
