/*
 * Keeps a short history of the hero's positions and draws copies of its picture along it. Start
 * sizes the history and detaches the trail objects; from then on FixedUpdate pushes the current
 * position in each step, places the trails and fades the afterimage. SpawnAfterimage only sets the
 * picture, place and starting alpha, and leaves the fading to the steps that follow.
 */
#include "Scripts/Character/CharacterTrailController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/VisualEffects/Trail.h"

namespace Character {

RR_REGISTER(CharacterTrailController, CharacterBehaviour) {
    RR_FIELD(trails);
    RR_FIELD(afterimage);
    RR_FIELD(offset);
}

namespace {
constexpr float AfterimageStartAlpha = 0.5f;
constexpr float AfterimageFadeSpeed = 2;  // alpha per second: 0.5 is gone in 0.25 s
}  // namespace

void CharacterTrailController::Start() {
    const Engine::Vec2 here = transform().Position().XY();
    // One slot more than there are trails: slot 0 holds the current position and trail k reads
    // slot k + 1. Filling all with the present place keeps early trails from showing at the
    // world's origin.
    _lastPositions.assign(trails.size() + 1, here);
    // The trails and the afterimage are placed in the world, not carried along by the hero.
    for (auto& t : trails)
        if (VisualEffects::Trail* trail = t.Get()) {
            trail->transform().SetParent(nullptr, true);
            trail->SetVisible(false);
        }
    if (VisualEffects::Trail* a = afterimage.Get()) {
        a->transform().SetParent(nullptr, true);
        a->SetVisible(false);
    }
}

void CharacterTrailController::CopyPicture(VisualEffects::Trail& to) const {
    CharacterAnimationController* animation = AnimationController();
    Engine::GameObject* body = animation ? animation->body.Get() : nullptr;
    Engine::SpriteRenderer* from = body ? body->GetComponent<Engine::SpriteRenderer>() : nullptr;
    Engine::SpriteRenderer* r = to.Renderer();
    // With no picture to copy, the trail keeps its former one.
    if (!from || !r) return;
    r->sprite = from->sprite;
    r->flipX = from->flipX;
    r->flipY = from->flipY;
    const Engine::Vec3 s = body->transform().LocalScale();
    // The body is drawn mirrored; the hero's own x scale says which way it runs.
    const float facing = transform().LocalScale().x > 0 ? 1.f : -1.f;
    // A detached trail no longer inherits the hero's scale, so the facing is multiplied in: a body
    // scale of -1 on a hero facing left gives 1.
    to.transform().SetLocalScale({s.x * facing, s.y, 1});
    to.transform().SetRotation(body->transform().Rotation());
}

void CharacterTrailController::SpawnAfterimage() {
    VisualEffects::Trail* a = afterimage.Get();
    if (!a) return;
    CopyPicture(*a);
    const Engine::Vec3 p = transform().Position();
    const float z = a->transform().Position().z;
    a->transform().SetPosition({p.x + offset.x, p.y + offset.y, z});
    // There is a single afterimage, so a new one moves it and restarts the fade even if the last
    // was still visible.
    _afterimageAlpha = AfterimageStartAlpha;
    a->SetAlpha(_afterimageAlpha);
    a->SetVisible(true);
}

void CharacterTrailController::FixedUpdate() {
    if (!_lastPositions.empty()) {
        // Runs from the oldest slot down; the other way round would copy the newest position into
        // every slot.
        for (size_t i = _lastPositions.size() - 1; i > 0; --i) _lastPositions[i] = _lastPositions[i - 1];
        _lastPositions[0] = transform().Position().XY();
    }
    CharacterAnimationController* animation = AnimationController();
    const CharacterAnimation move = animation ? animation->Animation() : CharacterAnimation::Run;
    const bool show = move == CharacterAnimation::Bounce || move == CharacterAnimation::Dive;
    // The second bound covers trails added after Start, which have no history slot.
    for (size_t k = 0; k < trails.size() && k + 1 < _lastPositions.size(); ++k) {
        VisualEffects::Trail* trail = trails[k].Get();
        if (!trail) continue;
        const Engine::Vec2 at = _lastPositions[k + 1];
        // Hidden trails are moved too, so they are already in place when a dive or bounce begins.
        trail->transform().SetPosition({at.x + offset.x, at.y + offset.y, 0});
        if (show) CopyPicture(*trail);
        trail->SetVisible(show);
    }

    if (VisualEffects::Trail* a = afterimage.Get()) {
        if (_afterimageAlpha > 0) {
            // With a step of 0.02 s the alpha goes 0.5, 0.46, 0.42 and reaches 0 on the 13th step;
            // the clamp makes that an exact 0, which hides the image below.
            _afterimageAlpha =
                std::max(0.f, _afterimageAlpha - AfterimageFadeSpeed * Engine::Time::DeltaTime());
            a->SetAlpha(_afterimageAlpha);
        }
        a->SetVisible(_afterimageAlpha > 0);
    }
}

}  // namespace Character
