#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "Engine/Physics/PhysicsInternal.h"

namespace Engine {

namespace {
// Static fixtures whose broad-phase boxes touch a box.
struct NearbyQuery final : b2QueryCallback {
    std::vector<PhysicsCollider::NearFixture>* out = nullptr;
    bool ReportFixture(b2Fixture* other) override {
        if (other->GetBody()->GetType() == b2_staticBody) out->push_back({other, other->GetAABB(0)});
        return true;
    }
};

// The fixtures' indices by the left edges of their boxes, equal edges in list order: each key is the
// edge's bits, made to sort as the floats do, above the index, so there is one right order. Boxes move a
// little from one step to the next: last step's order, when it was of a list as long, is nearly right and
// an insertion sort mends it in about one pass. Otherwise (or when that would move much) a stable radix
// sort does it in a few linear passes.
void SortByLeftEdge(const std::vector<PhysicsWorld::KinematicFixture>& k, std::vector<uint64_t>& keys,
                    std::vector<uint64_t>& scratch, std::vector<uint32_t>& order) {
    const size_t n = k.size();
    keys.resize(n);
    scratch.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const float x = k[i].box.lowerBound.x + 0.0f;  // -0 sorts with +0
        uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
        keys[i] = (static_cast<uint64_t>(bits) << 32) | i;
    }
    if (order.size() == n) {
        for (size_t i = 0; i < n; ++i) scratch[i] = keys[order[i]];
        size_t moves = 0;
        const size_t maxMoves = 4 * n + 64;
        for (size_t i = 1; i < n && moves <= maxMoves; ++i) {
            const uint64_t key = scratch[i];
            size_t j = i;
            for (; j > 0 && scratch[j - 1] > key; --j) scratch[j] = scratch[j - 1];
            scratch[j] = key;
            moves += i - j;
        }
        if (moves <= maxMoves) {
            for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(scratch[i]);
            return;
        }
    }
    constexpr int DigitBits = 8, Digits = 1 << DigitBits;
    uint32_t count[Digits];
    for (int shift = 32; shift < 64; shift += DigitBits) {
        std::fill(count, count + Digits, 0u);
        for (uint64_t key : keys) ++count[(key >> shift) & (Digits - 1)];
        // Boxes near each other share their high bits: a digit all keys have in common changes nothing.
        if (count[(keys.empty() ? 0 : keys[0] >> shift) & (Digits - 1)] == keys.size()) continue;
        uint32_t sum = 0;
        for (uint32_t& c : count) sum += std::exchange(c, sum);
        for (uint64_t key : keys) scratch[count[(key >> shift) & (Digits - 1)]++] = key;
        keys.swap(scratch);
    }
    order.resize(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint32_t>(keys[i]);
}

// Box2D calls two shapes touching while their distance is within its tolerance, which boxes meeting
// edge on edge may show as a sliver of a gap once rounded; its broad phase looks far wider than that.
// For the pairs Box2D would have made (a dynamic body in them) boxes this far apart still go to the
// shape test, which then has the last word as it has in Box2D. The pairs this pass has always made
// keep their exact boxes.
constexpr float TouchSlack = b2_linearSlop;

bool BoxesMeet(const b2AABB& a, const b2AABB& b, bool slack) {
    if (!slack) return b2TestOverlap(a, b);
    return b.lowerBound.x - a.upperBound.x <= 2 * TouchSlack &&
           b.lowerBound.y - a.upperBound.y <= 2 * TouchSlack &&
           a.lowerBound.x - b.upperBound.x <= 2 * TouchSlack &&
           a.lowerBound.y - b.upperBound.y <= 2 * TouchSlack;
}

b2AABB TightBox(const b2Fixture& f, const b2Transform& xf) {
    b2AABB box;
    f.GetShape()->ComputeAABB(&box, xf, 0);
    return box;
}

// Box2D's contact for two shapes puts edges and chains first, then polygons, then circles; like ones go
// in the order they came into its broad phase. Edges do not meet edges at all.
int ShapeRank(b2Shape::Type t) {
    switch (t) {
        case b2Shape::e_edge:
        case b2Shape::e_chain:
            return 0;
        case b2Shape::e_polygon:
            return 1;
        default:
            return 2;
    }
}

// b2TestOverlap, with a shortcut for a circle and a polygon (a shot in a plant, a coin in a zone) that
// gives Box2D's answer wherever it is plain: a centre inside the polygon by more than `Rim` overlaps, one
// farther than the radii plus `Rim` beyond a side does not. Only near the rim does Box2D's distance test
// decide; its error is far below `Rim`.
bool ShapesOverlap(const b2Shape* a, const b2Transform& xa, const b2Shape* b, const b2Transform& xb) {
    const b2Shape* circle = a->GetType() == b2Shape::e_circle ? a : b;
    const b2Shape* other = circle == a ? b : a;
    if (circle->GetType() == b2Shape::e_circle && other->GetType() == b2Shape::e_polygon) {
        constexpr float Rim = 1e-3f;
        const auto& c = *static_cast<const b2CircleShape*>(circle);
        const auto& poly = *static_cast<const b2PolygonShape*>(other);
        const b2Vec2 centre = b2MulT(circle == a ? xb : xa, b2Mul(circle == a ? xa : xb, c.m_p));
        float separation = -b2_maxFloat;
        for (int i = 0; i < poly.m_count; ++i)
            separation = std::max(separation, b2Dot(poly.m_normals[i], centre - poly.m_vertices[i]));
        if (separation < -Rim) return true;
        if (separation > c.m_radius + poly.m_radius + Rim) return false;
    }
    return b2TestOverlap(a, 0, b, 0, xa, xb);
}

// Written field by field into the list: a record made aside and copied in stalls on its flags.
void ListFixture(std::vector<PhysicsWorld::KinematicFixture>& list, b2Fixture* f, PhysicsCollider* pc,
                 const PhysicsBody* pb, const b2Transform& xf, const b2AABB& box, bool light, bool dynamic,
                 bool dynamicType) {
    PhysicsWorld::KinematicFixture& k = list.emplace_back();
    k.fixture = f;
    k.collider = pc;
    k.body = pb;
    k.xf = &xf;
    k.box = box;
    k.light = light;
    k.dynamic = dynamic;
    k.sensor = f->IsSensor();
    k.dynamicType = dynamicType;
}

bool Contains(const b2AABB& outer, const b2AABB& inner) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}
}  // namespace

