/*
 * Removes an entering object directly through the world, without going through that object's own
 * collision handler, which is where its explosion is spawned.
 */
#include "Scripts/Features/DestroyCollidedDestroyables.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Features/DestroyOnCollideEnvironment.h"

namespace Features {

RR_REGISTER(DestroyCollidedDestroyables, Engine::Behaviour) {}

void DestroyCollidedDestroyables::OnTriggerEnter2D(Engine::Collider2D* other) {
    if (!other) return;
    Engine::GameObject* hit = other->gameObject();
    // Something already being destroyed is left alone.
    if (hit->IsDestroying() || !hit->GetComponent<DestroyOnCollideEnvironment>()) return;
    gameObject()->world()->Destroy(hit);
}

}  // namespace Features
