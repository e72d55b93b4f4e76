/*
 * Passes contests lost by this collider on to the CollisionDamage that Awake finds up the
 * hierarchy; without one, contacts are ignored.
 */
#include "Scripts/Features/CollisionDamageReceptor.h"

#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Features/CollisionDamage.h"

namespace Features {

RR_REGISTER(CollisionDamageReceptor, Engine::Behaviour) {}

CollisionDamage* CollisionDamageReceptor::Source() const {
    return _collisionDamage.Get();
}

void CollisionDamageReceptor::Awake() {
    _collisionDamage = gameObject()->GetComponentInParent<CollisionDamage>(true);
}

void CollisionDamageReceptor::OnTriggerEnter2D(Engine::Collider2D* other) {
    CollisionDamage* own = _collisionDamage.Get();
    if (!own || !other || !other->gameObject()) return;
    auto* d = other->gameObject()->GetComponent<CollisionDamage>();
    // A tie is a loss: Normal against Normal destroys the owner. DestroySelf ignores repeats, so
    // several receptors may share one source.
    if (d && d->camp != own->camp && d->strength >= own->strength) own->DestroySelf();
}

}  // namespace Features
