#include "Scripts/Character/CharacterTrailController.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/SpriteRenderer.h"

#include <algorithm>

namespace Character {

RR_REGISTER(CharacterTrailController, CharacterBehaviour) {
    RR_FIELD(afterimage);
    RR_FIELD(offset);
}

namespace {
constexpr float AfterimageStartAlpha = 0.5f;
constexpr float AfterimageFadeSpeed = 2;  // alpha per second
}  // namespace

void CharacterTrailController::Start() {
    // The afterimage stays where it was left instead of moving with the hero.
    if (Engine::SpriteRenderer* a = afterimage.Get()) a->transform().SetParent(nullptr, true);
    ApplyAfterimageAlpha();
}

void CharacterTrailController::SpawnAfterimage() {
    if (Engine::SpriteRenderer* a = afterimage.Get()) {
        Engine::Vec3 p = transform().Position();
        float z = a->transform().Position().z;
        a->transform().SetPosition({p.x + offset.x, p.y + offset.y, z});
    }
    _afterimageAlpha = AfterimageStartAlpha;
    ApplyAfterimageAlpha();
}

void CharacterTrailController::FixedUpdate() {
    if (_afterimageAlpha <= 0) return;
    _afterimageAlpha = std::max(0.f, _afterimageAlpha - AfterimageFadeSpeed * Engine::Time::DeltaTime());
    ApplyAfterimageAlpha();
}

void CharacterTrailController::ApplyAfterimageAlpha() {
    Engine::SpriteRenderer* a = afterimage.Get();
    if (!a) return;
    a->SetEnabled(_afterimageAlpha > 0);
    a->color.a = _afterimageAlpha;
}

}  // namespace Character
