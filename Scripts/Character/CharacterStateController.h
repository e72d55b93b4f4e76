#pragma once
// The hero's state module: where the hero is (on a land, a rope or a floating board, above or below a
// rope), computed on demand from overlap and line-cast queries into fixed buffers, plus the facts other
// modules remember here (last land and rope, last quick drop, jumps left).
#include "Engine/Core/Math.h"
#include "Engine/Physics/Physics2D.h"
#include "Scripts/Character/CharacterBehaviour.h"

namespace Entities {
class Land;
class Rope;
class FloatingBoard;
}  // namespace Entities

namespace Character {

class CharacterStateController : public CharacterBehaviour {
    RR_TYPE(CharacterStateController)
public:
    static constexpr int MaxOverlapCount = 20;
    static constexpr float MaxOnRopeDistance = 0.3f;
    static constexpr float QuickDropRecentTime = 0.2f;

    Engine::Ref<Entities::Land> RecentlyStandLand;
    Engine::Ref<Entities::Rope> RecentlyStandRope;
    float LastQuickDropTime = 0;  // scaled game time
    bool IsJumpingOffBoard = false;
    bool WillDiveOnDropToLand = false;
    bool NotFlipDownOnDropToRope = true;

    int RemainingJumps() const { return _remainingJumps; }
    // Clamped to 0..maxJumps.
    void SetRemainingJumps(int value);
    void ClearRecentlyStand();

    bool RecentlyQuickDropped() const;
    // The ground below the hero: on the remembered land, else at the remembered rope, else the hero itself.
    Engine::Vec2 BasePoint() const;
    Entities::Land* StandingLand();
    bool IsStandingOnLand() { return StandingLand() != nullptr; }
    Entities::FloatingBoard* TouchingFloatingBoard();
    bool IsStandingOnRope();
    // A rope lies somewhere above or below the hero (30 units each way).
    bool IsOnRopeArea();

    void Awake() override;

private:
    Engine::Collider2D* _colliderResults[MaxOverlapCount] = {};
    Engine::ContactFilter2D _contactFilter = Engine::ContactFilter2D::WithoutTriggers();
    Engine::ContactFilter2D _contactFilterWithTriggers = Engine::ContactFilter2D::NoFilter();
    Engine::RaycastHit2D _hitsResults[MaxOverlapCount];
    int _remainingJumps = 0;
};

}  // namespace Character
