/*
 * Reacts once to the hero's touch: it disperses the black mask if there is one, puts the explosion
 * on the hero, clears hostile damage sources from a box around the lamp and then removes the lamp
 * itself.
 */
#include "Scripts/Entities/ZombieLamp.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Features/EffectSpawn.h"
#include "Scripts/VisualEffects/BlackMask.h"

namespace Entities {

RR_REGISTER(ZombieLamp, Engine::Behaviour) {
    RR_FIELD(explosion);
}

void ZombieLamp::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (_lit || !other || !other->gameObject()) return;
    if (!other->gameObject()->GetComponent<Character::ZombieCharacter>()) return;
    // Set before the work starts, so a further contact while the lamp still exists does nothing.
    _lit = true;
    // On a dark stage the lamp's light opens the darkness around the hero.
    if (VisualEffects::BlackMask* mask = VisualEffects::BlackMask::Instance()) mask->SetDispersing(true);
    Engine::World* world = gameObject()->world();
    if (Engine::GameObject* fx = explosion.Get())
        if (auto* hero = Character::ZombieCharacter::Current()) {
            Engine::GameObject* copy = world->Instantiate(*fx, &hero->transform());
            // The copy is a child of the hero, so this offset is measured from the hero and the
            // effect moves along with it.
            copy->transform().SetLocalPosition({0, 0.5f, 0});
            world->Destroy(copy, Features::EffectSpawn::EffectLifetime);
        }
    // One buffer serves all lamps. Only the first n entries belong to this query; later ones may
    // be left over from an earlier lamp.
    static std::array<Engine::Collider2D*, MaxOverlapCount> found;
    const int n =
        Engine::Physics2D::OverlapBox(transform().Position().XY(), OverlapSize, 0,
                                      Engine::ContactFilter2D::NoFilter(), found.data(), MaxOverlapCount);
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* go = found[static_cast<size_t>(i)]->gameObject();
        auto* damage = go ? go->GetComponent<Features::CollisionDamage>() : nullptr;
        if (damage && damage->camp != Enumerations::Camp::Zombie) damage->DestroySelf();
    }
    world->Destroy(gameObject());
}

}  // namespace Entities
