/*
 * Turns a trigger contact with a land or rope into an upward velocity, provided this object's
 * position is above the other's. Awake fetches the body that Bounce later drives; without a body
 * the sound can still play.
 */
#include "Scripts/Features/BounceOnLanding.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"

namespace Features {

RR_REGISTER(BounceOnLanding, Engine::Behaviour) {
    RR_FIELD(bounceOnLand);
    RR_FIELD(bounceOnRope);
    RR_FIELD(bounceSpeed);
    RR_FIELD(bounceSound);
}

void BounceOnLanding::Awake() {
    _rigidbody = GetComponent<Engine::Rigidbody2D>();
}

void BounceOnLanding::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    Engine::GameObject* go = other->gameObject();
    const float y = transform().Position().y;
    if (bounceOnLand && go->GetComponent<Entities::Land>() && y > go->transform().Position().y) Bounce();
    if (bounceOnRope && go->GetComponent<Entities::Rope>() && y > go->transform().Position().y) Bounce();
}

void BounceOnLanding::Bounce() {
    if (Engine::Rigidbody2D* body = _rigidbody.Get()) {
        Engine::Vec2 v = body->Velocity();
        // The vertical speed is replaced, not added to, so each bounce starts equally fast however
        // far the body fell. The horizontal speed is kept.
        body->SetVelocity({v.x, bounceSpeed});
    }
    if (!bounceSound) return;
    auto* hero = Character::ZombieCharacter::Current();
    if (!hero) return;
    // Positive when the hero is further right. With the hero at x 10, a prop at 16 gives -6 and is
    // heard, while one at 17 gives -7 and is silent.
    const float ahead = hero->transform().Position().x - transform().Position().x;
    if (ahead > -BounceSoundRangeLeft && ahead < BounceSoundRangeRight)
        if (auto* audio = Core::AudioManager::Instance())
            audio->PlaySound(bounceSound, transform().Position(), 1, false, 0);
}

}  // namespace Features
