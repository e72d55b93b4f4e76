// The fixtures of a collider: its shape in its body's space, reshaped in place where it can be.
#include <algorithm>
#include <cmath>

#include "Engine/Physics/PhysicsInternal.h"

namespace Engine {

namespace {
bool InShapeRange(const b2Vec2& p) {
    constexpr float Far = 4 * PhysicsLimits::MaxCoordinate;  // body space: a shape may lie off its body
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= Far && std::fabs(p.y) <= Far;
}
// Whether Box2D can build the polygon of these four corners: every corner apart from the next (closer
// ones are welded), turning one way all round, and with some area.
bool BuildableQuad(const b2Vec2 (&v)[4]) {
    float area = 0;
    int turns = 0;
    for (int i = 0; i < 4; ++i) {
        if (!InShapeRange(v[i])) return false;
        b2Vec2 e = v[(i + 1) % 4] - v[i], f = v[(i + 2) % 4] - v[(i + 1) % 4];
        if (e.LengthSquared() < 4 * b2_linearSlop * b2_linearSlop) return false;
        float turn = b2Cross(e, f);
        turns += turn > 0 ? 1 : (turn < 0 ? -1 : 0);
        area += b2Cross(v[i], v[(i + 1) % 4]);
    }
    return (turns == 4 || turns == -4) && std::fabs(area) * 0.5f > 4 * MinHalfExtent * MinHalfExtent;
}
bool Near(const Affine2& m, const Affine2& n) {
    constexpr float e = 1e-5f;
    return std::fabs(m.a - n.a) < e && std::fabs(m.b - n.b) < e && std::fabs(m.c - n.c) < e &&
           std::fabs(m.d - n.d) < e && std::fabs(m.tx - n.tx) < e && std::fabs(m.ty - n.ty) < e;
}
// World placement of a body: its transform's position and rotation, no scale (scale lives in the shapes).
Affine2 BodyFrame(const Transform& t) {
    return Affine2::TRS(t.Position().XY(), t.Rotation(), {1, 1});
}
}  // namespace

void PhysicsWorld::RebuildShapes(PhysicsCollider& pc, bool force) {
    PhysicsBody& pb = *pc.body;
    const Collider2D& c = *pc.collider;
    Affine2 m = BodyFrame(*pb.transform).Inverse() * c.transform().LocalToWorld();
    if (!force && Near(m, pc.built)) return;
    pc.built = m;
    pb.Settle();

    // The shapes in body space.
    wantedShapes.clear();
    float sx = std::sqrt(m.a * m.a + m.c * m.c), sy = std::sqrt(m.b * m.b + m.d * m.d);
    Vec2 off = c._offset;
    switch (c.Shape()) {
        case ColliderShape2D::Box: {
            auto& box = static_cast<const BoxCollider2D&>(c);
            float hx = std::max(std::fabs(box.Size().x) * 0.5f, MinHalfExtent);
            float hy = std::max(std::fabs(box.Size().y) * 0.5f, MinHalfExtent);
            // Scaled (or sheared) to nothing: no shape rather than a broken polygon.
            if (hx * sx < MinHalfExtent || hy * sy < MinHalfExtent) break;
            if (std::fabs(m.a * m.d - m.b * m.c) * hx * hy < MinHalfExtent * MinHalfExtent) break;
            WantedShape s{ColliderShape2D::Box, {}, 4, std::max(box.EdgeRadius(), 0.f) * 0.5f * (sx + sy)};
            const Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
            for (int i = 0; i < 4; ++i) s.v[i] = B(m.Apply(off + corners[i]));
            if (!BuildableQuad(s.v) || !std::isfinite(s.radius) || s.radius > PhysicsLimits::MaxCoordinate)
                break;
            wantedShapes.push_back(s);
            break;
        }
        case ColliderShape2D::Circle: {
            auto& circle = static_cast<const CircleCollider2D&>(c);
            WantedShape s{ColliderShape2D::Circle,
                          {B(m.Apply(off))},
                          1,
                          std::max(std::fabs(circle.Radius()) * std::max(sx, sy), MinRadius)};
            if (!InShapeRange(s.v[0]) || !std::isfinite(s.radius) || s.radius > PhysicsLimits::MaxCoordinate)
                break;
            wantedShapes.push_back(s);
            break;
        }
        case ColliderShape2D::Edge: {
            auto& edge = static_cast<const EdgeCollider2D&>(c);
            const auto& pts = edge.Points();
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                b2Vec2 p = B(m.Apply(pts[i] + off)), q = B(m.Apply(pts[i + 1] + off));
                if (!InShapeRange(p) || !InShapeRange(q)) continue;
                if ((q - p).LengthSquared() < MinEdgeLength * MinEdgeLength) continue;
                wantedShapes.push_back({ColliderShape2D::Edge, {p, q}, 2, b2_polygonRadius});
            }
            break;
        }
    }

