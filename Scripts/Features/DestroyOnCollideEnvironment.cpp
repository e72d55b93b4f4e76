/*
 * Ends the object on contact with a Land or Rope component, each kind enabled by its own flag, and
 * spawns the optional explosion where the object stands.
 */
#include "Scripts/Features/DestroyOnCollideEnvironment.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"
#include "Scripts/Features/EffectSpawn.h"

namespace Features {

RR_REGISTER(DestroyOnCollideEnvironment, Engine::Behaviour) {
    RR_FIELD(collidesWithLand);
    RR_FIELD(collidesWithRope);
    RR_FIELD(explosion);
}

void DestroyOnCollideEnvironment::OnTriggerEnter2D(Engine::Collider2D* other) {
    // Once the object is being destroyed, further contacts are ignored, so they add no second
    // explosion.
    if (!other || gameObject()->IsDestroying()) return;
    const Engine::GameObject* hit = other->gameObject();
    // With both flags at their default of false, no contact ends the object.
    bool ground = (collidesWithLand && hit->GetComponent<Entities::Land>()) ||
                  (collidesWithRope && hit->GetComponent<Entities::Rope>());
    if (!ground) return;
    if (const Engine::GameObject* fx = explosion.Get()) EffectSpawn::Spawn(*fx, transform().Position().XY());
    gameObject()->world()->Destroy(gameObject());
}

}  // namespace Features
