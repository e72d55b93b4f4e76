#pragma once
// A world with real physics and animation, the hero made from its shipped template (Characters/Zombie)
// and helpers that lay out lands, boards, ropes, gates and the camera.
#include <memory>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Scripts/Character/CharacterActionController.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Character/CharacterStateController.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Entities/BounceGate.h"
#include "Scripts/Entities/FloatingBoard.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"
#include "tests/Support/TestSupport.h"

namespace HeroTest {

// The hero's shipped animator controller (Zombie).
Engine::AnimatorController* HeroController();

class HeroWorld {
public:
    HeroWorld();
    ~HeroWorld();
    HeroWorld(const HeroWorld&) = delete;
    HeroWorld& operator=(const HeroWorld&) = delete;

    // The hero's feet at `at`.
    Character::ZombieCharacter* MakeHero(Engine::Vec2 at);
    // A land whose running surface starts at `left` and rises by `angle` degrees.
    Entities::Land* MakeLand(Engine::Vec2 left, float length, float angle = 0, float thickness = 1);
    Entities::FloatingBoard* MakeBoard(Engine::Vec2 left, float length, float thickness = 0.3f);
    Entities::Rope* MakeRope(Engine::Vec2 left, float length);
    Entities::BounceGate* MakeGate(Engine::Vec2 centre, float angle, Engine::Vec2 size = {1, 2});
    Entities::FollowCamera* MakeCamera();

    // One frame of one physics step each.
    void Steps(int n);
    float StepLength() const { return world.clock().fixedDeltaTime; }
    // Steps until `done` holds (at most `limit`); the number of steps taken, or -1.
    template <class F>
    int StepUntil(F done, int limit = 500) {
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (done()) return i;
        }
        return -1;
    }
    // Puts the hero down on the land under it and lets it run a few steps.
    void Settle(int steps = 10) { Steps(steps); }

    Character::CharacterMovementController& Movement() const { return *hero->MovementModule(); }
    Character::CharacterStateController& States() const { return *hero->States(); }
    Character::CharacterActionController& Action() const { return *hero->ActionModule(); }
    Character::CharacterInputController& Input() const { return *hero->InputModule(); }
    Character::CharacterAnimationController& Anim() const { return *hero->AnimationModule(); }
    Character::CharacterAnimation Move() const { return Anim().Animation(); }
    Engine::Vec2 HeroAt() const { return hero->transform().Position().XY(); }

    TestSupport::TempDir dir;
    Engine::World world;
    Engine::PhysicsSystem physics{world};
    Engine::AnimationSystem animation{world};
    Character::ZombieCharacter* hero = nullptr;
};

// A long course of connected lands (flat, rising and falling), with floating boards and ropes above some
// of them and a bounce gate now and then (unless `props` is false). The same seed gives the same course.
// Returns its right end.
float BuildCourse(HeroWorld& w, unsigned seed, int pieces, bool props = true);

}  // namespace HeroTest
