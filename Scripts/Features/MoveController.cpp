#include "Scripts/Features/MoveController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace Features {

RR_REGISTER(MoveController, Engine::Behaviour) {
    RR_FIELD(speed);
    RR_FIELD(maxMoveDistance);
    RR_FIELD(lifeAfterMaxMove);
    RR_FIELD(acceleration);
    RR_FIELD(autoRotate);
    RR_FIELD(flipByRotation);
    RR_FIELD(initialVelocity);
    RR_FIELD(gravity);
}

namespace {
// Unsigned angle in degrees between the x axis and `v`; 0 for a zero vector.
float AngleFromX(Engine::Vec2 v) {
    float m = v.Magnitude();
    if (m < 1e-15f) return 0;
    return std::acos(std::clamp(v.x / m, -1.f, 1.f)) * Engine::Mathf::Rad2Deg;
}

// An angle from +x (0..180) made negative below the x axis.
float Signed(float angleFromX, float y) {
    return y < 0 ? -angleFromX : angleFromX;
}
}  // namespace

float MoveController::SignedAngle(Engine::Vec2 v) {
    return Signed(AngleFromX(v), v.y);
}

Engine::Vec2 MoveController::Rotate(Engine::Vec2 v, float degrees) {
    float r = degrees * Engine::Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Engine::Vec2 MoveController::Velocity() const {
    Engine::Rigidbody2D* body = _rigidbody.Get();
    return body ? body->Velocity() : Engine::Vec2{};
}

void MoveController::SetVelocity(Engine::Vec2 v) {
    if (Engine::Rigidbody2D* body = _rigidbody.Get()) body->SetVelocity(v);
}

const MoveController::Heading& MoveController::HeadingOf(Engine::Vec2 velocity) const {
    // The same bits give the same answer; anything else (even -0 for 0) is worked out again.
    if (!_heading.known || std::memcmp(&velocity, &_heading.velocity, sizeof velocity) != 0) {
        const Engine::Vec2 d = velocity.Normalized();
        _heading = {velocity, d, AngleFromX(d), true};
    }
    return _heading;
}

Engine::Vec2 MoveController::Direction() const {
    return HeadingOf(Velocity()).direction;
}

void MoveController::SetDirection(Engine::Vec2 direction) {
    SetVelocity(direction * speed);
}

void MoveController::SetSpeed(float value) {
    SetVelocity(Direction() * value);
    speed = value;
}

void MoveController::SetTrackTarget(Engine::GameObject* target) {
    _trackTarget = target;
    _trackTargetCollider = target ? target->GetComponent<Engine::Collider2D>() : nullptr;
}

Engine::Vec2 MoveController::TrackPosition() const {
    Engine::GameObject* target = _trackTarget.Get();
    if (!target) return {};
    Engine::Vec2 p = target->transform().Position().XY();
    if (Engine::Collider2D* c = _trackTargetCollider.Get()) p += c->Offset();
    return p;
}

void MoveController::Awake() {
    // The spawner sets the direction right after copying, so the body is needed before Start.
    _rigidbody = GetComponent<Engine::Rigidbody2D>();
    _positionLastFrame = transform().Position().XY();
}

void MoveController::Start() {
    if (initialVelocity.SqrMagnitude() >= 1e-10f) SetVelocity(initialVelocity);
    if (autoRotate) FaceMotion();
    if (flipByRotation) Flip();
    _positionLastFrame = transform().Position().XY();
}

void MoveController::FixedUpdate() {
    const float dt = Engine::Time::DeltaTime();
    Engine::GameObject* target = _trackTarget.Get();
    if (target && !target->IsDestroying()) TurnTowardsTarget(dt);
    if (gravity != 0) {
        Engine::Vec2 v = Velocity();
        v.y -= gravity * dt;
        SetVelocity(v);
    } else if (acceleration != 0) {
        SetSpeed(speed + acceleration * dt);
    }
    if (autoRotate) FaceMotion();
    if (flipByRotation) Flip();
    if (ExtraVelocity.x != 0 || ExtraVelocity.y != 0) {
        Engine::Vec3 p = transform().Position();
        transform().SetPosition({p.x + ExtraVelocity.x * dt, p.y + ExtraVelocity.y * dt, p.z});
    }
    CountDistance();
}

void MoveController::TurnTowardsTarget(float dt) {
    Engine::Vec2 toTarget = TrackPosition() - transform().Position().XY();
    // Not wrapped: across the ±180 line the turn goes the long way, through 0.
    const Heading& own = HeadingOf(Velocity());
    const Engine::Vec2 direction = own.direction;
    float difference = SignedAngle(toTarget) - Signed(own.angle, direction.y);
    float limit = TurnSpeed * dt;
    float turn = std::clamp(difference, -limit, limit);
    SetDirection(Rotate(direction, turn));
}

// Both write the transform only when it changes: a written transform makes the physics module bring the
// body (and its shapes) up to date before the next step, which a straight flight does not need.
void MoveController::FaceMotion() {
    const Heading& h = HeadingOf(Velocity());
    const float angle = h.direction.y >= 0 ? h.angle : 360 - h.angle;
    if (transform().Rotation() != angle) transform().SetRotation(angle);
}

void MoveController::Flip() {
    Engine::Vec3 s = transform().LocalScale();
    const float y = HeadingOf(Velocity()).angle > 90 ? -std::fabs(s.y) : std::fabs(s.y);
    if (s.y != y) transform().SetLocalScale({s.x, y, s.z});
}

void MoveController::CountDistance() {
    if (maxMoveDistance == 0) return;
    Engine::Vec2 p = transform().Position().XY();
    _movedDistance += Engine::Vec2::Distance(p, _positionLastFrame);
    _positionLastFrame = p;
    if (_movedDistance < maxMoveDistance) return;
    SetVelocity({});
    gameObject()->world()->Destroy(gameObject(), lifeAfterMaxMove);
    maxMoveDistance = 0;
}

}  // namespace Features
