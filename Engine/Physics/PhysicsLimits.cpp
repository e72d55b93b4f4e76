/*
 * Keeps physics numbers within the limits in two ways. The Clamped functions quietly bring a value
 * into range and cannot fail, while the Check functions change nothing and answer false with a
 * message for the first problem they meet. On success the error string is left as it was, so only
 * the return value tells the outcome. The checks of single fields take an untyped pointer, which
 * must point to exactly the type the function casts it to. CheckTree judges placed objects
 * instead, by their positions and the bounds of their colliders.
 */
#include "Engine/Physics/PhysicsLimits.h"

#include <cmath>
#include <cstdio>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace Engine::PhysicsLimits {

namespace {

// %g keeps six significant digits, so a value just past a limit can print like the limit itself:
// 100000.01 comes out as 100000.
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string Pair(Vec2 v) {
    return "[" + Number(v.x) + ", " + Number(v.y) + "]";
}

// Both ends are allowed; NaN and the infinities are refused.
bool Within(float v, float lo, float hi, const char* what, std::string& error) {
    if (Finite(v) && v >= lo && v <= hi) return true;
    error =
        what + std::string(" ") + Number(v) + " is out of range (" + Number(lo) + " to " + Number(hi) + ")";
    return false;
}

bool Inside(Vec2 p, const char* what, std::string& error) {
    if (InWorld(p)) return true;
    error = std::string(what) + " " + Pair(p) + " lies outside the world (" + Number(-MaxCoordinate) +
            " to " + Number(MaxCoordinate) + " on each axis)";
    return false;
}

const char* ShapeField(const Collider2D& c) {
    switch (c.Shape()) {
        case ColliderShape2D::Box:
            return "size";
        case ColliderShape2D::Circle:
            return "radius";
        case ColliderShape2D::Edge:
            return "points";
    }
    return "offset";
}

// Goes depth first, parent before children, and stops at the first failure. An object without a
// collider or rigidbody is not checked itself, but its children still are.
bool CheckObject(const GameObject& g, std::string& error) {
    const bool hasPhysics = g.GetComponent<Collider2D>() || g.GetComponent<Rigidbody2D>();
    if (hasPhysics) {
        const std::string where = "object \"" + g.Path() + "\"";
        std::string why;
        if (!Inside(g.transform().Position().XY(), "its place", why)) {
            error = where + ", field \"position\": " + why;
            return false;
        }
        std::vector<Collider2D*> colliders;
        g.GetComponents(colliders);
        for (const Collider2D* c : colliders) {
            Bounds2D b = c->Bounds();
            // The world is the same range on both axes, so with these two opposite corners inside,
            // the whole box is.
            if (!Inside(b.Min(), "the shape's corner", why) || !Inside(b.Max(), "the shape's corner", why)) {
                error =
                    where + ", component " + c->Type().name + ", field \"" + ShapeField(*c) + "\": " + why;
                return false;
            }
        }
    }
    const Transform& t = g.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (!CheckObject(*t.GetChild(i)->gameObject(), error)) return false;
    return true;
}

}  // namespace

bool Finite(float v) {
    return std::isfinite(v);
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool InWorld(Vec2 p) {
    return Finite(p) && std::fabs(p.x) <= MaxCoordinate && std::fabs(p.y) <= MaxCoordinate;
}

// With a limit of 10, 25 gives 10 and -25 gives -10, but infinity gives 0, not 10. The limit must
// not be negative.
float Clamped(float v, float limit) {
    // Must come first: NaN compares false with both limits and would be returned unchanged.
    if (!Finite(v)) return 0;
    return v < -limit ? -limit : (v > limit ? limit : v);
}

// Each axis is cut by itself, so the direction can turn: (30, 5) with a limit of 10 becomes (10,
// 5).
Vec2 Clamped(Vec2 v, float limit) {
    return {Clamped(v.x, limit), Clamped(v.y, limit)};
}

bool CheckPoint(const void* v, std::string& error) {
    return Inside(*static_cast<const Vec2*>(v), "the point", error);
}

bool CheckSize(const void* v, std::string& error) {
    Vec2 s = *static_cast<const Vec2*>(v);
    // The sign is ignored, so a width of -3 counts as 3, and 0 passes. The limit is doubled
    // because the world reaches MaxCoordinate to either side of the origin.
    return Within(std::fabs(s.x), 0, 2 * MaxCoordinate, "the width", error) &&
           Within(std::fabs(s.y), 0, 2 * MaxCoordinate, "the height", error);
}

bool CheckRadius(const void* v, std::string& error) {
    float r = *static_cast<const float*>(v);
    // Within accepts its lower end, so zero has to be refused here. Non-finite values go on to
    // Within for their message.
    if (Finite(r) && r <= 0) {
        error = "the radius must be above 0, not " + Number(r);
        return false;
    }
    return Within(r, 0, MaxCoordinate, "the radius", error);
}

// Unlike CheckRadius, this lets a radius of 0 pass.
bool CheckEdgeRadius(const void* v, std::string& error) {
    return Within(*static_cast<const float*>(v), 0, MaxCoordinate, "the radius", error);
}

bool CheckEdgePoints(const void* v, std::string& error) {
    const auto& points = *static_cast<const std::vector<Vec2>*>(v);
    if (points.size() < 2) {
        error = "a line needs at least two points, not " + std::to_string(points.size());
        return false;
    }
    for (size_t i = 0; i < points.size(); ++i)
        if (!Inside(points[i], "the point", error)) {
            // Puts the zero-based index before the message Inside has just written; a bad second
            // point starts with "[1]: ".
            error = "[" + std::to_string(i) + "]: " + error;
            return false;
        }
    return true;
}

// The limit holds for each axis, so a diagonal velocity may be longer than MaxSpeed.
bool CheckVelocity(const void* v, std::string& error) {
    Vec2 s = *static_cast<const Vec2*>(v);
    return Within(s.x, -MaxSpeed, MaxSpeed, "the speed", error) &&
           Within(s.y, -MaxSpeed, MaxSpeed, "the speed", error);
}

bool CheckAngularVelocity(const void* v, std::string& error) {
    return Within(*static_cast<const float*>(v), -MaxAngularSpeed, MaxAngularSpeed, "the turning speed",
                  error);
}

bool CheckFactor(const void* v, std::string& error) {
    return Within(*static_cast<const float*>(v), -MaxFactor, MaxFactor, "the value", error);
}

bool CheckNonNegative(const void* v, std::string& error) {
    return Within(*static_cast<const float*>(v), 0, MaxFactor, "the value", error);
}

bool CheckTree(const GameObject& root, std::string& error) {
    return CheckObject(root, error);
}

}  // namespace Engine::PhysicsLimits
