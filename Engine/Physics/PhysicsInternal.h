#pragma once
// Inside of the physics module: how components map onto Box2D. Included by this folder's .cpp files only.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/ContactPairs.h"
#include "Engine/Physics/PhysicsLimits.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace Engine {

struct PhysicsBody;

// One registered collider: its fixtures (one per shape; an edge makes one per segment) on its body.
struct PhysicsWorld;

struct PhysicsCollider {
    PhysicsWorld* owner = nullptr;
    Collider2D* collider = nullptr;
    PhysicsBody* body = nullptr;
    std::vector<b2Fixture*> fixtures;
    Affine2 built;             // collider space -> body space the fixtures were made with
    uint64_t seenStamp = 0;    // collider transform stamp last synced (child colliders only)
    bool onBodyObject = true;  // on the object that carries the body
    uint32_t queryMark = 0;
    // When its fixtures were made. Box2D tells a pair of like shapes the older first (by broad-phase
    // entry, which follows the order they were made in); light pairs it would have made follow it.
    uint64_t madeSerial = 0;
    // Kinematic bodies only, one per fixture: the static fixtures within `box`, a margin around the
    // fixture. Looked up again when the fixture leaves the box or static shapes come, go or move.
    struct NearFixture {
        b2Fixture* fixture;
        b2AABB box;  // static, so it holds while the epoch does
    };
    struct Nearby {
        b2AABB box{};
        uint32_t epoch = 0;
        std::vector<NearFixture> fixtures;
    };
    std::vector<Nearby> nearby;
};

// One b2Body: a Rigidbody2D's, or the static body of a collider that has none.
struct PhysicsBody {
    PhysicsWorld* owner = nullptr;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // none: the static body of `colliders[0]`
    Transform* transform = nullptr;
    uint64_t seenStamp = 0;
    std::vector<PhysicsCollider*> colliders;
    int listIndex = -1;  // in PhysicsWorld::moving or ::statics
    bool moving = false;
    // A moving body with only triggers on it and its mass centre on its origin: Box2D neither solves nor
    // pairs it (its b2Body is kept disabled, with no broad-phase entries); this layer moves it as Box2D
    // would and finds its overlaps itself. Projectiles and trigger zones are such bodies, and a crowd of
    // them no longer costs a Box2D island, a broad-phase move and profiling timers each per step.
    bool light = false;
    b2Vec2 force{0, 0};  // light dynamic bodies: forces added since the last step
    // Light bodies: where this layer moved it last, in the numbers b2Body::SetTransform would have given
    // it. Box2D's own copy is brought up to date (Settle) only before Box2D works on the body, so a
    // crowd moves each step without Box2D's sine and cosine for angles that did not change.
    struct Place {
        b2Transform xf;
        b2Vec2 centre;  // the mass centre, as b2Body::GetWorldCenter
        float angle = 0;
    } place;
    bool placeAhead = false;  // `place` is newer than the b2Body

    const b2Transform& Xf() const { return placeAhead ? place.xf : body->GetTransform(); }
    b2Vec2 Position() const { return placeAhead ? place.xf.p : body->GetPosition(); }
    float Angle() const { return placeAhead ? place.angle : body->GetAngle(); }
    b2Vec2 Centre() const { return placeAhead ? place.centre : body->GetWorldCenter(); }
    // Hands the place to the b2Body; every registration, shape and settings change does it first.
    void Settle() {
        if (!placeAhead) return;
        placeAhead = false;
        body->SetTransform(place.xf.p, place.angle);
    }
};

enum class ContactEventKind : uint8_t { Begin, End, Exit };

struct ContactEvent {
    ContactEventKind kind = ContactEventKind::Begin;
    bool trigger = false;
    ContactPair* pair = nullptr;  // Begin/End: the pair they belong to, while its serial matches
    uint64_t serial = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    Rigidbody2D* bodyA = nullptr;
    Rigidbody2D* bodyB = nullptr;
    Vec2 relativeVelocity;  // a's minus b's
    Vec2 normal;            // from a towards b
    int pointCount = 0;
    Vec2 points[2];
};

struct PhysicsWorld final : b2ContactListener {
    explicit PhysicsWorld(PhysicsSystem& s);
    ~PhysicsWorld() override;

    PhysicsSystem& system;
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<PhysicsBody*> moving, statics;
    std::vector<PhysicsCollider*> colliders;       // every registered collider
    std::vector<PhysicsCollider*> childColliders;  // colliders not on their body's object
    ContactPairs pairs;
    std::vector<ContactEvent> events;
    uint32_t stepIndex = 0;
    uint32_t queryCounter = 0;
    uint32_t shapeEpoch = 1;  // moves on when fixtures come or go or static ones move
    bool draining = false;
    bool inStep = false;

