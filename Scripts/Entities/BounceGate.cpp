/*
 * Snaps the hero to the gate and launches it along the gate's rotation. Awake caches the collider
 * that the trigger handler measures from; the handler leaves the flight itself to the hero's
 * action controller.
 */
#include "Scripts/Entities/BounceGate.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/CharacterActionController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/Land.h"

namespace Entities {

RR_REGISTER(BounceGate, Engine::Behaviour) {
    RR_REQUIRES(Engine::Collider2D);  // the trigger the hero touches
    RR_FIELD(bounceSpeed);
    RR_FIELD(lockVelocityTime);
    RR_FIELD(triggerEffect);
    RR_FIELD(focusLand);
}

namespace {
constexpr float HeroBelowCentre = 0.5f;
}

void BounceGate::Awake() {
    _collider = GetComponent<Engine::Collider2D>();
}

void BounceGate::OnTriggerEnter2D(Engine::Collider2D* other) {
    Character::ZombieCharacter* hero = Character::ZombieCharacter::Current();
    // Only a collider on the hero's own object counts; one on a child object does not launch it.
    if (!hero || !other || other->gameObject() != hero->gameObject()) return;
    Engine::Collider2D* own = _collider.Get();
    if (!own) return;

    // The collider's centre, which may be offset from the gate's position. With the centre at (4,
    // 3) the hero is put at (4, 2.5), so each launch starts from the same spot.
    Engine::Vec2 centre = own->Bounds().center;
    hero->transform().SetPosition({centre.x, centre.y - HeroBelowCentre, transform().Position().z});

    float angle = transform().Rotation() * Engine::Mathf::Deg2Rad;
    // A rotation of 90 degrees gives (0, 1), which at the default speed of 20 launches the hero
    // straight up.
    Engine::Vec2 direction{std::cos(angle), std::sin(angle)};
    if (Character::CharacterActionController* action = hero->ActionModule())
        action->Bounce(direction * bounceSpeed, lockVelocityTime, focusLand.Get());

    if (Engine::GameObject* effect = triggerEffect.Get())
        gameObject()->world()->Instantiate(*effect, transform().Position(), transform().Rotation());
}

}  // namespace Entities
