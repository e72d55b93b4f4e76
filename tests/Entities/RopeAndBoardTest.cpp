// Ropes the hero drops onto, swings under and is pulled up onto; floating boards it passes from below,
// stands on from above and jumps down through.
#include <gtest/gtest.h>

#include "Engine/Physics/Collider2D.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Character::CharacterAnimation;

TEST(Rope, TheHeroDropsOntoItAndRunsAlongItsLine) {
    HeroWorld w;
    w.MakeRope({-5, 2}, 20);
    w.MakeHero({0, 5});
    // The rope runs level from x = -5 to x = 15 at height 2, and the hero falls onto it from 3
    // above.
    ASSERT_GT(w.StepUntil([&] { return w.States().RecentlyStandRope; }), 0);
    EXPECT_FLOAT_EQ(w.HeroAt().y, 2);
    EXPECT_EQ(w.Move(), CharacterAnimation::Run);
    // Landing on a rope gives back both jumps, as the hero arrived by falling.
    EXPECT_EQ(w.States().RemainingJumps(), 2);
    w.Steps(10);
    EXPECT_TRUE(w.States().IsStandingOnRope());
    EXPECT_TRUE(w.States().IsOnRopeArea());
    EXPECT_FALSE(w.States().IsStandingOnLand());
    EXPECT_NEAR(w.HeroAt().y, 2, 1e-4);
    EXPECT_FLOAT_EQ(w.Movement().VelocityX(), 10);
    EXPECT_FLOAT_EQ(w.States().BasePoint().y, 2);
    // Past its end the hero falls.
    ASSERT_GT(w.StepUntil([&] { return w.HeroAt().x > 15.5f; }), 0);
    w.Steps(5);
    // Five steps beyond the rope's end gravity alone must have taken the hero clearly below the
    // line.
    EXPECT_LT(w.HeroAt().y, 1.9f);
    EXPECT_FALSE(w.States().IsStandingOnRope());
}

TEST(Rope, AQuickDropOntoItSwingsUnderUnlessSuppressed) {
    struct Case {
        const char* name;
        bool byDiveCommand;  // the dive command clears the suppression; the bare action keeps it
        CharacterAnimation landsIn;
    };
    // The same drop is made twice, and the two cases differ just in how it is started: through the
    // input command, or through the action called directly.
    for (Case c : {Case{"dive command", true, CharacterAnimation::FlipDown},
                   Case{"suppressed", false, CharacterAnimation::Run}}) {
        HeroWorld w;
        w.MakeRope({-5, 2}, 40);
        w.MakeHero({0, 20});
        w.Steps(1);
        w.Movement().GravityMultiply = 0;  // hover while the stage's first 0.2 s pass
        // Twelve steps are 0.24 seconds. Without gravity the hero stays clear of the rope for that
        // time, and is then put 2 units above it for the drop.
        w.Steps(12);
        w.Movement().GravityMultiply = 1;
        w.hero->transform().SetPosition({0, 4, 0});
        if (c.byDiveCommand)
            w.Input().CommandDive();
        else
            w.Action().QuickDrop();
        ASSERT_GT(w.StepUntil([&] { return w.States().RecentlyStandRope; }), 0) << c.name;
        EXPECT_EQ(w.Move(), c.landsIn) << c.name;
    }
}

