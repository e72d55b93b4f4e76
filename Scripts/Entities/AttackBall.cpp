/*
 * Trades the ball for a shooter when the hero touches it. The trigger handler builds a separate
 * object under the hero and sets up an AutoShoot on it, so the shooting does not depend on the
 * ball, which only supplies the projectile and the constants.
 */
#include "Scripts/Entities/AttackBall.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Features/AutoShoot.h"
#include "Scripts/Features/EffectSpawn.h"
#include "Scripts/Features/FollowColliderCenter.h"

namespace Entities {

RR_REGISTER(AttackBall, Engine::Behaviour) {
    RR_FIELD(collectEffect);
    RR_FIELD(projectile);
}

void AttackBall::OnTriggerEnter2D(Engine::Collider2D* other) {
    // A ball already being destroyed grants nothing, so a further contact cannot add a second
    // shooter.
    if (!other || !other->gameObject() || gameObject()->IsDestroying()) return;
    auto* hero = other->gameObject()->GetComponent<Character::ZombieCharacter>();
    Engine::World* w = gameObject()->world();
    if (!hero || !w) return;
    if (Engine::GameObject* fx = collectEffect.Get())
        w->Destroy(w->Instantiate(*fx, transform().Position(), 0), Features::EffectSpawn::EffectLifetime);
    // The code below still reads this ball's projectile, so it relies on the object outlasting the
    // call until the handler returns.
    w->Destroy(gameObject());

    Engine::GameObject* shooter = w->CreateObject("Shooter");
    shooter->transform().SetParent(&hero->transform(), true);
    Engine::Vec2 centre = hero->CenterPoint();
    shooter->transform().SetPosition({centre.x, centre.y, 0});
    shooter->AddComponent<Features::FollowColliderCenter>();
    auto* shoot = shooter->AddComponent<Features::AutoShoot>();
    shoot->projectile = projectile;
    shoot->autoShootAngleOffset = ShotAngleOffset;
    // With ten shots, the last is due 9 x 0.1 = 0.9 s after the first.
    shoot->autoShootInterval = ShotInterval;
    shoot->maxAutoShootCount = ShotCount;
    shoot->camp = Enumerations::Camp::Zombie;
    // The first living boss; without one the shooter never fires (and stays, harmless).
    shoot->SetTargetCreature(w->FindObjectOfType<Boss>());
}

}  // namespace Entities