void PhysicsWorld::MarkKinematicOverlap(PhysicsCollider* a, PhysicsCollider* b, bool late) {
    if (ContactPair* p = pairs.Find(a, b)) {
        if (!p->manual) return;
        p->seenStep = stepIndex;
        p->ending = false;
        return;
    }
    ContactPair& np = pairs.Add(a, b);
    np.seenStep = stepIndex;
    np.trigger = true;
    np.manual = true;
    ContactEvent e;
    e.kind = ContactEventKind::Begin;
    FillEvent(e, np, nullptr);
    (late ? lateEvents : events).push_back(e);
}

// An overlap with a light body that Box2D would have paired itself (one of the two is dynamic): the
// sides in Box2D's order.
void PhysicsWorld::MarkLightOverlap(PhysicsCollider* a, const b2Fixture* fa, PhysicsCollider* b,
                                    const b2Fixture* fb) {
    if (fa->GetBody()->GetType() != b2_dynamicBody && fb->GetBody()->GetType() != b2_dynamicBody) {
        MarkKinematicOverlap(a, b);  // as this pass has always told them
        return;
    }
    const int ra = ShapeRank(fa->GetType()), rb = ShapeRank(fb->GetType());
    if (ra == 0 && rb == 0) return;
    if (rb < ra || (rb == ra && b->madeSerial < a->madeSerial)) std::swap(a, b);
    MarkKinematicOverlap(a, b, true);
}

