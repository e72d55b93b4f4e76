/*
 * Turns the transform and the collider's width into the line of a running surface. The other
 * measures start from the left end and take the slope from Inclination; the CalculateSlope helpers
 * drop the angle's sign, so callers that need the direction put it back.
 */
#include "Scripts/Entities/Land.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Entities/Rope.h"

namespace Entities {

RR_REGISTER(Land, Engine::Behaviour) {
    RR_REQUIRES(Engine::BoxCollider2D);  // its width is the land's length
    RR_FIELD(runDust);
    RR_FIELD(receivesShadow);
    RR_FIELD(receivesReflection);
    RR_FIELD(leftConnectLand);
    RR_FIELD(rightConnectLand);
    RR_FIELD(leftConnectRope);
    RR_FIELD(rightConnectRope);
}

namespace {
constexpr float DegreesToRadians = 0.017453292f;
}

void Land::Awake() {
    _collider = GetComponent<Engine::BoxCollider2D>();
}

Engine::BoxCollider2D* Land::BoxCollider() const {
    // Before Awake has filled the reference, the geometry can still be read through the lookup
    // below.
    if (Engine::BoxCollider2D* c = _collider.Get()) return c;
    return GetComponent<Engine::BoxCollider2D>();
}

// Brings any rotation into one turn around 0: 350 and -10 both give -10, and exactly 180 gives
// -180.
float Land::Inclination() const {
    float z = std::fmod(transform().Rotation(), 360.f);
    if (z < 0) z += 360.f;
    return z < 180.f ? z : z - 360.f;
}

float Land::Length() const {
    Engine::BoxCollider2D* c = BoxCollider();
    // Without a collider the land shrinks to a point, and Right equals Left.
    return c ? c->Size().x : 0.f;
}

float Land::Left() const {
    return transform().Position().x;
}
float Land::LeftY() const {
    return transform().Position().y;
}
Engine::Vec2 Land::LeftPoint() const {
    return transform().Position().XY();
}

float Land::Right() const {
    float a = Inclination();
    if (a == 0) return Left() + Length();
    // The length runs along the slope, so its horizontal share is less: 10 units at 30 degrees
    // span about 8.66.
    return Left() + Length() * CalculateSlopeCos(a);
}

float Land::RightY() const {
    float a = Inclination();
    if (a == 0) return LeftY();
    float rise = Length() * CalculateSlopeSin(a);
    // The same land ends 5 higher at 30 degrees and 5 lower at -30.
    return a > 0 ? LeftY() + rise : LeftY() - rise;
}

float Land::Top() const {
    return std::fmax(LeftY(), RightY());
}
float Land::Bottom() const {
    return std::fmin(LeftY(), RightY());
}

Engine::Vec2 Land::SlopeRatio() const {
    float a = Inclination();
    if (a == 0) return {1, 0};
    return CalculateSlopeVector(a);
}

Engine::Vec2 Land::SlopeSpeed() const {
    Engine::Vec2 r = SlopeRatio();
    // At -30 degrees this gives about (0.87, -0.5). The length stays 1, so multiplying by a speed
    // keeps that speed on any slope.
    if (Inclination() < 0) r.y = -r.y;
    return r;
}

float Land::GetBreakY(float breakX) const {
    float a = Inclination();
    if (a == 0) return LeftY();
    // At 45 degrees, 4 units right of the left end is 4 higher; left of that end the rise turns
    // negative, which continues the line.
    float rise = (breakX - Left()) * CalculateSlopeTan(a);
    return a > 0 ? LeftY() + rise : LeftY() - rise;
}

float Land::CalculateSlopeTan(float angle) {
    return std::tan(std::fabs(angle) * DegreesToRadians);
}
float Land::CalculateSlopeSin(float angle) {
    return std::sin(std::fabs(angle) * DegreesToRadians);
}
float Land::CalculateSlopeCos(float angle) {
    return std::cos(std::fabs(angle) * DegreesToRadians);
}
Engine::Vec2 Land::CalculateSlopeVector(float angle) {
    return {CalculateSlopeCos(angle), CalculateSlopeSin(angle)};
}

}  // namespace Entities