    // Scratch storage, kept between calls so steady state allocates nothing.
    struct RayHit {
        PhysicsCollider* collider;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<RayHit> rayHits;
    std::vector<Collider2D*> scratchColliders, scratchAttached;
    // Records of removed colliders and bodies, kept with their lists' capacity: a collider refreshed
    // (disabled and enabled again) comes back without allocating.
    std::vector<PhysicsCollider*> spareColliders;
    std::vector<PhysicsBody*> spareBodies;
    struct WantedShape {
        ColliderShape2D kind;
        b2Vec2 v[4];
        int count;
        float radius;
    };
    std::vector<WantedShape> wantedShapes;
    struct KinematicFixture {
        b2Fixture* fixture;
        PhysicsCollider* collider;
        const PhysicsBody* body;
        const b2Transform* xf;  // the body's, while the pass runs
        b2AABB box;
        bool light;        // of a light body
        bool dynamic;      // of a dynamic body Box2D solves, listed only to meet light ones
        bool sensor;       // the fixture's
        bool dynamicType;  // a dynamic body, light or not
    };
    std::vector<KinematicFixture> kinematicFixtures;
    std::vector<uint64_t> sweepKeys, sweepScratch;  // the kinematic pass's sort
    std::vector<uint32_t> sweepOrder;               // kept: the next step starts from it
    std::vector<KinematicFixture> sweepSorted;
    std::vector<PhysicsBody*> solvedDynamic;  // dynamic bodies Box2D solves, met by the light ones
    uint64_t fixturesMade = 0;
    // The pass's news of pairs Box2D would have made, queued after its own as Box2D's came after them.
    std::vector<ContactEvent> lateEvents;
    void MarkKinematicOverlap(PhysicsCollider* a, PhysicsCollider* b, bool late = false);
    void MarkLightOverlap(PhysicsCollider* a, const b2Fixture* fa, PhysicsCollider* b, const b2Fixture* fb);

    static PhysicsWorld* Of(const Component& c);

    // ---- registration (from the components' enable/disable) ----
    PhysicsBody* EnsureBody(Rigidbody2D& rb);
    void AddBody(Rigidbody2D& rb);
    // Removing queues the exits of reported contacts when `report`; Drain delivers them.
    void RemoveBody(Rigidbody2D& rb, bool report, bool reattach);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c, bool report);
    void SetListIndex(PhysicsBody& pb);
    void Unlist(PhysicsBody& pb);
    void RebuildShapes(PhysicsCollider& pc, bool force);
    void ApplyBodySettings(PhysicsBody& pb);
    void ApplyMaterial(PhysicsCollider& pc);
    void ResetMass(PhysicsBody& pb);
    void UpdateLight(PhysicsBody& pb);
    static bool WantsLight(const PhysicsBody& pb);
    void EndUnclaimedPairs();
    int lightCount = 0;
    int handedOver = 0;  // pairs waiting for Box2D to take them over
    static Rigidbody2D* NearestBody(const Collider2D& c);
    static bool StaysActive(const Collider2D& c);

    // ---- the step ----
    void Step(float dt);
    void SyncTransforms();
    void SyncBody(PhysicsBody& pb);
    void FindKinematicTriggers(float dt);
    void MoveLightBodies(float dt);
    void WriteBack();
    void Drain();
    void Deliver(const ContactEvent& e);
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    static ContactPair* PairOf(const ContactEvent& e);
    void FillEvent(ContactEvent& e, const ContactPair& p, b2Contact* contact);

    // ---- queries ----
    bool Passes(const b2Fixture* f, const ContactFilter2D& filter) const;
    // Box2D's world queries do not see light bodies; these go through their fixtures in body order.
    // Light fixtures are all triggers: a query without triggers skips them.
    void QueryLightAABB(b2QueryCallback& callback, const b2AABB& box, const ContactFilter2D& filter) const;
    void RayCastLight(b2RayCastCallback& callback, const b2Vec2& p1, const b2Vec2& p2,
                      const ContactFilter2D& filter) const;
};

// Shape sizes below these are left out or raised; Box2D misbehaves on degenerate polygons and zero-length
// edges.
constexpr float MinHalfExtent = 0.005f;
constexpr float MinEdgeLength = 0.005f;
constexpr float MinRadius = 0.001f;

inline b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 V(const b2Vec2& v) {
    return {v.x, v.y};
}
// Places, angles and factors as Box2D accepts them, whatever the transform or the code says.
inline b2Vec2 Place(Vec2 p) {
    return B(PhysicsLimits::Clamped(p, PhysicsLimits::MaxCoordinate));
}
inline float Radians(float degrees) {
    return PhysicsLimits::Clamped(degrees, 1e6f) * Mathf::Deg2Rad;
}
inline float Factor(float f) {
    return PhysicsLimits::Clamped(f, PhysicsLimits::MaxFactor);
}
inline float Damping(float d) {
    return std::max(Factor(d), 0.f);
}

inline PhysicsCollider* ProxyOf(const b2Fixture* f) {
    return reinterpret_cast<PhysicsCollider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
// Where a registered fixture's body is (a light body's place may be ahead of Box2D's copy).
inline const b2Transform& XfOf(const b2Fixture* f) {
    const PhysicsCollider* pc = ProxyOf(f);
    return pc ? pc->body->Xf() : f->GetBody()->GetTransform();
}

}  // namespace Engine
