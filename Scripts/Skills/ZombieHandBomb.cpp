/*
 * Holds a bomb on an enemy, or at a fixed offset from the running hero, until a timer set in Awake
 * sets it off. The target is picked once, from the same overlap box that later decides what the
 * explosion hits. Both uses go through Overlap, which fills a buffer shared by all bombs.
 */
#include "Scripts/Skills/ZombieHandBomb.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Features/EffectSpawn.h"
#include "Scripts/Skills/HeroPoints.h"

namespace Skills {

RR_REGISTER(ZombieHandBomb, Engine::Behaviour) {
    RR_FIELD(explosion);
    RR_FIELD(damage);
    RR_METHOD(Action_Explode);
}

// Each Overlap call overwrites this, so results must be read before the next query and just up to
// the count it returned.
std::array<Engine::Collider2D*, ZombieHandBomb::MaxOverlapCount> ZombieHandBomb::_found;

namespace {
// Looks on the collider's own object, not its parents, and gives null for a creature of the Zombie
// camp.
Entities::Creature* EnemyOf(Engine::Collider2D* c) {
    Engine::GameObject* go = c ? c->gameObject() : nullptr;
    auto* creature = go ? go->GetComponent<Entities::Creature>() : nullptr;
    return creature && creature->camp != Enumerations::Camp::Zombie ? creature : nullptr;
}
}  // namespace

void ZombieHandBomb::Awake() {
    // Remembers the spawn point relative to the base point: a bomb made by ShadowGhostHand gets
    // about (8, 1.8).
    if (Character::ZombieCharacter* hero = Character::ZombieCharacter::Current())
        _lockPoint = transform().Position().XY() - HeroPoints::BasePoint(*hero);
    _targetEnemy = FindEnemy();
    Invoke<&ZombieHandBomb::Action_Explode>(ExplodeTime);
}

Entities::Creature* ZombieHandBomb::TargetEnemy() const {
    return _targetEnemy.Get();
}

int ZombieHandBomb::Overlap() const {
    return Engine::Physics2D::OverlapBox(transform().Position().XY(), OverlapSize, 0,
                                         Engine::ContactFilter2D::NoFilter(), _found.data(), MaxOverlapCount);
}

Entities::Creature* ZombieHandBomb::FindEnemy() const {
    const int n = Overlap();
    for (int i = 0; i < n; ++i)
        if (Entities::Creature* enemy = EnemyOf(_found[static_cast<size_t>(i)])) return enemy;
    return nullptr;
}

void ZombieHandBomb::FixedUpdate() {
    // If the target goes away, the bomb returns to its place ahead of the hero and doesn't look
    // for another enemy.
    if (Entities::Creature* target = _targetEnemy.Get()) {
        transform().SetPosition(Engine::Vec3(target->CenterPoint(), 0));
    } else if (Character::ZombieCharacter* hero = Character::ZombieCharacter::Current()) {
        transform().SetPosition(Engine::Vec3(HeroPoints::BasePoint(*hero) + _lockPoint, 0));
    }
}

void ZombieHandBomb::Action_Explode() {
    Engine::World* world = gameObject()->world();
    if (Engine::GameObject* fx = explosion.Get())
        world->Destroy(world->Instantiate(*fx, transform().Position(), 0),
                       Features::EffectSpawn::EffectLifetime);
    // The blast is centred on the bomb's current position, so this must come before the bomb is
    // destroyed.
    DestroyEnemiesInScreen();
    world->Destroy(gameObject());
}

// Despite the name, the reach is the OverlapSize box around the bomb, and enemies lose the damage
// amount rather than being removed outright.
void ZombieHandBomb::DestroyEnemiesInScreen() {
    const int n = Overlap();
    // A creature with two colliders in the box is hurt twice, once per collider.
    for (int i = 0; i < n; ++i) {
        Engine::Collider2D* c = _found[static_cast<size_t>(i)];
        if (Entities::Creature* enemy = EnemyOf(c)) {
            enemy->GetDamage(damage);
            // An enemy that also carries a CollisionDamage is hurt but not told to destroy itself.
            continue;
        }
        Engine::GameObject* go = c ? c->gameObject() : nullptr;
        auto* source = go ? go->GetComponent<Features::CollisionDamage>() : nullptr;
        // Reached for objects that are not enemy creatures, such as a damage source flying on its
        // own; those of the Zombie camp are spared.
        if (source && source->camp != Enumerations::Camp::Zombie) source->DestroySelf();
    }
}

}  // namespace Skills
