// One physics step: transforms in, the kinematic trigger pass, Box2D, transforms out, contacts delivered.
#include <cmath>
#include <cstring>

#include "Engine/Physics/PhysicsInternal.h"

namespace Engine {

namespace {
constexpr int VelocityIterations = 8;
constexpr int PositionIterations = 3;

float AngleGap(float degA, float degB) {
    if (degA == degB) return 0;  // most bodies do not turn: no remainder to work out
    return std::fabs(std::remainder(degA - degB, 360.f));
}
}  // namespace

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    ++stepIndex;
    FindKinematicTriggers(dt);
    inStep = true;
    world.Step(dt, VelocityIterations, PositionIterations);
    inStep = false;
    EndUnclaimedPairs();
    MoveLightBodies(dt);
    WriteBack();
    Drain();
}

// What b2World::Step does to a body in an island of its own (no contacts, no joints), in the same float
// operations, so a light body ends each step on the very numbers Box2D would have given it.
void PhysicsWorld::MoveLightBodies(float h) {
    if (lightCount == 0) return;
    const b2Vec2 gravity = world.GetGravity();
    bool placed = false;
    for (PhysicsBody* pb : moving) {
        if (!pb->light) continue;
        b2Body* b = pb->body;
        const b2Vec2 force = pb->force;
        pb->force.SetZero();  // Box2D clears forces after every step
        if (h <= 0) continue;
        b2Vec2 c = pb->Centre();
        float a = pb->Angle();
        b2Vec2 v = b->GetLinearVelocity();
        float w = b->GetAngularVelocity();
        if (b->GetType() == b2_dynamicBody) {
            const float mass = b->GetMass();
            const float invMass = mass > 0 ? 1.0f / mass : 0.0f;  // as Box2D keeps it
            v += h * invMass * (b->GetGravityScale() * mass * gravity + force);
            w += 0.0f;  // no torque reaches a body here
            v *= 1.0f / (1.0f + h * b->GetLinearDamping());
            w *= 1.0f / (1.0f + h * b->GetAngularDamping());
        }
        const b2Vec2 translation = h * v;
        if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
            const float ratio = b2_maxTranslation / translation.Length();
            v *= ratio;
        }
        const float rotation = h * w;
        if (rotation * rotation > b2_maxRotationSquared) {
            const float ratio = b2_maxRotation / b2Abs(rotation);
            w *= ratio;
        }
        c += h * v;
        a += h * w;
        b->SetLinearVelocity(v);
        b->SetAngularVelocity(w);
        // What b2Body::SetTransform(c, a) does (it has no broad-phase entries to move), the rotation
        // worked out again only for an angle that changed.
        PhysicsBody::Place& place = pb->place;
        if (!pb->placeAhead) {
            place.xf = b->GetTransform();
            place.angle = b->GetAngle();
        }
        if (std::memcmp(&a, &place.angle, sizeof a) != 0) place.xf.q.Set(a);
        place.xf.p = c;
        place.angle = a;
        place.centre = b2Mul(place.xf, b->GetLocalCenter());
        pb->placeAhead = true;
        // Placing a body makes Box2D look for new contacts at the start of its next step; placing every
        // light body through it did that, and the first one still does.
        if (!placed) {
            placed = true;
            pb->Settle();
        }
    }
}

void PhysicsWorld::SyncBody(PhysicsBody& pb) {
    const Transform& t = *pb.transform;
    Vec2 p = t.Position().XY();
    float deg = t.Rotation();
    b2Body* b = pb.body;
    const b2Vec2 bp = pb.Position();
    if (std::fabs(bp.x - p.x) > 1e-5f || std::fabs(bp.y - p.y) > 1e-5f ||
        AngleGap(pb.Angle() * Mathf::Rad2Deg, deg) > 1e-4f) {
        pb.placeAhead = false;  // a teleport replaces the place
        b->SetTransform(Place(p), Radians(deg));
        b->SetAwake(true);
        // Kinematic bodies notice their own moves; the lists of static fixtures near them must hear of
        // static ones.
        if (b->GetType() == b2_staticBody) ++shapeEpoch;
    }
    // Scale lives in the shapes.
    for (PhysicsCollider* pc : pb.colliders)
        if (pc->onBodyObject) RebuildShapes(*pc, false);
}

void PhysicsWorld::SyncTransforms() {
    for (auto* list : {&moving, &statics})
        for (PhysicsBody* pb : *list) {
            uint64_t s = pb->transform->WriteStamp();
            if (s == pb->seenStamp) continue;
            pb->seenStamp = s;
            SyncBody(*pb);
        }
    for (PhysicsCollider* pc : childColliders) {
        uint64_t s = pc->collider->transform().WriteStamp();
        if (s == pc->seenStamp) continue;
        pc->seenStamp = s;
        RebuildShapes(*pc, false);
    }
}

void PhysicsWorld::WriteBack() {
    for (PhysicsBody* pb : moving) {
        b2Body* b = pb->body;
        // A kinematic body at rest does not move; writing it back would only pin it where it was while a
        // moving parent carries its transform on.
        if (b->GetType() == b2_kinematicBody && b->GetLinearVelocity().LengthSquared() == 0 &&
            b->GetAngularVelocity() == 0)
            continue;
        Transform& t = *pb->transform;
        const b2Vec2 p = pb->Position();
        bool written = false;
        Vec3 cur = t.Position();
        if (p.x != cur.x || p.y != cur.y) {
            t.SetPosition({p.x, p.y, cur.z});
            written = true;
        }
        if (!b->IsFixedRotation()) {
            float deg = pb->Angle() * Mathf::Rad2Deg;
            if (AngleGap(deg, t.Rotation()) > 1e-4f) {
                t.SetRotation(deg);
                written = true;
            }
        }
        if (!written) continue;
        pb->seenStamp = t.WriteStamp();
        for (PhysicsCollider* pc : pb->colliders)
            if (!pc->onBodyObject) pc->seenStamp = pc->collider->transform().WriteStamp();
    }
}

}  // namespace Engine
