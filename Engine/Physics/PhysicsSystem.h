#pragma once
// The physics of one World, as a WorldSystem.
//
// Making one adds it to the world and takes in the bodies and colliders already active there; destroy
// it before its world. Tests make a World and a PhysicsSystem on it; the game gets one from
// PhysicsModule.
//
// One physics step (PhysicsStep):
//   1. Bodies whose transforms were written since the last step are moved there (teleported), and
//      shapes follow scale and child-object changes.
//   2. Box2D steps (8 velocity and 3 position iterations). Trigger contacts that Box2D does not make
//      (a kinematic body against static or kinematic colliders) are found here too.
//   3. Moving bodies are written back to their transforms.
//   4. The contacts the step produced are delivered, in the order they happened: each to every
//      component of the collider's object, then of its body's object when that is another one; first
//      for the first collider of the pair, then for the second. Begins and exits of collisions carry a
//      Collision2D, those of triggers the other collider. Components of objects being destroyed or
//      inactive get nothing; disabled components do get contacts, so they can enable themselves.
// Contacts are only queued while Box2D runs; game code never runs inside the Box2D step.
#include <memory>

#include "Engine/Core/World.h"
#include "Engine/Physics/Physics2D.h"

namespace Engine {

struct PhysicsWorld;

class PhysicsSystem final : public WorldSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // The physics of a world; none when it has no PhysicsSystem.
    static PhysicsSystem* Of(const World* world);
    static PhysicsSystem* Current() { return Of(World::Current()); }

    World& world() const { return _world; }
    Vec2 Gravity() const;
    void SetGravity(Vec2 g);

    void PhysicsStep(float dt) override;

    int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, Collider2D** results,
                        int capacity);
    int OverlapBox(Vec2 center, Vec2 size, float angleDegrees, const ContactFilter2D& filter,
                   Collider2D** results, int capacity);
    int OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter, Collider2D** results,
                      int capacity);
    int OverlapPoint(Vec2 point, const ContactFilter2D& filter, Collider2D** results, int capacity);
    int Linecast(Vec2 start, Vec2 end, const ContactFilter2D& filter, RaycastHit2D* results, int capacity);
    int Raycast(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter,
                RaycastHit2D* results, int capacity);

    // Counts, for tests and tools.
    int BodyCount() const;
    int ColliderCount() const;
    int ContactCount() const;  // reported contacts going on

    PhysicsWorld& impl() { return *_impl; }

private:
    World& _world;
    std::unique_ptr<PhysicsWorld> _impl;
};

}  // namespace Engine
