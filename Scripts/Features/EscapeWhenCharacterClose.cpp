/*
 * Waits in Update for the hero to come close, then sets the whole escape going in one frame. The
 * body's velocity and the delayed removal carry on without this component.
 */
#include "Scripts/Features/EscapeWhenCharacterClose.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Features {

RR_REGISTER(EscapeWhenCharacterClose, Engine::Behaviour) {
    RR_FIELD(escapeDistance);
    RR_FIELD(runSpeed);
    RR_FIELD(lifeAfterEscape);
    RR_FIELD(escapeSign);
}

void EscapeWhenCharacterClose::Awake() {
    _animator = GetComponent<Engine::Animator>();
    _rigidbody = GetComponent<Engine::Rigidbody2D>();
}

void EscapeWhenCharacterClose::Update() {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    if (!hero || IsDestroying()) return;
    // The difference is signed and uses x only. With a distance of 5, a plant at 12 stays for a
    // hero at 6, flees at 8, and also flees at 20, where the difference is -8.
    if (!(transform().Position().x - hero->transform().Position().x < escapeDistance)) return;
    // Replaces the whole scale, so any other size the object had is lost.
    transform().SetLocalScale({-1, 1, 1});
    if (Engine::Animator* a = _animator.Get()) a->Play("Run");
    if (Engine::Rigidbody2D* body = _rigidbody.Get()) body->SetVelocity({runSpeed, 0});
    if (Engine::GameObject* sign = escapeSign.Get()) sign->SetActive(true);
    Engine::World* w = gameObject()->world();
    w->Destroy(gameObject(), lifeAfterEscape);
    // Without this the next frame would pass the test again and repeat the escape.
    w->Destroy(this);
}

}  // namespace Features
