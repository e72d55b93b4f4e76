/*
 * Each physics step, lifts a living hero who is below the rope and between its ends up to the
 * rope's height and switches to the run animation. The span is read afresh from the edge collider,
 * so a change to its points takes effect at once.
 */
#include "Scripts/Entities/Rope.h"

#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Entities {

RR_REGISTER(Rope, Engine::Behaviour) {
    RR_REQUIRES(Engine::EdgeCollider2D);  // the line the hero hangs on, a trigger
}

namespace {
constexpr float PullBelow = 0.1f;  // how far below the rope the hero must be before it is pulled up
}

void Rope::Awake() {
    _collider = GetComponent<Engine::EdgeCollider2D>();
}

float Rope::Length() const {
    Engine::EdgeCollider2D* c = _collider.Get();
    // Without a collider or a second point the length is 0, which leaves no span to catch a hero
    // in.
    return c && c->PointCount() > 1 ? c->Points()[1].x : 0.f;
}

void Rope::FixedUpdate() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    if (!hero || !hero->IsAlive()) return;
    Character::CharacterMovementController* movement = hero->MovementModule();
    if (movement && movement->VelocityLockTime != 0) return;
    Engine::Vec3 h = hero->transform().Position();
    Engine::Vec3 r = transform().Position();
    // With the rope at y 2, a hero at 1.95 is left alone and one at 1.85 is lifted, so a hero
    // already on the line is not moved again.
    if (h.x <= r.x || h.x >= r.x + Length() || h.y >= r.y - PullBelow) return;
    hero->transform().SetPosition({h.x, r.y, 0});
    if (Character::CharacterAnimationController* animation = hero->AnimationModule())
        animation->SetAnimation(Character::CharacterAnimation::Run);
    hero->RefreshCollider();
}

}  // namespace Entities
