/*
 * The first contact with the hero sets _triggered, which both blocks further contacts and starts
 * the motion in Update. The delayed removal requested in that same contact ends the fall, so
 * Update has no end condition of its own.
 */
#include "Scripts/Features/DropOnTouch.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/AudioManager.h"

namespace Features {

RR_REGISTER(DropOnTouch, Engine::Behaviour) {
    RR_FIELD(dropSound);
}

void DropOnTouch::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (_triggered || !other || !other->gameObject()) return;
    auto* hero = other->gameObject()->GetComponent<Character::ZombieCharacter>();
    if (!hero) return;
    // Set at once, so touching the falling prop again gives no more rage and no second sound.
    _triggered = true;
    if (dropSound)
        if (auto* audio = Core::AudioManager::Instance())
            audio->PlaySound(dropSound, transform().Position(), 1, false, 0);
    hero->AddRageIfPossible(TouchRage);
    gameObject()->world()->Destroy(gameObject(), Lifetime);
}

void DropOnTouch::Update() {
    if (!_triggered) return;
    const float dt = Engine::Time::DeltaTime();
    // With frames of 0.02 s the steps are 0.02, 0.04 and 0.06, a fall of 0.12 units after three
    // frames.
    _dropSpeed += dt;
    // Per frame, not per second: the fall speeds up quickly.
    Engine::Vec3 p = transform().Position();
    transform().SetPosition({p.x, p.y - _dropSpeed, p.z});
    Engine::Vec3 e = transform().LocalEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, e.z + dt});
}

}  // namespace Features
