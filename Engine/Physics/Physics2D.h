#pragma once
// 2D physics as the game sees it: contact data, query filters and results, and queries on the current
// world's physics. Units are world units (1 unit = 1 metre), seconds and degrees; y points up.
//
// Queries write into the caller's fixed buffer and return how many entries they wrote; they never write
// more than `capacity` and further results are dropped. They hit trigger colliders unless the filter
// leaves them out. Colliders of objects that are being destroyed are not found.
#include "Engine/Core/Math.h"

namespace Engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactFilter2D {
    bool useTriggers = true;

    static constexpr ContactFilter2D NoFilter() { return {}; }
    static constexpr ContactFilter2D WithoutTriggers() { return {false}; }
};

// An axis-aligned box in world space.
struct Bounds2D {
    Vec2 center;
    Vec2 size;

    Vec2 Extents() const { return size * 0.5f; }
    Vec2 Min() const { return center - Extents(); }
    Vec2 Max() const { return center + Extents(); }
    bool Contains(Vec2 p) const {
        Vec2 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
};

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;  // points from the other collider towards this one
};

// What a collision callback receives, seen from the receiving side: `otherCollider` is the receiver's own
// collider, `collider` the one it touched.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;       // body of `collider`, if it has one
    Rigidbody2D* otherRigidbody = nullptr;  // body of `otherCollider`, if it has one
    // Own velocity minus the other's, both taken at the contact point when the contact began (or ended).
    Vec2 relativeVelocity;
    int contactCount = 0;  // 0 on exit
    ContactPoint2D contacts[2];

    GameObject* gameObject() const;  // the other collider's object
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;  // along the cast, 0 at its start and 1 at its end

    explicit operator bool() const { return collider != nullptr; }
};

// The physics of World::Current(). With no physics system in that world every query finds nothing.
namespace Physics2D {
Vec2 Gravity();
void SetGravity(Vec2 g);

int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, Collider2D** results,
                    int capacity);
int OverlapBox(Vec2 center, Vec2 size, float angleDegrees, const ContactFilter2D& filter,
               Collider2D** results, int capacity);
int OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter, Collider2D** results,
                  int capacity);
int OverlapPoint(Vec2 point, const ContactFilter2D& filter, Collider2D** results, int capacity);
// Hits along the segment from `start` to `end`, nearest first, one per collider. A collider the segment
// starts inside is hit at distance 0.
int Linecast(Vec2 start, Vec2 end, const ContactFilter2D& filter, RaycastHit2D* results, int capacity);
int Raycast(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter, RaycastHit2D* results,
            int capacity);
}  // namespace Physics2D

}  // namespace Engine
