/*
 * Works out where the hero stands by asking the physics at the moment of the call, and keeps facts
 * that other modules store in it. Each overlap query overwrites the same result buffer, so a
 * method must finish with its results before another query runs. The remembered land and rope are
 * separate from the queries: they can still be set while the hero is in the air.
 */
#include "Scripts/Character/CharacterStateController.h"

#include <cmath>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/FloatingBoard.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"

namespace Character {

RR_REGISTER(CharacterStateController, CharacterBehaviour) {}

namespace {
constexpr float StandBelowSurface = 0.5f;  // how far below a land's surface line the hero still stands on it
constexpr float StandBeyondEnd = 0.01f;
constexpr float RopeAreaReach = 30;

template <class T>
T* ComponentOf(const Engine::Collider2D* c) {
    return c && c->gameObject() ? c->gameObject()->GetComponent<T>() : nullptr;
}
}  // namespace

void CharacterStateController::Awake() {
    // Buffers and filters live in the object itself: queries never allocate.
    for (auto*& c : _colliderResults) c = nullptr;
    _contactFilter = Engine::ContactFilter2D::WithoutTriggers();
    _contactFilterWithTriggers = Engine::ContactFilter2D::NoFilter();
}

void CharacterStateController::SetRemainingJumps(int value) {
    // The limit is read on each call, so lowering maxJumps later does not reduce a count already
    // stored. With maxJumps 2, a value of 5 stores 2.
    int most = Character()->maxJumps;
    _remainingJumps = value < 0 ? 0 : (value > most ? most : value);
}

void CharacterStateController::ClearRecentlyStand() {
    RecentlyStandLand = nullptr;
    RecentlyStandRope = nullptr;
}

bool CharacterStateController::RecentlyQuickDropped() const {
    // A drop at 5.0 s is still recent at 5.1 s and no longer at 5.3 s.
    return Engine::Time::GameTime() - LastQuickDropTime < QuickDropRecentTime;
}

Engine::Vec2 CharacterStateController::BasePoint() const {
    Engine::Vec2 p = transform().Position().XY();
    if (Entities::Land* land = RecentlyStandLand.Get()) return {p.x, land->GetBreakY(p.x)};
    if (Entities::Rope* rope = RecentlyStandRope.Get()) return {p.x, rope->transform().Position().y};
    return p;
}

Entities::Land* CharacterStateController::StandingLand() {
    int n = Collider()->OverlapCollider(_contactFilter, _colliderResults, MaxOverlapCount);
    Engine::Vec2 p = transform().Position().XY();
    for (int i = 0; i < n; ++i) {
        Entities::Land* land = ComponentOf<Entities::Land>(_colliderResults[i]);
        if (!land) continue;
        // The collider may touch a land from beneath, so the hero's own position decides: with the
        // surface at 3, a y of 2.6 stands and 2.4 does not. No upper limit is needed, as the
        // overlap already bounds the height.
        if (p.y > land->GetBreakY(p.x) - StandBelowSurface && p.x > land->Left() - StandBeyondEnd &&
            p.x < land->Right() + StandBeyondEnd)
            return land;
    }
    return nullptr;
}

Entities::FloatingBoard* CharacterStateController::TouchingFloatingBoard() {
    // Triggers are filtered out, so a board counts only while its collider is solid.
    int n = Collider()->OverlapCollider(_contactFilter, _colliderResults, MaxOverlapCount);
    for (int i = 0; i < n; ++i)
        if (auto* board = ComponentOf<Entities::FloatingBoard>(_colliderResults[i])) return board;
    return nullptr;
}

bool CharacterStateController::IsStandingOnRope() {
    // Ropes reach the hero as trigger contacts, so the filter without triggers could miss them.
    int n = Collider()->OverlapCollider(_contactFilterWithTriggers, _colliderResults, MaxOverlapCount);
    float y = transform().Position().y;
    for (int i = 0; i < n; ++i) {
        Entities::Rope* rope = ComponentOf<Entities::Rope>(_colliderResults[i]);
        if (rope && std::fabs(rope->transform().Position().y - y) < MaxOnRopeDistance) return true;
    }
    return false;
}

bool CharacterStateController::IsOnRopeArea() {
    Engine::Vec2 p = transform().Position().XY();
    int n =
        Engine::Physics2D::Linecast(p + Engine::Vec2{0, RopeAreaReach}, p - Engine::Vec2{0, RopeAreaReach},
                                    Engine::ContactFilter2D::NoFilter(), _hitsResults, MaxOverlapCount);
    for (int i = 0; i < n; ++i)
        if (ComponentOf<Entities::Rope>(_hitsResults[i].collider)) return true;
    return false;
}

}  // namespace Character
