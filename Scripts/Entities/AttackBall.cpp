#include "Scripts/Entities/AttackBall.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Entities/Creature.h"

namespace Entities {

RR_REGISTER(AttackBall, Engine::Behaviour) {
    RR_FIELD(collectEffect);
    RR_FIELD(projectile);
}

void AttackBall::OnTriggerEnter2D(Engine::Collider2D* other) {
    Core::GamingManager* gm = Core::GamingManager::Instance();
    Creature* hero = gm ? gm->Hero() : nullptr;
    if (!other || !hero || other->gameObject() != hero->gameObject() || IsDestroying()) return;
    Engine::World* w = gameObject()->world();
    if (!w || gameObject()->IsDestroying()) return;
    if (Engine::GameObject* fx = collectEffect.Get()) w->Instantiate(*fx, transform().Position(), 0);
    w->Destroy(gameObject());
}

}  // namespace Entities
