#pragma once
// Colliders: the shapes of the physics world.
//
// A collider belongs to the nearest Rigidbody2D on its own object or an ancestor (active and enabled);
// with none it is static and stays where its transform puts it. Shapes follow the collider's transform,
// scale included. Changing a property at run time applies at once.
//
// Disabling a collider (or deactivating or destroying its object) reports the exits of every contact it
// has; enabling it again reports the overlaps it already has as new contacts in the next physics step.
// Switching the trigger flag alone keeps current contacts as they are: refresh the collider (disable and
// enable) to have an overlap reported again as the other kind.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"
#include "Engine/Physics/Physics2D.h"

namespace Engine {

struct PhysicsCollider;

enum class ColliderShape2D { Box, Circle, Edge };

class Collider2D : public Component {
    RR_TYPE(Collider2D)
public:
    ~Collider2D() override;

    virtual ColliderShape2D Shape() const = 0;

    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool on);
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 o);
    float Friction() const { return _friction; }
    void SetFriction(float f);
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float b);

    // World-space box around the shape, from the current transform; also for a disabled collider.
    Bounds2D Bounds() const;
    // The body this collider belongs to, or none when it is static.
    Rigidbody2D* AttachedRigidbody() const;
    // Colliders overlapping this one (not itself nor others of its body). 0 while it is disabled.
    int OverlapCollider(const ContactFilter2D& filter, Collider2D** results, int capacity) const;
    // Whether a reported contact with `other` is going on.
    bool IsTouching(const Collider2D& other) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider2D() = default;
    // Shape data changed: rebuild the physics shape.
    void ShapeChanged();

private:
    friend struct PhysicsWorld;
    friend class PhysicsSystem;
    PhysicsCollider* _proxy = nullptr;

    bool _isTrigger = false;
    Vec2 _offset;
    float _friction = 0.4f;
    float _bounciness = 0;
};

class BoxCollider2D final : public Collider2D {
    RR_TYPE(BoxCollider2D)
public:
    ColliderShape2D Shape() const override { return ColliderShape2D::Box; }
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 s);
    // Rounds the corners: the shape grows by this radius all round. Keeps a running body from catching
    // on the seams between boxes laid end to end.
    float EdgeRadius() const { return _edgeRadius; }
    void SetEdgeRadius(float r);

private:
    Vec2 _size{1, 1};
    float _edgeRadius = 0;
};

class CircleCollider2D final : public Collider2D {
    RR_TYPE(CircleCollider2D)
public:
    ColliderShape2D Shape() const override { return ColliderShape2D::Circle; }
    float Radius() const { return _radius; }
    void SetRadius(float r);

private:
    float _radius = 0.5f;
};

// An open line through its points (two-sided), in the collider's local space.
class EdgeCollider2D final : public Collider2D {
    RR_TYPE(EdgeCollider2D)
public:
    ColliderShape2D Shape() const override { return ColliderShape2D::Edge; }
    const std::vector<Vec2>& Points() const { return _points; }
    void SetPoints(std::vector<Vec2> p);
    int PointCount() const { return static_cast<int>(_points.size()); }

private:
    std::vector<Vec2> _points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace Engine
