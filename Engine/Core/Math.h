/*
 * Plain float types without shared state: vectors, a colour, a 2D affine matrix and scalar
 * helpers. Matrices are built with TRS, chained with the product and undone with Inverse; points
 * go through Apply and directions through ApplyVector. Vector comparison is tolerant, colour
 * comparison exact.
 */
#pragma once
// Small value types shared by the engine and the game. y points up; angles are degrees.
#include <climits>
#include <cmath>

namespace Engine {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // A vector no longer than 0.00001 gives zero instead of a division by almost nothing, so the
    // result is not always of length 1.
    Vec2 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }

    // Two points are the same point when they are closer than this (squared distance): targets reached,
    // zero vectors marking "not chosen yet". Exact float equality would never settle after easing.
    static constexpr float SqrEpsilon = 9.99999944e-11f;
    // True below a distance of about 0.00001. This is not transitive: a may equal b and b equal c
    // while a differs from c.
    constexpr bool operator==(Vec2 o) const { return (*this - o).SqrMagnitude() < SqrEpsilon; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec2 XY() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    constexpr bool operator==(Vec3 o) const { return (*this - o).SqrMagnitude() < Vec2::SqrEpsilon; }
    constexpr bool operator!=(Vec3 o) const { return !(*this == o); }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// Row-major 2D affine transform: [a b tx; c d ty].
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then rotates, then moves: with t (5, 0), 90 degrees and scale 2, point (1, 0)
    // becomes (2, 0), then (0, 2), then (5, 2).
    static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
        float r = degrees * (3.14159265358979f / 180.f);
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, -sn * s.y, sn * s.x, cs * s.y, t.x, t.y};
    }
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }
    // The product applies the right operand first, so a parent's matrix belongs on the left.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    Affine2 Inverse() const {
        float det = a * d - b * c;
        // A matrix flattened by a scale near 0 has no inverse; the identity is returned and
        // callers get no signal.
        if (std::fabs(det) < 1e-12f) return {};
        float id = 1.f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        // Uses the already inverted linear part, so the old translation is cancelled in the new
        // axes.
        r.tx = -(r.a * tx + r.b * ty);
        r.ty = -(r.c * tx + r.d * ty);
        return r;
    }
};

namespace Mathf {
constexpr float Pi = 3.14159265358979f;
constexpr float Deg2Rad = Pi / 180.f;
constexpr float Rad2Deg = 180.f / Pi;
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
// Never overshoots, as t is clamped: Lerp(2, 6, 1.5) gives 6.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) {
    return v >= 0.f ? 1.f : -1.f;
}
// The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match. The tiny
// floor lets two zeros pass the strict comparison.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.f);
}
// a + b held at the ends of int's range instead of wrapping round (counts that are saved).
constexpr int SaturatingAdd(int a, int b) {
    // Added in the wider type, since int overflow is undefined: INT_MAX + 1 fits here and is then
    // cut back to INT_MAX.
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}
}  // namespace Mathf

}  // namespace Engine
