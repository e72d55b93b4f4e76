/*
 * Checks each frame how far the hero has got beyond the object and, past the limit, turns it,
 * launches it and schedules its removal.
 */
#include "Scripts/Features/TurnAndChaseAfterCharacterCross.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Features {

RR_REGISTER(TurnAndChaseAfterCharacterCross, Engine::Behaviour) {
    RR_FIELD(turnDistance);
    RR_FIELD(runSpeed);
    RR_FIELD(lifeAfterTurn);
}

void TurnAndChaseAfterCharacterCross::Awake() {
    _initialDirection = transform().LocalScale().x;
    _animator = GetComponent<Engine::Animator>();
    _rigidbody = GetComponent<Engine::Rigidbody2D>();
}

void TurnAndChaseAfterCharacterCross::Update() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    if (!hero || IsDestroying()) return;
    // The sign makes the far side positive for either facing: with direction -1, the object at 20
    // and the hero at 14, passed is 6, which exceeds 5.
    float passed = _initialDirection * (hero->transform().Position().x - transform().Position().x);
    if (!(turnDistance < passed)) return;
    if (Engine::Animator* a = _animator.Get()) a->Play("Run");
    transform().SetLocalScale({-_initialDirection, 1, 1});
    if (Engine::Rigidbody2D* body = _rigidbody.Get()) body->SetVelocity({_initialDirection * runSpeed, 0});
    Engine::World* w = gameObject()->world();
    w->Destroy(gameObject(), lifeAfterTurn);
    // Removes just this component. The hero would still count as past next frame, and the turn
    // would be repeated.
    w->Destroy(this);
}

}  // namespace Features