// Trigger overlaps Box2D does not find: of kinematic bodies with static and kinematic colliders (it only
// makes contacts that involve a dynamic body), and of light bodies with anything (it does not see them).
// Against static fixtures each kinematic or light fixture keeps a list of those near it and renews it
// only when it has moved away or static shapes changed; moving fixtures are swept against each other
// along x.
void PhysicsWorld::FindKinematicTriggers(float dt) {
    constexpr float Margin = 0.5f, LookAheadSteps = 4;
    NearbyQuery q;
    kinematicFixtures.clear();
    solvedDynamic.clear();
    for (PhysicsBody* pb : moving) {
        b2Body* body = pb->body;
        if (!pb->light && body->GetType() != b2_kinematicBody) {
            if (body->GetType() == b2_dynamicBody) solvedDynamic.push_back(pb);
            continue;
        }
        const b2Transform& xf = pb->Xf();
        b2Vec2 v = body->GetLinearVelocity();
        float reach = Margin + LookAheadSteps * dt * (std::fabs(v.x) + std::fabs(v.y));
        for (PhysicsCollider* pc : pb->colliders) {
            if (pc->nearby.size() != pc->fixtures.size()) pc->nearby.resize(pc->fixtures.size());
            for (size_t i = 0; i < pc->fixtures.size(); ++i) {
                b2Fixture* f = pc->fixtures[i];
                const b2AABB tight = TightBox(*f, xf);
                ListFixture(kinematicFixtures, f, pc, pb, xf, tight, pb->light, false,
                            body->GetType() == b2_dynamicBody);
                PhysicsCollider::Nearby& near = pc->nearby[i];
                if (near.epoch != shapeEpoch || !Contains(near.box, tight)) {
                    near.box.lowerBound = tight.lowerBound - b2Vec2(reach, reach);
                    near.box.upperBound = tight.upperBound + b2Vec2(reach, reach);
                    near.fixtures.clear();
                    q.out = &near.fixtures;
                    world.QueryAABB(&q, near.box);
                    near.epoch = shapeEpoch;
                }
                bool sensor = f->IsSensor();
                const bool slack = pb->light && body->GetType() == b2_dynamicBody;
                for (const PhysicsCollider::NearFixture& n : near.fixtures) {
                    if (!BoxesMeet(tight, n.box, slack)) continue;
                    b2Fixture* g = n.fixture;
                    if (!sensor && !g->IsSensor()) continue;
                    if (!ShapesOverlap(f->GetShape(), xf, g->GetShape(), g->GetBody()->GetTransform()))
                        continue;
                    if (pb->light)
                        MarkLightOverlap(pc, f, ProxyOf(g), g);
                    else
                        MarkKinematicOverlap(pc, ProxyOf(g));
                }
            }
        }
    }
    // Light bodies meet the dynamic ones here too: Box2D no longer sees them.
    if (lightCount > 0)
        for (PhysicsBody* pb : solvedDynamic) {
            b2Body* body = pb->body;
            for (PhysicsCollider* pc : pb->colliders)
                for (b2Fixture* f : pc->fixtures) {
                    const b2AABB tight = TightBox(*f, body->GetTransform());
                    ListFixture(kinematicFixtures, f, pc, pb, body->GetTransform(), tight, false, true, true);
                }
        }
    SortByLeftEdge(kinematicFixtures, sweepKeys, sweepScratch, sweepOrder);
    // The sweep reads the fixtures in order, so they are laid out in it.
    sweepSorted.resize(kinematicFixtures.size());
    for (size_t i = 0; i < sweepOrder.size(); ++i) sweepSorted[i] = kinematicFixtures[sweepOrder[i]];
    const auto& k = sweepSorted;
    for (size_t i = 0; i < k.size(); ++i)
        for (size_t j = i + 1;
             j < k.size() && k[j].box.lowerBound.x - k[i].box.upperBound.x <= 2 * TouchSlack; ++j) {
            const KinematicFixture& a = k[i];
            const KinematicFixture& b = k[j];
            // Only what the list holds is read until the boxes meet.
            if (!BoxesMeet(a.box, b.box, a.dynamicType || b.dynamicType)) continue;
            if (a.body == b.body) continue;
            if (!a.light && !b.light && (a.dynamic || b.dynamic)) continue;  // Box2D's own
            if (!a.sensor && !b.sensor) continue;
            if (!ShapesOverlap(a.fixture->GetShape(), *a.xf, b.fixture->GetShape(), *b.xf)) continue;
            if (a.light || b.light)
                MarkLightOverlap(a.collider, a.fixture, b.collider, b.fixture);
            else
                MarkKinematicOverlap(a.collider, b.collider);
        }
    for (ContactPair* p = pairs.First(); p; p = p->next) {
        if (!p->manual || p->ending || p->seenStep == stepIndex) continue;
        p->ending = true;
        ContactEvent e;
        e.kind = ContactEventKind::End;
        FillEvent(e, *p, nullptr);
        const bool late =
            p->a->body->body->GetType() == b2_dynamicBody || p->b->body->body->GetType() == b2_dynamicBody;
        (late ? lateEvents : events).push_back(e);
    }
    events.insert(events.end(), lateEvents.begin(), lateEvents.end());
    lateEvents.clear();
}

}  // namespace Engine
