/*
 * Writes the hole's radius and centre to the renderer's property block on every LateUpdate, so
 * changes to the fields or the object's position show without further calls. Start must find the
 * renderer first; without one, nothing is written.
 */
#include "Scripts/VisualEffects/CircleMask.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"
#include "Engine/Render/SpriteRenderer.h"

namespace VisualEffects {

RR_REGISTER(CircleMask, Engine::Behaviour) {
    RR_FIELD(radius);
    RR_FIELD(offset);
}

void CircleMask::Start() {
    _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (_spriteRenderer) _spriteRenderer->GetPropertyBlock(_propertyBlock);
    // Gives the block its values at once instead of waiting for the first regular LateUpdate.
    LateUpdate();
}

void CircleMask::LateUpdate() {
    if (!_spriteRenderer) return;
    static const int radiusId = Engine::Shader::PropertyToID("_CircleRadius");
    static const int centerId = Engine::Shader::PropertyToID("_Center");
    const Engine::Vec3 p = transform().Position();
    _propertyBlock.SetFloat(radiusId, radius);
    _propertyBlock.SetVector(centerId, {p.x + offset.x, p.y + offset.y, p.z, 0});
    _spriteRenderer->SetPropertyBlock(_propertyBlock);
}

}  // namespace VisualEffects
