/*
 * Keeps a body's settings as plain fields and passes changes on to its Box2D body while there is
 * one. `_proxy` decides which: when it is null, setters only store, getters answer from the fields
 * or the transform, and forces are dropped. OnEnable asks the PhysicsWorld to add the body;
 * OnDisable, or the destructor if the body is still in there, takes it out again. Angles are
 * degrees here and radians in Box2D, so they are converted at this border.
 */
#include "Engine/Physics/Rigidbody2D.h"

#include <algorithm>

#include "Engine/Core/Register.h"
#include "Engine/Physics/PhysicsInternal.h"
#include "Engine/Physics/PhysicsLimits.h"

namespace Engine {

// The numbers repeat the values of the enum in the header, so the two must change together.
RR_ENUM_NAMES(RigidbodyType2D, {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}});

// Through the setters, so values from data, copies and animation reach the Box2D body. The getters are
// the stored values: a copy of a moving body starts with the velocity it was given, not its current one.
RR_REGISTER(Rigidbody2D, Component) {
    RR_PROPERTY("bodyType", _bodyType, SetBodyType);
    RR_PROPERTY_CHECKED("velocity", _velocity, SetVelocity, PhysicsLimits::CheckVelocity);
    RR_PROPERTY_CHECKED("angularVelocity", _angularVelocity, SetAngularVelocity,
                        PhysicsLimits::CheckAngularVelocity);
    RR_PROPERTY_CHECKED("gravityScale", _gravityScale, SetGravityScale, PhysicsLimits::CheckFactor);
    RR_PROPERTY_CHECKED("mass", _mass, SetMass, PhysicsLimits::CheckNonNegative);
    RR_PROPERTY_CHECKED("linearDrag", _linearDrag, SetLinearDrag, PhysicsLimits::CheckNonNegative);
    RR_PROPERTY_CHECKED("angularDrag", _angularDrag, SetAngularDrag, PhysicsLimits::CheckNonNegative);
    RR_PROPERTY("fixedRotation", _fixedRotation, SetFixedRotation);
}

Rigidbody2D::~Rigidbody2D() {
    if (_proxy) _proxy->owner->RemoveBody(*this, false, false);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Of(*this)) {
        w->AddBody(*this);
        w->Drain();  // colliders taken over from another body report their exits
    }
}

void Rigidbody2D::OnDisable() {
    if (!_proxy) return;
    // Kept in a local because Drain still needs the world once the body has been removed.
    PhysicsWorld* w = _proxy->owner;
    w->RemoveBody(*this, true, true);
    w->Drain();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    // Stored first, because ApplyBodySettings is given only the proxy and not the new value.
    _bodyType = t;
    if (_proxy) _proxy->owner->ApplyBodySettings(*_proxy);
}

Vec2 Rigidbody2D::Velocity() const {
    if (!_proxy) return _velocity;
    const b2Vec2& v = _proxy->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    // The field keeps the value as given and only the body gets the limited one.
    _velocity = v;
    if (!_proxy) return;
    Vec2 c = PhysicsLimits::Clamped(v, PhysicsLimits::MaxSpeed);
    _proxy->body->SetLinearVelocity({c.x, c.y});
}

float Rigidbody2D::AngularVelocity() const {
    return _proxy ? _proxy->body->GetAngularVelocity() * Mathf::Rad2Deg : _angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    _angularVelocity = degreesPerSecond;
    if (_proxy)
        _proxy->body->SetAngularVelocity(
            PhysicsLimits::Clamped(degreesPerSecond, PhysicsLimits::MaxAngularSpeed) * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float s) {
    _gravityScale = s;
    if (_proxy) _proxy->body->SetGravityScale(PhysicsLimits::Clamped(s, PhysicsLimits::MaxFactor));
}

void Rigidbody2D::SetMass(float m) {
    _mass = m;
    if (_proxy) _proxy->owner->ResetMass(*_proxy);
}

void Rigidbody2D::SetFixedRotation(bool on) {
    _fixedRotation = on;
    if (_proxy) _proxy->owner->ApplyBodySettings(*_proxy);
}

void Rigidbody2D::SetLinearDrag(float d) {
    _linearDrag = d;
    // Clamped limits the size, then max lifts negatives to 0: negative damping would make Box2D
    // speed the body up.
    if (_proxy)
        _proxy->body->SetLinearDamping(std::max(PhysicsLimits::Clamped(d, PhysicsLimits::MaxFactor), 0.f));
}

void Rigidbody2D::SetAngularDrag(float d) {
    _angularDrag = d;
    if (_proxy) _proxy->body->SetAngularDamping(d);
}

Vec2 Rigidbody2D::Position() const {
    // Without a game object there is no transform to ask, so the answer is zero.
    if (!_proxy) return gameObject() ? transform().Position().XY() : Vec2{};
    const b2Vec2 p = _proxy->Position();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    if (!_proxy) return gameObject() ? transform().Rotation() : 0.f;
    return _proxy->Angle() * Mathf::Rad2Deg;
}

void Rigidbody2D::AddForce(Vec2 force) {
    if (!_proxy) return;
    Vec2 f = PhysicsLimits::Clamped(force, PhysicsLimits::MaxFactor);
    // Box2D takes forces only on dynamic bodies, and the light branch checks the type itself to
    // match. `true` wakes a sleeping body.
    if (!_proxy->light)
        _proxy->body->ApplyForceToCenter({f.x, f.y}, true);
    else if (_proxy->body->GetType() == b2_dynamicBody)
        _proxy->force += b2Vec2(f.x, f.y);  // Box2D does not step the body; this layer applies it
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (!_proxy) return;
    Vec2 i = PhysicsLimits::Clamped(impulse, PhysicsLimits::MaxFactor);
    // An impulse changes the velocity at once by impulse / mass: (6, 0) on a dynamic body of mass
    // 2 adds (3, 0).
    _proxy->body->ApplyLinearImpulseToCenter({i.x, i.y}, true);
}

}  // namespace Engine
