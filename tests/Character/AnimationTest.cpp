// The hero's moves and its animator: state names, start events, run speed, the body turned under ropes.
#include <gtest/gtest.h>

#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/CharacterAnimationExtensions.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Character::CharacterAnimation;
using Character::CharacterAnimationExtensions;

// The values are plain ints cast to the enum, which lets the table go past its ends: 18, -1 and 43
// must give an empty name and not count as running. Value 1 shows that the two answers are
// independent, with no state name although it is a running move.
TEST(HeroAnimationNames, StateNamesAndRunningMoves) {
    struct Row {
        int value;
        const char* name;
        bool running;
    };
    for (Row r : {Row{0, "Run", true},
                  Row{1, "", true},
                  Row{2, "Jump", false},
                  Row{3, "Flip", false},
                  Row{4, "Drop", false},
                  Row{5, "Balance", false},
                  Row{6, "Dive", true},
                  Row{7, "Slide", true},
                  Row{8, "FlipDown", false},
                  Row{9, "FlipUp", false},
                  Row{10, "Bounce", false},
                  Row{11, "Roll", true},
                  Row{12, "Idle", false},
                  Row{13, "Ride", false},
                  Row{14, "Death", false},
                  Row{15, "Pull", false},
                  Row{16, "IdleHolding", false},
                  Row{17, "GetUp", false},
                  Row{18, "", false},
                  Row{-1, "", false},
                  Row{43, "", false}}) {
        auto a = static_cast<CharacterAnimation>(r.value);
        EXPECT_EQ(CharacterAnimationExtensions::GetAnimationName(a), r.name) << r.value;
        EXPECT_EQ(CharacterAnimationExtensions::IsRunningState(a), r.running) << r.value;
    }
}

namespace {
struct Animated : ::testing::Test {
    // The hero stands on flat ground before its animator and body are looked up. Both are plain
    // pointers to parts of the hero, good for as long as w keeps it.
    void SetUp() override {
        w.MakeLand({-5, 0}, 300);
        w.MakeHero({0, 0});
        w.Settle();
        animator = w.hero->GetComponent<Engine::Animator>();
        body = w.Anim().body.Get();
    }
    HeroWorld w;
    Engine::Animator* animator = nullptr;
    Engine::GameObject* body = nullptr;
};
}  // namespace

TEST_F(Animated, SettingAMovePlaysItsStateAtOnce) {
    w.Anim().SetAnimation(CharacterAnimation::Jump);
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
    EXPECT_EQ(animator->CurrentStateName(0), "Jump");
    // The move and the animator's state can differ. A move without a state name is recorded, while
    // the animator stays in the state it was in.
    w.Anim().SetAnimation(CharacterAnimation::RunDown);
    EXPECT_EQ(w.Move(), CharacterAnimation::RunDown);
    EXPECT_EQ(animator->CurrentStateName(0), "Jump") << "the empty name starts no state";
    // Attacks play on layer 1 and moves on layer 0, so an attack can run over a move without
    // replacing it.
    w.Anim().PlayAttackAnimation("Cast");
    EXPECT_EQ(animator->CurrentStateName(1), "Cast");
    EXPECT_EQ(w.Move(), CharacterAnimation::RunDown) << "the attack layer leaves the move alone";
}

TEST_F(Animated, RunAnimationKeepsStepWithTheRunSpeed) {
    // The animation's speed is the run speed divided by 10: 20 gives 2, and 15 gives 1.5 in the
    // tests below. Moves that are not tied to the run play at 1.
    w.Movement().SetRunSpeed(20);
    EXPECT_FLOAT_EQ(w.Anim().AnimationSpeed(), 2);
    w.Action().Jump();
    // The speed changes in the start event, which the animator raises as it advances, so a step is
    // needed between setting the move and reading the speed.
    w.Steps(1);  // the jump's start event
    EXPECT_FLOAT_EQ(w.Anim().AnimationSpeed(), 1);
    ASSERT_GT(w.StepUntil([&] { return w.Move() == CharacterAnimation::Run; }), 0);
    w.Steps(1);  // the run's start event
    EXPECT_FLOAT_EQ(w.Anim().AnimationSpeed(), 2);
}

