#pragma once
// A physics body. The colliders on its object and on descendants (up to the next body) are its shapes.
//
// Writing the transform of the body's object (or of an ancestor) teleports the body before the next
// physics step; after each step the body's position and rotation are written back to the transform.
// Properties can be changed at any time and apply at once.
#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace Engine {

struct PhysicsBody;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

class Rigidbody2D final : public Component {
    RR_TYPE(Rigidbody2D)
public:
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _bodyType; }
    void SetBodyType(RigidbodyType2D t);
    bool IsKinematic() const { return _bodyType == RigidbodyType2D::Kinematic; }

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float AngularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);

    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float s);
    float Mass() const { return _mass; }
    void SetMass(float m);
    bool FixedRotation() const { return _fixedRotation; }
    void SetFixedRotation(bool on);
    float LinearDrag() const { return _linearDrag; }
    void SetLinearDrag(float d);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float d);

    // Where the body is in the physics world (the transform's position once written back).
    Vec2 Position() const;
    float Rotation() const;

    void AddForce(Vec2 force);
    void AddImpulse(Vec2 impulse);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorld;
    PhysicsBody* _proxy = nullptr;

    RigidbodyType2D _bodyType = RigidbodyType2D::Dynamic;
    Vec2 _velocity;
    float _angularVelocity = 0;
    float _gravityScale = 1;
    float _mass = 1;
    float _linearDrag = 0;
    float _angularDrag = 0.05f;
    bool _fixedRotation = false;
};

}  // namespace Engine
