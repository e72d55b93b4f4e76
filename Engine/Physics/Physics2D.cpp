// The queries and settings of the current world's physics.
#include "Engine/Physics/Physics2D.h"

#include "Engine/Physics/PhysicsSystem.h"

namespace Engine {

namespace Physics2D {
Vec2 Gravity() {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->Gravity() : Vec2{0, -9.81f};
}
// Without a physics system the value is dropped, not kept for later: Gravity() goes on returning
// its default of (0, -9.81).
void SetGravity(Vec2 g) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->SetGravity(g);
}
// Asks the current world's system, whereas the collider's own OverlapCollider asks the world it is
// entered in and returns 0 early when it has no proxy.
int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter, Collider2D** results,
                    int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapCollider(collider, filter, results, capacity) : 0;
}
// Without a system this returns 0 and leaves `results` untouched, so entries from an earlier call
// may still be there; read only as many as the return value says.
int OverlapBox(Vec2 center, Vec2 size, float angleDegrees, const ContactFilter2D& filter,
               Collider2D** results, int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapBox(center, size, angleDegrees, filter, results, capacity) : 0;
}
int OverlapCircle(Vec2 center, float radius, const ContactFilter2D& filter, Collider2D** results,
                  int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapCircle(center, radius, filter, results, capacity) : 0;
}
int OverlapPoint(Vec2 point, const ContactFilter2D& filter, Collider2D** results, int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->OverlapPoint(point, filter, results, capacity) : 0;
}
// A 0 may mean a clear line or no physics system; the caller cannot tell which.
int Linecast(Vec2 start, Vec2 end, const ContactFilter2D& filter, RaycastHit2D* results, int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->Linecast(start, end, filter, results, capacity) : 0;
}
// Direction and distance are passed on as given, with no normalizing here.
int Raycast(Vec2 origin, Vec2 direction, float distance, const ContactFilter2D& filter, RaycastHit2D* results,
            int capacity) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->Raycast(origin, direction, distance, filter, results, capacity) : 0;
}
}  // namespace Physics2D

}  // namespace Engine
