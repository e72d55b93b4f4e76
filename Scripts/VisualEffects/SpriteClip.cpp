/*
 * Hands a world rectangle to the shader as _Range. SpriteClip works out its own rectangle and goes
 * through SetClipRange, which also serves callers that keep their own block.
 */
#include "Scripts/VisualEffects/SpriteClip.h"

#include "Engine/Core/Register.h"
#include "Engine/Render/SpriteRenderer.h"

namespace VisualEffects {

RR_REGISTER(SpriteClip, Engine::Behaviour) {
    RR_FIELD(min);
    RR_FIELD(max);
    RR_FIELD(root);
    RR_FIELD(isStatic);
}

// Everything else already in the block goes to the renderer with the range, so the caller decides
// what is kept.
void SetClipRange(Engine::SpriteRenderer& renderer, Engine::MaterialPropertyBlock& block,
                  Engine::Vec4 range) {
    static const int rangeId = Engine::Shader::PropertyToID("_Range");
    block.SetVector(rangeId, range);
    renderer.SetPropertyBlock(block);
}

Engine::Vec4 SpriteClip::Range() const {
    const Engine::GameObject* from = root.Get() ? root.Get() : gameObject();
    const Engine::Vec3 p = from->transform().Position();
    return {p.x + min.x, p.y + min.y, p.x + max.x, p.y + max.y};
}

void SpriteClip::UpdateRange() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (!_spriteRenderer) return;
    // Refreshed before each write to pick up properties set on the renderer since the last one.
    _spriteRenderer->GetPropertyBlock(_propertyBlock);
    SetClipRange(*_spriteRenderer, _propertyBlock, Range());
}

void SpriteClip::Awake() {
    UpdateRange();
}

void SpriteClip::Update() {
    if (!isStatic) UpdateRange();
}

}  // namespace VisualEffects
