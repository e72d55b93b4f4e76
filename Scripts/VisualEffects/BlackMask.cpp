/*
 * Update moves the radius of the light circle, puts the sheet on the hero and hands radius and
 * centre to the shader through one property block. Start reads that block from the renderer, so
 * values already in it are kept when it is written back.
 */
#include "Scripts/VisualEffects/BlackMask.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace VisualEffects {

RR_REGISTER(BlackMask, Engine::Behaviour) {}

void BlackMask::Start() {
    _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (_spriteRenderer) _spriteRenderer->GetPropertyBlock(_propertyBlock);
}

void BlackMask::Update() {
    const float t = Engine::Time::DeltaTime();
    if (_dispersing) {
        // A burst from 16 takes (61 - 16) / 15 = 3 seconds.
        _circleRadius = std::clamp(_circleRadius + LightSpeed * t, MinRadius, DispersingMaxRadius);
        if (_circleRadius >= DispersingMaxRadius) _dispersing = false;
    } else {
        // After a burst this drops straight from 61 to 16 and closes from there.
        _circleRadius = std::clamp(_circleRadius - DarkSpeed * t, MinRadius, MaxRadius);
    }
    // The radius has moved by now, so bursts begin and end even without a renderer.
    if (!_spriteRenderer) return;
    static const int radiusId = Engine::Shader::PropertyToID("_CircleRadius");
    static const int centerId = Engine::Shader::PropertyToID("_Center");
    _propertyBlock.SetFloat(radiusId, _circleRadius);
    // Without a hero the sheet and the centre stay where they were, while the radius is still
    // written.
    if (Character::ZombieCharacter* hero = Character::ZombieCharacter::Current()) {
        const Engine::Vec3 p = hero->transform().Position();
        // The sheet goes with the hero, so it covers the view wherever the camera looks.
        const float z = transform().Position().z;
        transform().SetPosition({p.x, p.y + LightCircleOffset, z});
        _propertyBlock.SetVector(centerId, {p.x, p.y + LightCircleOffset, p.z, 0});
    }
    _spriteRenderer->SetPropertyBlock(_propertyBlock);
}

}  // namespace VisualEffects
