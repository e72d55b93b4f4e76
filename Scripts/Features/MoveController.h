#pragma once
// The mover of projectiles and flying things: speed along a direction, acceleration or its own gravity,
// homing on a target, turning to face the motion and a travel limit after which it stops and goes.
//
// A spawner copies a template and sets Direction (and TrackTarget or ExtraVelocity) at once, before the
// copy's first frame. A non-zero initialVelocity wins over a direction set that way.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Math.h"

namespace Engine {
class Collider2D;
class Rigidbody2D;
}  // namespace Engine

namespace Features {

class MoveController : public Engine::Behaviour {
    RR_TYPE(MoveController)
public:
    // Homing turns at most this many degrees per second.
    static constexpr float TurnSpeed = 360;

    float speed = 5;               // 速度
    float maxMoveDistance = 0;     // 最大移动距离(为0则无限)
    float lifeAfterMaxMove = 0;    // 移动到最大移动距离后的存在时间
    float acceleration = 0;        // 加速度 (not used while gravity is set)
    bool autoRotate = true;        // (随速度方向)自动旋转
    bool flipByRotation = false;   // 随旋转翻转(使上面朝上)
    Engine::Vec2 initialVelocity;  // 初始速度
    float gravity = 0;             // 重力加速度

    Engine::Vec2 Velocity() const;
    void SetVelocity(Engine::Vec2 v);
    // The unit vector of the velocity, (0, 0) when standing still.
    Engine::Vec2 Direction() const;
    // The velocity becomes `direction` × speed; callers pass unit vectors.
    void SetDirection(Engine::Vec2 direction);
    float Speed() const { return speed; }
    void SetSpeed(float value);
    Engine::GameObject* TrackTarget() const { return _trackTarget.Get(); }
    void SetTrackTarget(Engine::GameObject* target);
    // The target's position, moved by its collider's offset when it has one.
    Engine::Vec2 TrackPosition() const;
    // Moves the object on top of its velocity (the hero's shots keep pace with the running hero).
    Engine::Vec2 ExtraVelocity;

    float MovedDistance() const { return _movedDistance; }

    // Signed angle in degrees from the x axis to `v` (-180..180, negative below the axis; 0 for a zero
    // vector). The homing difference of two of these is not wrapped.
    static float SignedAngle(Engine::Vec2 v);
    static Engine::Vec2 Rotate(Engine::Vec2 v, float degrees);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void TurnTowardsTarget(float dt);
    void FaceMotion();
    void Flip();
    void CountDistance();

    // The direction of the last velocity looked at and its unsigned angle from the x axis, worked out
    // once per velocity: a straight flight keeps its velocity step after step, and a crowd of shots
    // spent much of its time in the arc cosine.
    struct Heading {
        Engine::Vec2 velocity, direction;
        float angle = 0;
        bool known = false;
    };
    const Heading& HeadingOf(Engine::Vec2 velocity) const;
    mutable Heading _heading;

    Engine::Ref<Engine::Rigidbody2D> _rigidbody;
    Engine::Vec2 _positionLastFrame;
    float _movedDistance = 0;
    Engine::Ref<Engine::GameObject> _trackTarget;
    Engine::Ref<Engine::Collider2D> _trackTargetCollider;
};

}  // namespace Features
