#pragma once
// What the physics world accepts. Box2D asserts (and so ends the game) on values outside these, so data
// is checked against them on load, and the physics layer keeps to them whatever code hands it.
#include <string>
#include <vector>

#include "Engine/Core/Math.h"

namespace Engine {
class GameObject;
}

namespace Engine::PhysicsLimits {

// Farthest a point of the world may lie from the origin, in world units. Beyond it float steps grow past
// Box2D's contact tolerance (5 mm); at 10 km they are 1 mm.
constexpr float MaxCoordinate = 10000;
// Largest speed, in units (degrees) per second, a body may be given.
constexpr float MaxSpeed = 10000;
constexpr float MaxAngularSpeed = 360000;
// Largest factor for gravity, damping, mass, friction and bounciness.
constexpr float MaxFactor = 1000000;

bool Finite(float v);
bool Finite(Vec2 v);
// Within the world: finite and no farther than MaxCoordinate on either axis.
bool InWorld(Vec2 p);
// What the physics layer hands Box2D when code gives it something wild: NaN and infinity become 0,
// the rest is clamped to ±limit.
float Clamped(float v, float limit);
Vec2 Clamped(Vec2 v, float limit);

// Field checks for data (signature of RR_FIELD_CHECKED): false with a message saying what is wrong.
bool CheckPoint(const void* vec2, std::string& error);         // a position or offset in the world
bool CheckSize(const void* vec2, std::string& error);          // a box size (its sign is ignored)
bool CheckRadius(const void* f, std::string& error);           // above 0, within the world
bool CheckEdgeRadius(const void* f, std::string& error);       // 0 or more, within the world
bool CheckEdgePoints(const void* points, std::string& error);  // at least two, each within the world
bool CheckVelocity(const void* vec2, std::string& error);
bool CheckAngularVelocity(const void* f, std::string& error);
bool CheckFactor(const void* f, std::string& error);       // finite, within ±MaxFactor
bool CheckNonNegative(const void* f, std::string& error);  // 0 ..= MaxFactor

// Walks a tree of objects as it would stand at the origin and checks where its colliders and bodies end
// up once the transforms are applied: every body inside the world, every shape inside the world and not
// squashed to nothing by its scale. False with `object "path", component Type, field "name": ...`.
bool CheckTree(const GameObject& root, std::string& error);

}  // namespace Engine::PhysicsLimits