TEST(Rope, FlipsUnderAndBackOnTop) {
    HeroWorld w;
    // The rope reaches to x = 95, so the hero cannot run off its end during the swings.
    w.MakeRope({-5, 2}, 100);
    w.MakeHero({0, 3});
    ASSERT_GT(w.StepUntil([&] { return w.States().IsStandingOnRope(); }), 0);
    Engine::GameObject* body = w.Anim().body.Get();
    w.Steps(2);
    EXPECT_FALSE(w.Input().ShowUpIcon());
    EXPECT_TRUE(w.Input().ShowDownIcon());

    w.Input().CommandDive();  // on top: swing under
    EXPECT_EQ(w.Move(), CharacterAnimation::FlipDown);
    w.Steps(1);
    // The flip is a negative y scale on the body object; the hero's own position stays on the
    // rope's line throughout.
    EXPECT_FLOAT_EQ(body->transform().LocalScale().y, -1) << "drawn upside down";
    ASSERT_GT(w.StepUntil([&] { return w.Move() == CharacterAnimation::RunDown; }, 30), 0)
        << "the animator leads on into running under the rope";
    EXPECT_TRUE(w.Input().ShowUpIcon());
    // With a zero offset the cast point is the hero's own position, which gives the base for the
    // mirrored check that follows.
    w.hero->skillCastOffset = {};
    EXPECT_FLOAT_EQ(w.hero->SkillCastPoint().y, w.HeroAt().y) << "no offset set";
    w.hero->skillCastOffset = {1, 0.5f};
    // The offset's y of 0.5 is taken away instead of added while the hero hangs under the rope.
    EXPECT_FLOAT_EQ(w.hero->SkillCastPoint().y, w.HeroAt().y - 0.5f) << "mirrored under the rope";
    w.Input().CommandDive();  // already under: nothing
    EXPECT_EQ(w.Move(), CharacterAnimation::RunDown);

    // The same command swings the hero up from below but jumps when it is on top, so what it does
    // depends on the side the hero is on.
    w.Input().CommandJump();  // under: swing back on top
    EXPECT_EQ(w.Move(), CharacterAnimation::FlipUp);
    ASSERT_GT(w.StepUntil([&] { return w.Move() == CharacterAnimation::Run; }, 30), 0);
    EXPECT_FLOAT_EQ(body->transform().LocalScale().y, 1);
    EXPECT_NEAR(w.HeroAt().y, 2, 1e-4) << "the swings never leave the rope";

    w.Input().CommandJump();  // on top: a real jump
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
    w.Steps(5);
    EXPECT_GT(w.HeroAt().y, 3);
}

TEST(Rope, PullsUpAHeroRunningBelowItUnlessItsVelocityIsLocked) {
    for (bool locked : {false, true}) {
        HeroWorld w;
        w.MakeLand({-5, 0}, 100);
        // The rope begins at x = 5, three units above the land, so the hero first runs in the open
        // and then comes under it.
        w.MakeRope({5, 3}, 20);
        w.MakeHero({0, 0});
        w.Settle();
        // Ten seconds of lock outlast the test, so it cannot run out before the hero is under the
        // rope.
        if (locked) w.Movement().VelocityLockTime = 10;
        ASSERT_GT(w.StepUntil([&] { return w.HeroAt().x > 5.5f; }), 0);
        w.Steps(2);
        if (locked) {
            EXPECT_LT(w.HeroAt().y, 0.5f);
        } else {
            EXPECT_FLOAT_EQ(w.HeroAt().y, 3);
            EXPECT_EQ(w.Move(), CharacterAnimation::Run);
            EXPECT_TRUE(w.States().RecentlyStandRope);
            EXPECT_TRUE(w.States().IsStandingOnRope());
        }
    }
}

TEST(Rope, PullsUpOnlyAHeroMoreThanATenthBelowIt) {
    struct Case {
        float below;
        bool pulled;
    };
    // The two heights, 2.92 and 2.88, lie on either side of the limit of a tenth: the first hero
    // must stay where it is, the second must be lifted to 3.
    for (Case c : {Case{0.08f, false}, Case{0.12f, true}}) {
        HeroWorld w;
        w.MakeRope({-5, 3}, 40);
        // Rising very slowly, so the rope's trigger does not take the hero: only the pull can.
        w.MakeHero({0, 3 - c.below});
        w.Movement().GravityMultiply = 0;
        // Three steps at 0.01 raise the hero by just 0.0006, which the tolerance of 0.001 covers.
        w.Movement().SetVelocity({0, 0.01f});
        w.Steps(3);
        EXPECT_NEAR(w.HeroAt().y, c.pulled ? 3 : 3 - c.below, 1e-3) << c.below << " below";
    }
}

