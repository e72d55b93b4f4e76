#include "Scripts/Entities/FloatingBoard.h"

#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Entities {

RR_REGISTER(FloatingBoard, Land) {}

namespace {
Character::ZombieCharacter* HeroOf(const Engine::Collider2D* c) {
    if (!c || !c->gameObject()) return nullptr;
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    return hero && c->gameObject() == hero->gameObject() ? hero : nullptr;
}
}  // namespace

void FloatingBoard::Release() {
    Engine::BoxCollider2D* c = BoxCollider();
    if (!c || c->IsTrigger()) return;
    c->SetIsTrigger(true);
    // A contact keeps the kind it began as: refreshed, the hero's overlap becomes a trigger contact
    // again, so leaving the board later is reported as leaving its trigger (which ends a jump-off).
    c->SetEnabled(false);
    c->SetEnabled(true);
}

void FloatingBoard::OnTriggerEnter2D(Engine::Collider2D* other) {
    Character::ZombieCharacter* hero = HeroOf(other);
    if (!hero) return;
    Character::CharacterMovementController* movement = hero->MovementModule();
    Character::CharacterStateController* states = hero->States();
    float x = hero->transform().Position().x;
    if (x <= Left() || x >= Right()) return;
    if (movement && movement->MoveRelativeToLastFrame().y > 0) return;
    if (states && states->IsJumpingOffBoard) return;
    if (Engine::BoxCollider2D* c = BoxCollider()) c->SetIsTrigger(false);
    // The overlap began as a trigger contact; refreshing makes it a collision the hero lands by.
    hero->RefreshCollider();
}

void FloatingBoard::OnCollisionExit2D(const Engine::Collision2D& collision) {
    if (HeroOf(collision.collider)) Release();
}

}  // namespace Entities