TEST_F(Animated, RunningUnderARopeKeepsStepWithTheRunSpeedToo) {
    w.Movement().SetRunSpeed(20);
    // The swing is set directly, with no rope in the world; the animator alone leads on from it
    // into RunDown.
    w.Anim().SetAnimation(CharacterAnimation::FlipDown);
    w.Steps(1);
    EXPECT_FLOAT_EQ(w.Anim().AnimationSpeed(), 1) << "the swing plays at its own speed";
    ASSERT_GT(w.StepUntil([&] { return w.Move() == CharacterAnimation::RunDown; }, 30), 0);
    EXPECT_FLOAT_EQ(w.Anim().AnimationSpeed(), 2) << "its start event";
    // No step follows, so the new speed must reach a running animation at once and not wait for
    // the next start event.
    w.Movement().SetRunSpeed(15);
    EXPECT_FLOAT_EQ(w.Anim().AnimationSpeed(), 1.5f) << "a new run speed";
}

TEST_F(Animated, StartEventsFollowTheAnimator) {
    // The animator leads from FlipDown into running under the rope by itself.
    w.Anim().SetAnimation(CharacterAnimation::FlipDown);
    ASSERT_GT(w.StepUntil([&] { return w.Move() == CharacterAnimation::RunDown; }, 30), 0);
    EXPECT_EQ(animator->CurrentStateName(0), "RunDown");
    EXPECT_FLOAT_EQ(body->transform().LocalScale().y, -1);
    // The event is called by hand to separate the two directions: SetAnimation drives the
    // animator, while an event only reports to the controller which move has begun.
    w.Anim().Event_OnStart_Idle();
    EXPECT_EQ(w.Move(), CharacterAnimation::Idle) << "an event sets the move without playing";
    EXPECT_EQ(animator->CurrentStateName(0), "RunDown");
}

TEST_F(Animated, TheBodyTurnsOnlyForRopeMoves) {
    struct Row {
        CharacterAnimation move;
        float scaleY;  // after a frame, starting upside down
    };
    // Run and FlipUp set the body upright and FlipDown holds it upside down. Dive and Jump leave
    // it as it was, since they can happen on either side of a rope.
    for (Row r : {Row{CharacterAnimation::Run, 1}, Row{CharacterAnimation::FlipUp, 1},
                  Row{CharacterAnimation::FlipDown, -1}, Row{CharacterAnimation::Dive, -1},
                  Row{CharacterAnimation::Jump, -1}}) {
        // Each row starts upside down again, as the row before may have turned the body. The x
        // scale of -1 is the way it faces and must come through untouched.
        body->transform().SetLocalScale({-1, -1, 1});
        w.Anim().SetAnimation(r.move);
        // Called directly instead of stepping the world, so the animator cannot move on to another
        // state before the scale is read.
        w.Anim().LateUpdate();
        EXPECT_FLOAT_EQ(body->transform().LocalScale().y, r.scaleY) << static_cast<int>(r.move);
        EXPECT_FLOAT_EQ(body->transform().LocalScale().x, -1);
    }
}

TEST_F(Animated, OnDownSlopeIsTheAnimatorParameter) {
    w.Anim().SetOnDownSlope(true);
    EXPECT_TRUE(animator->GetBool("OnDownSlope"));
    EXPECT_TRUE(w.Anim().OnDownSlope());
    w.Anim().SetOnDownSlope(false);
    EXPECT_FALSE(animator->GetBool("OnDownSlope"));
}