TEST(Rope, OnlyTheHerosOwnColliderDropsItOntoARope) {
    HeroWorld w;
    w.MakeLand({-5, 5}, 15);
    w.MakeRope({-5, 2}, 60);
    w.MakeHero({0, 5});
    // An absorbing area carried on a child: its contacts reach the hero's body, and it reaches the rope.
    Engine::GameObject* area = w.world.CreateObject("Magnet", &w.hero->transform());
    area->transform().SetLocalPosition({0, 0.6f, 0});
    auto* circle = area->AddComponent<Engine::CircleCollider2D>();
    // The area's centre is at height 5.6, so it reaches down to 1.6, past the rope at 2, while the
    // hero's own collider stays on its land at 5.
    circle->SetRadius(4);
    circle->SetIsTrigger(true);
    w.Settle();
    // The land ends at x = 10, so at 9 the hero still has ground under it and the area has long
    // been touching the rope.
    ASSERT_GT(w.StepUntil([&] { return w.HeroAt().x > 9; }), 0);
    EXPECT_NEAR(w.HeroAt().y, 5, 0.02f) << "runs on along its land above the rope";
    EXPECT_FALSE(w.States().RecentlyStandRope);
    // Off the land's end the hero itself falls onto the rope.
    ASSERT_GT(w.StepUntil([&] { return w.States().RecentlyStandRope; }), 0);
    EXPECT_FLOAT_EQ(w.HeroAt().y, 2);
    EXPECT_GT(w.HeroAt().x, 10);
}

TEST(FloatingBoard, PassedFromBelowSolidFromAboveAndJumpedDownThrough) {
    HeroWorld w;
    w.MakeLand({-5, 0}, 100);
    Entities::FloatingBoard* board = w.MakeBoard({-2, 2}, 12);
    // The board's trigger flag decides whether it can be passed: set, the hero goes through it;
    // cleared, the board is solid.
    auto* boardCollider = board->GetComponent<Engine::BoxCollider2D>();
    w.MakeHero({0, 0});
    w.Settle();
    w.Action().Jump();
    // Up through the board: it stays a trigger.
    ASSERT_GT(w.StepUntil([&] { return w.HeroAt().y > 2.2f; }), 0);
    EXPECT_TRUE(boardCollider->IsTrigger());
    // Down onto it: solid, and the hero lands on it.
    ASSERT_GT(w.StepUntil([&] { return w.States().RecentlyStandLand.Get() == board; }), 0);
    EXPECT_FALSE(boardCollider->IsTrigger());
    w.Steps(5);
    EXPECT_NEAR(w.HeroAt().y, 2, 0.02f);
    EXPECT_TRUE(w.States().IsStandingOnLand());
    EXPECT_EQ(w.States().TouchingFloatingBoard(), board);
    EXPECT_TRUE(w.Input().ShowDownIcon());
    EXPECT_EQ(w.Move(), CharacterAnimation::Run);

    // Dive on a board jumps down through it.
    w.Input().CommandDive();
    // The collider is a trigger again as soon as the command returns, before any step, so the hero
    // starts to fall in the next one. The flag marks that it is still on its way through.
    EXPECT_TRUE(w.States().IsJumpingOffBoard);
    EXPECT_TRUE(boardCollider->IsTrigger());
    // Both conditions are needed: the hero counts as standing on land while on the board too, and
    // the height tells the ground below from it.
    ASSERT_GT(w.StepUntil([&] { return w.HeroAt().y < 0.05f && w.States().IsStandingOnLand(); }), 0);
    EXPECT_FALSE(w.States().IsJumpingOffBoard) << "cleared once below the board";
    EXPECT_NE(w.States().RecentlyStandLand.Get(), board);
    EXPECT_TRUE(boardCollider->IsTrigger());
}

TEST(FloatingBoard, RunningOffItsEndMakesItPassableAgain) {
    HeroWorld w;
    w.MakeLand({-5, 0}, 100);
    // The board ends at x = 4, so the hero, dropped from one unit above it, soon runs off without
    // any command.
    Entities::FloatingBoard* board = w.MakeBoard({-2, 2}, 6);
    auto* boardCollider = board->GetComponent<Engine::BoxCollider2D>();
    w.MakeHero({0, 3});
    ASSERT_GT(w.StepUntil([&] { return w.States().RecentlyStandLand.Get() == board; }), 0);
    EXPECT_FALSE(boardCollider->IsTrigger());
    ASSERT_GT(w.StepUntil([&] { return w.HeroAt().y < 0.05f; }), 0);
    // No dive was given here, so it is leaving the board that made it passable again.
    EXPECT_TRUE(boardCollider->IsTrigger());
}
