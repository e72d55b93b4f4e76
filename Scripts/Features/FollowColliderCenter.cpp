/*
 * Looks up the parent's collider once, in Start, so a later change of parent is not followed;
 * without a collider the object stays put.
 */
#include "Scripts/Features/FollowColliderCenter.h"

#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"

namespace Features {

RR_REGISTER(FollowColliderCenter, Engine::Behaviour) {}

void FollowColliderCenter::Start() {
    if (Engine::Transform* parent = transform().Parent())
        _collider = parent->gameObject()->GetComponent<Engine::Collider2D>();
}

void FollowColliderCenter::FixedUpdate() {
    if (Engine::Collider2D* c = _collider.Get()) {
        Engine::Vec2 centre = c->Bounds().center;
        // A world position, with z forced to 0.
        transform().SetPosition({centre.x, centre.y, 0});
    }
}

}  // namespace Features