TEST_F(Animated, DeathPlaysItsMoveAndStopsTheRun) {
    // The damage is far more than the hero's health, and the checks follow without a step: the
    // move, the alive flag and the stop all belong to the hit itself.
    w.hero->GetDamage(1000);
    EXPECT_EQ(w.Move(), CharacterAnimation::Death);
    EXPECT_FALSE(w.hero->IsAlive());
    EXPECT_FLOAT_EQ(w.Movement().VelocityX(), 0);
}

namespace {
// The hero with the animator the game ships, on a flat land and a slope falling to the right.
struct ShippedAnimator : ::testing::Test {
    // The asset root is shared by the whole test program, so the old one is kept for TearDown.
    // Clearing before the switch drops what was loaded under the old root, so that Zombie comes
    // from the shipped assets.
    void SetUp() override {
        root = Engine::AssetDatabase::Root();
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
        std::string error;
        controller = Engine::AssetDatabase::Load<Engine::AnimatorController>("Zombie", error);
        ASSERT_NE(controller, nullptr) << error;
    }
    // Runs even when SetUp fails at its assertion, so later tests get their own root back in
    // either case.
    void TearDown() override {
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(root);
    }
    // Puts the hero 2 units in from the land's left end and half a unit above its surface, gives
    // it the shipped controller, and waits until it has touched this very land. The surface height
    // is asked of the land so that slopes work too.
    void Start(HeroWorld& w, Entities::Land* land) {
        w.MakeHero({land->Left() + 2, land->GetBreakY(land->Left() + 2) + 0.5f});
        Engine::GameObject* body = w.Anim().body.Get();
        body->AddComponent<Engine::SpriteRenderer>();
        w.world.CreateObject("Weapon", &body->transform())->AddComponent<Engine::SpriteRenderer>();
        w.hero->GetComponent<Engine::Animator>()->SetController(controller);
        ASSERT_GT(w.StepUntil([&] { return w.States().RecentlyStandLand.Get() == land; }), 0);
        w.Steps(5);
    }
    std::string root;
    Engine::AnimatorController* controller = nullptr;
};
}  // namespace

TEST_F(ShippedAnimator, ADiveEndsInTheRunOfItsGround) {
    struct Case {
        float angle;
        CharacterAnimation before, after;
    };
    // Flat ground runs and a slope of -15 degrees slides, and the dive has to return to whichever
    // it came from.
    for (Case c : {Case{0, CharacterAnimation::Run, CharacterAnimation::Run},
                   Case{-15, CharacterAnimation::Slide, CharacterAnimation::Slide}}) {
        HeroWorld w;
        Start(w, w.MakeLand({-5, 0}, 400, c.angle));
        w.Movement().SetRunSpeed(15);
        EXPECT_EQ(w.Move(), c.before) << c.angle;
        w.Input().CommandDive();
        EXPECT_EQ(w.Move(), CharacterAnimation::Dive) << c.angle;
        // Still short of the dive's 0.5 s. The next wait allows 20 more steps for it to end, so a
        // dive that is cut short and one that never ends both fail.
        w.Steps(20);
        EXPECT_EQ(w.Move(), CharacterAnimation::Dive) << "the dive takes its 0.5 s, " << c.angle;
        ASSERT_GT(w.StepUntil([&] { return w.Move() != CharacterAnimation::Dive; }, 20), 0) << c.angle;
        EXPECT_EQ(w.Move(), c.after) << c.angle;
        EXPECT_FLOAT_EQ(w.Movement().RemainingDiveTime, 0) << c.angle;
        // A run speed of 15 gives the run 1.5, while the slide plays at 1 whatever the speed.
        EXPECT_FLOAT_EQ(w.Anim().AnimationSpeed(), c.after == CharacterAnimation::Run ? 1.5f : 1.f)
            << "the run's start event keeps its pace, " << c.angle;
        w.Input().CommandDive();
        EXPECT_EQ(w.Move(), CharacterAnimation::Dive) << "and the next dive starts, " << c.angle;
    }
}
