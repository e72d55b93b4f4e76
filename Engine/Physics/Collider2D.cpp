/*
 * Keeps the physics world in step with a collider's data and answers questions about the collider.
 * The link is `_proxy`: it is never assigned here, and while it is null the setters only store
 * their value. With a proxy, changes of shape go through ShapeChanged to a rebuild, while trigger
 * flag, friction and bounciness go to ApplyMaterial and leave the shapes alone. OnEnable enters
 * the collider into its world; OnDisable and the destructor take it out again.
 */
#include "Engine/Physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Physics/PhysicsInternal.h"
#include "Engine/Physics/PhysicsLimits.h"

namespace Engine {

// Data names are the public names; the members stay private so that every change, from data, copies and
// animation too, goes through a setter and reaches the physics world.
RR_REGISTER(Collider2D, Component) {
    RR_PROPERTY("isTrigger", _isTrigger, SetIsTrigger);
    // The setters run no check themselves, so a value set from code arrives as given. Bounds
    // therefore copes with a negative edge radius or circle radius on its own.
    RR_PROPERTY_CHECKED("offset", _offset, SetOffset, PhysicsLimits::CheckPoint);
    RR_PROPERTY_CHECKED("friction", _friction, SetFriction, PhysicsLimits::CheckNonNegative);
    RR_PROPERTY_CHECKED("bounciness", _bounciness, SetBounciness, PhysicsLimits::CheckNonNegative);
}
RR_REGISTER(BoxCollider2D, Collider2D) {
    RR_PROPERTY_CHECKED("size", _size, SetSize, PhysicsLimits::CheckSize);
    RR_PROPERTY_CHECKED("edgeRadius", _edgeRadius, SetEdgeRadius, PhysicsLimits::CheckEdgeRadius);
}
RR_REGISTER(CircleCollider2D, Collider2D) {
    RR_PROPERTY_CHECKED("radius", _radius, SetRadius, PhysicsLimits::CheckRadius);
}
RR_REGISTER(EdgeCollider2D, Collider2D) {
    RR_PROPERTY_CHECKED("points", _points, SetPoints, PhysicsLimits::CheckEdgePoints);
}

GameObject* Collision2D::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

// The derived part is already gone here, so the removal must not call Shape(), which is pure at
// this level. Unlike OnDisable this does not drain the world.
Collider2D::~Collider2D() {
    if (_proxy) _proxy->owner->RemoveCollider(*this, false);
}

void Collider2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(*this)) w->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (!_proxy) return;
    // Read before the removal, so that Drain need not go through `_proxy` afterwards.
    PhysicsWorld* w = _proxy->owner;
    w->RemoveCollider(*this, true);
    w->Drain();
}

void Collider2D::ShapeChanged() {
    if (_proxy) _proxy->owner->RebuildShapes(*_proxy, true);
}

void Collider2D::SetIsTrigger(bool on) {
    _isTrigger = on;
    if (_proxy) _proxy->owner->ApplyMaterial(*_proxy);
}

void Collider2D::SetOffset(Vec2 o) {
    _offset = o;
    ShapeChanged();
}

void Collider2D::SetFriction(float f) {
    _friction = f;
    if (_proxy) _proxy->owner->ApplyMaterial(*_proxy);
}

void Collider2D::SetBounciness(float b) {
    _bounciness = b;
    if (_proxy) _proxy->owner->ApplyMaterial(*_proxy);
}

// With a proxy the answer is the body the world has recorded; without one it is searched for from
// the object, so a disabled collider gets an answer too.
Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (_proxy) return _proxy->body->rigidbody;
    return gameObject() ? PhysicsWorld::NearestBody(*this) : nullptr;
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, Collider2D** results, int capacity) const {
    if (!_proxy) return 0;
    return _proxy->owner->system.OverlapCollider(*this, filter, results, capacity);
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (!_proxy || !other._proxy) return false;
    const ContactPair* p = _proxy->owner->pairs.Find(_proxy, other._proxy);
    // A pair exists before its begin is delivered and stays until its end is, so being found is
    // not enough.
    return p && p->reported && !p->ending;
}

Bounds2D Collider2D::Bounds() const {
    if (!gameObject()) return {};
    Affine2 m = transform().LocalToWorld();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto add = [&](Vec2 p, float r) {
        lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
        hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
    };
    // Lengths of the matrix columns: how far a local unit along x and along y is stretched.
    float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
    switch (Shape()) {
        case ColliderShape2D::Box: {
            auto& box = static_cast<const BoxCollider2D&>(*this);
            Vec2 h = box.Size() * 0.5f;
            // The rounding uses the mean of both scales: edge radius 0.1 at scale (2, 1) gives
            // 0.15. A circle takes the larger one, so radius 0.5 gives 1.
            float r = std::max(box.EdgeRadius(), 0.f) * 0.5f * (sx + sy);
            for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
                add(m.Apply(_offset + c), r);
            break;
        }
        case ColliderShape2D::Circle: {
            float r = std::fabs(static_cast<const CircleCollider2D&>(*this).Radius()) * std::max(sx, sy);
            add(m.Apply(_offset), r);
            break;
        }
        case ColliderShape2D::Edge:
            for (Vec2 p : static_cast<const EdgeCollider2D&>(*this).Points()) add(m.Apply(_offset + p), 0);
            break;
    }
    if (lo.x > hi.x) return {m.Apply(_offset), {}};  // an edge without points
    return {(lo + hi) * 0.5f, hi - lo};
}

void BoxCollider2D::SetSize(Vec2 s) {
    _size = s;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float r) {
    _edgeRadius = r;
    ShapeChanged();
}

void CircleCollider2D::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

void EdgeCollider2D::SetPoints(std::vector<Vec2> p) {
    _points = std::move(p);
    ShapeChanged();
}

}  // namespace Engine
