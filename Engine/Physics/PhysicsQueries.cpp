/*
 * Answers overlap and ray questions about the physics world. Each question goes first to Box2D's
 * broad phase and then to the light bodies, which have no entries there and are walked one by one
 * through the same callback object. Fixtures are filtered through Passes, and reported colliders
 * are stamped with queryCounter, so a collider with several fixtures comes back once; the counter
 * must go up before each new question. Casts gather hits in the shared rayHits list, sort it and
 * copy the nearest ones out.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "Engine/Physics/PhysicsInternal.h"

namespace Engine {

bool PhysicsWorld::Passes(const b2Fixture* f, const ContactFilter2D& filter) const {
    PhysicsCollider* pc = ProxyOf(f);
    if (!pc) return false;
    if (!filter.useTriggers && f->IsSensor()) return false;
    return !pc->collider->IsDestroying();
}

void PhysicsWorld::QueryLightAABB(b2QueryCallback& callback, const b2AABB& box,
                                  const ContactFilter2D& filter) const {
    // Light bodies are taken to carry triggers alone, so a filter without triggers can skip the
    // whole walk.
    if (lightCount == 0 || !filter.useTriggers) return;
    for (const PhysicsBody* pb : moving) {
        if (!pb->light) continue;
        const b2Transform& xf = pb->Xf();
        for (const PhysicsCollider* pc : pb->colliders)
            for (b2Fixture* f : pc->fixtures) {
                b2AABB fb;
                f->GetShape()->ComputeAABB(&fb, xf, 0);
                // False from the callback means its results are full, which ends the walk over all
                // bodies, not just this collider.
                if (b2TestOverlap(fb, box) && !callback.ReportFixture(f)) return;
            }
    }
}

void PhysicsWorld::RayCastLight(b2RayCastCallback& callback, const b2Vec2& p1, const b2Vec2& p2,
                                const ContactFilter2D& filter) const {
    if (lightCount == 0 || !filter.useTriggers) return;
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    // Left at 1 for the whole walk, so no hit shortens the ray for later fixtures.
    input.maxFraction = 1;
    for (const PhysicsBody* pb : moving) {
        if (!pb->light) continue;
        for (const PhysicsCollider* pc : pb->colliders)
            for (b2Fixture* f : pc->fixtures) {
                b2RayCastOutput output;
                if (!f->GetShape()->RayCast(&output, input, pb->Xf(), 0)) continue;
                // As b2World::RayCast reports a hit.
                const float fraction = output.fraction;
                // From (0, 0) to (10, 0) a fraction of 0.25 gives the point (2.5, 0).
                const b2Vec2 point = (1.0f - fraction) * p1 + fraction * p2;
                if (callback.ReportFixture(f, point, output.normal, fraction) == 0) return;
            }
    }
}

namespace {

// Collects colliders whose fixtures overlap a shape (or contain a point), one entry per collider.
struct OverlapQuery final : b2QueryCallback {
    PhysicsWorld* w = nullptr;
    const ContactFilter2D* filter = nullptr;
    const b2Shape* shape = nullptr;  // none: point test
    b2Transform xf;
    b2Vec2 point;
    const b2Body* skipBody = nullptr;
    Collider2D** out = nullptr;
    int capacity = 0;
    int count = 0;

    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody() == skipBody || !w->Passes(f, *filter)) return true;
        PhysicsCollider* pc = ProxyOf(f);
        // Marked on a hit, not on a visit: a collider whose first fixture missed still gets its
        // other fixtures tested.
        if (pc->queryMark == w->queryCounter) return true;
        bool hit = shape ? b2TestOverlap(shape, 0, f->GetShape(), 0, xf, XfOf(f))
                         : f->GetShape()->TestPoint(XfOf(f), point);
        if (!hit) return true;
        pc->queryMark = w->queryCounter;
        out[count++] = pc->collider;
        // False stops the search once the array is full, so out is not written past capacity.
        return count < capacity;
    }
};

struct RayQuery final : b2RayCastCallback {
    PhysicsWorld* w = nullptr;
    const ContactFilter2D* filter = nullptr;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        if (!w->Passes(f, *filter)) return -1;  // ignore, go on
        w->rayHits.push_back({ProxyOf(f), point, normal, fraction});
        return 1;  // every hit, not only the nearest
    }
};

// The colliders that contain a point, as hits at the start of a cast.
struct StartInsideQuery final : b2QueryCallback {
    PhysicsWorld* w = nullptr;
    const ContactFilter2D* filter = nullptr;
    b2Vec2 point, normal;
    bool ReportFixture(b2Fixture* f) override {
        if (w->Passes(f, *filter) && f->GetShape()->TestPoint(XfOf(f), point))
            w->rayHits.push_back({ProxyOf(f), point, normal, 0});
        return true;
    }
};

// A tiny box around the point, just to find candidates in the broad phase; TestPoint then decides
// exactly.
b2AABB AroundPoint(b2Vec2 p) {
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    return box;
}

}  // namespace

int PhysicsSystem::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                                   Collider2D** results, int capacity) {
    PhysicsWorld& w = *_impl;
    PhysicsCollider* pc = collider._proxy;
    if (!pc || pc->owner != &w || capacity <= 0 || !results) return 0;
    // The asking collider is where its transform says, even if that was written during this step.
    PhysicsBody& pb = *pc->body;
    // A stamp that differs from seenStamp means the transform was written since the last sync, so
    // the body is moved before its fixtures are read.
    uint64_t s = pb.transform->WriteStamp();
    if (s != pb.seenStamp) {
        pb.seenStamp = s;
        w.SyncBody(pb);
    }
    OverlapQuery q;
    q.w = &w;
    q.filter = &filter;
    q.skipBody = pb.body;
    q.out = results;
    q.capacity = capacity;
    q.xf = pb.Xf();
    // One number for all fixtures of the asking collider: something two of them touch is listed
    // once.
    ++w.queryCounter;
    for (b2Fixture* f : pc->fixtures) {
        q.shape = f->GetShape();
        b2AABB box;
        q.shape->ComputeAABB(&box, q.xf, 0);
        w.world.QueryAABB(&q, box);
        // Guarded because the callback writes before it checks capacity; a full array must not
        // reach it again.
        if (q.count < capacity) w.QueryLightAABB(q, box, filter);
        if (q.count >= capacity) break;
    }
    return q.count;
}

namespace {
// The colliders a free shape at `xf` overlaps, Box2D's and light ones.
int OverlapShape(PhysicsWorld& w, const b2Shape& shape, const b2Transform& xf, const ContactFilter2D& filter,
                 Collider2D** results, int capacity) {
    OverlapQuery q;
    q.w = &w;
    q.filter = &filter;
    q.shape = &shape;
    q.xf = xf;
    q.out = results;
    q.capacity = capacity;
    ++w.queryCounter;
    b2AABB aabb;
    shape.ComputeAABB(&aabb, q.xf, 0);
    w.world.QueryAABB(&q, aabb);
    if (q.count < capacity) w.QueryLightAABB(q, aabb, filter);
    return q.count;
}
}  // namespace

int PhysicsSystem::OverlapBox(Vec2 center, Vec2 size, float angleDegrees, const ContactFilter2D& filter,
                              Collider2D** results, int capacity) {
    if (capacity <= 0 || !results) return 0;
    b2PolygonShape box;
    // The sign of the size is dropped and thin sides get a minimum: size (-2, 0) becomes half
    // extents 1 and 0.0001.
    box.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f));
    // Without Box2D's polygon skin the box does not reach past the size asked for.
    box.m_radius = 0;
    b2Transform xf;
    xf.Set(B(center), angleDegrees * Mathf::Deg2Rad);
    return OverlapShape(*_impl, box, xf, filter, results, capacity);
}

int PhysicsSystem::OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter,
                                 Collider2D** results, int capacity) {
    if (capacity <= 0 || !results) return 0;
    b2CircleShape circle;
    circle.m_radius = std::max(std::fabs(radius), MinRadius);
    b2Transform xf;
    xf.Set(B(center), 0);
    return OverlapShape(*_impl, circle, xf, filter, results, capacity);
}

int PhysicsSystem::OverlapPoint(Vec2 point, const ContactFilter2D& filter, Collider2D** results,
                                int capacity) {
    if (capacity <= 0 || !results) return 0;
    PhysicsWorld& w = *_impl;
    OverlapQuery q;
    q.w = &w;
    q.filter = &filter;
    q.point = B(point);
    q.out = results;
    q.capacity = capacity;
    ++w.queryCounter;
    w.world.QueryAABB(&q, AroundPoint(q.point));
    if (q.count < capacity) w.QueryLightAABB(q, AroundPoint(q.point), filter);
    return q.count;
}

int PhysicsSystem::Linecast(Vec2 start, Vec2 end, const ContactFilter2D& filter, RaycastHit2D* results,
                            int capacity) {
    if (capacity <= 0 || !results) return 0;
    PhysicsWorld& w = *_impl;
    w.rayHits.clear();
    b2Vec2 a = B(start), b = B(end);
    b2Vec2 d = b - a;
    float length = d.Length();
    StartInsideQuery inside;
    inside.w = &w;
    inside.filter = &filter;
    inside.point = a;
    // A collider around the start has no surface point to report, so its normal points back along
    // the line, or is zero for a line of no length.
    inside.normal = length > 0 ? -(1.f / length) * d : b2Vec2(0, 0);
    w.world.QueryAABB(&inside, AroundPoint(a));
    w.QueryLightAABB(inside, AroundPoint(a), filter);
    // Box2D asserts on a ray of no length; such a line still reports the colliders around its
    // start.
    if (length > 1e-6f) {
        RayQuery ray;
        ray.w = &w;
        ray.filter = &filter;
        w.world.RayCast(&ray, a, b);
        w.RayCastLight(ray, a, b, filter);
    }
    // Nearest first; equal distances keep the order they were found in.
    auto& hits = w.rayHits;
    // Insertion sort moves a hit forward just past strictly farther ones, which keeps ties in
    // order.
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].fraction < hits[j - 1].fraction; --j)
            std::swap(hits[j], hits[j - 1]);
    ++w.queryCounter;
    int n = 0;
    for (const auto& h : hits) {
        // The list is sorted, so the first hit of a collider is its nearest and later ones are
        // dropped.
        if (h.collider->queryMark == w.queryCounter) continue;
        h.collider->queryMark = w.queryCounter;
        RaycastHit2D& r = results[n++];
        r.collider = h.collider->collider;
        r.rigidbody = h.collider->body->rigidbody;
        r.point = V(h.point);
        r.normal = V(h.normal);
        r.fraction = h.fraction;
        r.distance = h.fraction * length;
        if (n >= capacity) break;
    }
    return n;
}

int PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter,
                           RaycastHit2D* results, int capacity) {
    Vec2 dir = direction.Normalized();
    // A direction that normalises to zero has no line to follow and yields no hits.
    if (dir.SqrMagnitude() == 0) return 0;
    // A negative distance becomes 0, which leaves just the colliders around the origin.
    return Linecast(origin, origin + dir * std::max(distance, 0.f), filter, results, capacity);
}

}  // namespace Engine
