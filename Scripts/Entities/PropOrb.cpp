/*
 * Handles the touch in one pass: find the hero, spawn the templates that are set, then destroy the
 * orb, which is used up even if neither is set.
 */
#include "Scripts/Entities/PropOrb.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/ZombieCharacter.h"

namespace Entities {

RR_REGISTER(PropOrb, Engine::Behaviour) {
    RR_REQUIRES(Engine::Collider2D);  // the trigger the hero touches
    RR_FIELD(addition);
    RR_FIELD(pickUpEffect);
}

void PropOrb::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    auto* hero = other->gameObject()->GetComponent<Character::ZombieCharacter>();
    if (!hero) return;

    Engine::World* world = gameObject()->world();
    if (Engine::GameObject* a = addition.Get()) {
        Engine::GameObject* copy = world->Instantiate(*a, &hero->transform(), false);
        Engine::Vec2 centre = hero->CenterPoint();
        // Set after attaching and in world space, so the copy sits at the hero's centre, not its
        // origin.
        if (copy) copy->transform().SetPosition({centre.x, centre.y, 0});
    }
    if (Engine::GameObject* effect = pickUpEffect.Get())
        world->Instantiate(*effect, transform().Position(), 0);
    world->Destroy(gameObject());
}

}  // namespace Entities