    // Reshape in place when the fixtures match, so contacts going on survive (a turning hero flips its
    // scale every time it changes direction).
    bool inPlace = wantedShapes.size() == pc.fixtures.size();
    for (size_t i = 0; inPlace && i < wantedShapes.size(); ++i) {
        b2Shape::Type t = pc.fixtures[i]->GetType();
        inPlace = (wantedShapes[i].kind == ColliderShape2D::Box && t == b2Shape::e_polygon) ||
                  (wantedShapes[i].kind == ColliderShape2D::Circle && t == b2Shape::e_circle) ||
                  (wantedShapes[i].kind == ColliderShape2D::Edge && t == b2Shape::e_edge);
    }
    if (inPlace) {
        for (size_t i = 0; i < wantedShapes.size(); ++i) {
            const WantedShape& s = wantedShapes[i];
            b2Shape* shape = pc.fixtures[i]->GetShape();
            if (s.kind == ColliderShape2D::Box) {
                auto* poly = static_cast<b2PolygonShape*>(shape);
                poly->Set(s.v, 4);
                poly->m_radius = s.radius;
            } else if (s.kind == ColliderShape2D::Circle) {
                shape->m_radius = s.radius;
                static_cast<b2CircleShape*>(shape)->m_p = s.v[0];
            } else {
                static_cast<b2EdgeShape*>(shape)->SetTwoSided(s.v[0], s.v[1]);
            }
        }
        // Moves the broad-phase boxes to the new shapes.
        pb.body->SetTransform(pb.body->GetPosition(), pb.body->GetAngle());
        if (pb.body->GetType() == b2_staticBody) ++shapeEpoch;
    } else {
        ++shapeEpoch;
        for (b2Fixture* f : pc.fixtures) pb.body->DestroyFixture(f);
        pc.fixtures.clear();
        pc.madeSerial = ++fixturesMade;
        for (const WantedShape& s : wantedShapes) {
            b2PolygonShape poly;
            b2CircleShape circle;
            b2EdgeShape edge;
            b2FixtureDef def;
            if (s.kind == ColliderShape2D::Box) {
                poly.Set(s.v, 4);
                poly.m_radius = s.radius;
                def.shape = &poly;
            } else if (s.kind == ColliderShape2D::Circle) {
                circle.m_p = s.v[0];
                circle.m_radius = s.radius;
                def.shape = &circle;
            } else {
                edge.SetTwoSided(s.v[0], s.v[1]);
                def.shape = &edge;
            }
            def.density = 1;
            def.isSensor = c._isTrigger;
            def.friction = Damping(c._friction);
            def.restitution = Damping(c._bounciness);
            def.userData.pointer = reinterpret_cast<uintptr_t>(&pc);
            pc.fixtures.push_back(pb.body->CreateFixture(&def));
        }
    }
    ResetMass(pb);
}

}  // namespace Engine
