// The hero's run, fall and landing on real physics at the world's fixed step.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Character/CharacterConstants.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Character::CharacterAnimation;
using Character::CharacterConstants;
using Engine::Vec2;

// Ties the constants to the jump they are meant to give. A height h and a time t in the air need a
// speed of 4h/t and a gravity of 8h/t²: 10/3 and 0.7 s give 19.0476 and 54.4218. A change to one
// constant alone breaks the derived rows.
TEST(HeroConstants, JumpAndFallNumbersFollowFromHeightAndTime) {
    struct Case {
        const char* name;
        double value, expected, tolerance;
    };
    const double g = CharacterConstants::Gravity;
    const double v = CharacterConstants::JumpSpeed;
    const double m = CharacterConstants::MultiJumpSpeed;
    for (const Case& c : {
             Case{"JumpSpeed", v, 19.047619, 1e-5},
             Case{"Gravity", g, 54.421768, 1e-4},
             Case{"MultiJumpSpeed", m, 15.936381, 1e-5},
             Case{"ground jump height", v * v / (2 * g), 10.0 / 3, 1e-5},
             Case{"ground jump time to land", 2 * v / g, 0.7, 1e-6},
             Case{"extra jump height", m * m / (2 * g), 7.0 / 3, 1e-5},
             Case{"time to terminal speed", CharacterConstants::MaxDropSpeed / g, 0.5512, 1e-4},
         })
        EXPECT_NEAR(c.value, c.expected, c.tolerance) << c.name;
}

TEST(HeroMovement, GroundJumpOnFlatGround) {
    HeroWorld w;
    w.MakeLand({-5, 0}, 200);
    w.MakeHero({0, 0});
    w.Settle();
    ASSERT_TRUE(w.States().IsStandingOnLand());
    // The resting height is measured instead of taken as 0, since contact may leave the hero
    // slightly off the surface.
    float ground = w.HeroAt().y;
    w.Action().Jump();
    float peak = ground;
    // StepUntil calls the predicate after each step, so it also serves to record the highest
    // point. The move goes back to Run on landing, which ends the wait.
    int steps = w.StepUntil([&] {
        peak = std::fmax(peak, w.HeroAt().y);
        return w.Move() == CharacterAnimation::Run;
    });
    // Gravity acts from the first step after the jump (semi-implicit steps of 0.02 s): the landing comes
    // on the 35th step and the top is 3.146, the discrete form of 0.7 s and 10/3.
    EXPECT_EQ(steps, 35);
    EXPECT_NEAR(steps * w.StepLength(), CharacterConstants::OneJumpToLandTime, 1e-4);
    // The tolerance has to admit the stepped peak: 3.333 - 3.146 is about 0.19.
    EXPECT_NEAR(peak - ground, 10.f / 3, 0.2f);
    EXPECT_NEAR(w.HeroAt().y, ground, 0.02f);
    EXPECT_EQ(w.States().RemainingJumps(), w.hero->maxJumps);
    EXPECT_FLOAT_EQ(w.Movement().VelocityX(), 10);
}

TEST(HeroMovement, FallReachesTerminalSpeedAndKeepsIt) {
    struct Case {
        float gravityMultiply;
        // A step adds 54.42 x 0.02 = 1.088 of speed at multiply 1, so 30 takes 27.6 steps, rounded
        // up to 28, or 0.56 s.
        float secondsToTerminal;  // MaxDropSpeed / (multiply x Gravity), rounded up to whole steps
    };
    for (Case c : {Case{1, 0.56f}, Case{0.5f, 1.12f}, Case{2, 0.28f}}) {
        HeroWorld w;
        // No land is made, so nothing but gravity and the speed limit can change the fall.
        w.MakeHero({0, 200});
        w.Movement().GravityMultiply = c.gravityMultiply;
        w.Movement().SetVelocity({0, 0});
        int steps = w.StepUntil([&] { return w.Movement().VelocityY() <= -30; });
        EXPECT_NEAR(steps * w.StepLength(), c.secondsToTerminal, 1e-4) << c.gravityMultiply;
        // Gravity goes on acting in these steps, so the exact -30 shows that the speed is held at
        // the limit, not just passing it.
        w.Steps(20);
        EXPECT_FLOAT_EQ(w.Movement().VelocityY(), -30) << c.gravityMultiply;
        EXPECT_EQ(w.Move(), CharacterAnimation::Run) << "nothing but gravity acted";
    }
}

TEST(HeroMovement, ADeadHeroFallsWithoutTheSpeedLimit) {
    HeroWorld w;
    w.MakeHero({0, 500});
    w.hero->SetHealth(0);
    w.Movement().GravityMultiply = 0.1f;  // not used once dead
    w.Steps(50);
    // 50 steps are 1 s, so the speed is one second of full gravity, about -54.4. Had the
    // multiplier of 0.1 been used, it would be about -5.4, and the limit would have held it at
    // -30.
    EXPECT_NEAR(w.Movement().VelocityY(), -50 * 0.02f * CharacterConstants::Gravity, 1e-2);
    EXPECT_LT(w.Movement().VelocityY(), -30);
}

TEST(HeroMovement, DiveSpeedRisesToOneAndAHalfAtMidDiveAndFallsBack) {
    HeroWorld w;
    w.MakeLand({-5, 0}, 300);
    w.MakeHero({0, 0});
    w.Settle();
    w.Action().Dive();
    EXPECT_EQ(w.Move(), CharacterAnimation::Dive);
    EXPECT_FLOAT_EQ(w.Movement().RemainingDiveTime, 0.5f);
    // Each running step first counts the dive down, then runs at 10 x (1.5 - |remaining - 0.25|).
    struct Row {
        int step;
        float speed;
    };
    // The rows give step numbers counted from the dive, so the loop runs just the difference: from
    // row 1 to row 5 it takes 4 steps.
    int at = 0;
    // At step 5 the remaining time is 0.4, so the speed is 10 x (1.5 - 0.15) = 13.5. The middle,
    // 0.25, falls between steps 12 (0.26) and 13 (0.24), so the speed peaks at 14.9 and not at 15.
    // At step 25 the time is used up and the plain run speed of 10 is back.
    for (Row r : {Row{1, 12.7f}, Row{5, 13.5f}, Row{12, 14.9f}, Row{13, 14.9f}, Row{20, 13.5f},
                  Row{24, 12.7f}, Row{25, 10}, Row{30, 10}}) {
        w.Steps(r.step - at);
        at = r.step;
        EXPECT_NEAR(w.Movement().VelocityX(), r.speed, 1e-3) << "step " << r.step;
        EXPECT_NEAR(w.Movement().VelocityY(), 0, 1e-4) << "step " << r.step;
    }
    EXPECT_FLOAT_EQ(w.Movement().RemainingDiveTime, 0);
}

TEST(HeroMovement, RunsAlongTheSlopeItLandsOn) {
    struct Case {
        float angle;
        CharacterAnimation move;
    };
    // One rising and one falling land: the rise keeps the normal run, while the fall gives the
    // slide and sets the down slope flag.
    for (Case c : {Case{20, CharacterAnimation::Run}, Case{-15, CharacterAnimation::Slide}}) {
        HeroWorld w;
        Entities::Land* land = w.MakeLand({-10, 0}, 60, c.angle);
        float x = 0;
        // Starts the hero 1 above the surface at its own x. On the 20 degree land that surface is
        // 10 x tan(20), about 3.64, so the hero starts near 4.64 and has to fall onto the slope.
        w.MakeHero({x, land->GetBreakY(x) + 1});
        int steps = w.StepUntil([&] { return w.States().RecentlyStandLand.Get() == land; });
        ASSERT_GT(steps, 0) << c.angle;
        EXPECT_EQ(w.Move(), c.move) << c.angle;
        EXPECT_EQ(w.Anim().OnDownSlope(), c.angle < 0) << c.angle;
        w.Steps(30);
        Vec2 v = w.Movement().Velocity();
        // The run speed of 10 is turned along the surface, so both parts of the velocity come from
        // the land's slope.
        Vec2 along = land->SlopeSpeed() * 10;
        EXPECT_NEAR(v.x, along.x, 1e-3) << c.angle;
        EXPECT_NEAR(v.y, along.y, 1e-3) << c.angle;
        // The hero has moved on during the 30 steps, so the surface height is taken at its present
        // x. At 20 degrees the allowance is 0.3 x 0.364 + 0.02, about 0.13.
        Vec2 p = w.HeroAt();
        // A box stands on its lower corner on a slope, half its width x tan(angle) above the line.
        EXPECT_NEAR(p.y, land->GetBreakY(p.x), 0.3f * std::tan(std::fabs(c.angle) * 0.01745f) + 0.02f)
            << "stays on the surface, " << c.angle;
        EXPECT_TRUE(w.States().IsStandingOnLand()) << c.angle;
    }
}

TEST(HeroMovement, RunningOffAnOpenEdgeBalancesAConnectedOneDoesNot) {
    enum class Next { Open, Land, Rope };
    struct Case {
        const char* what;
        Next next;
        bool balances;
    };
    for (Case c : {Case{"open edge", Next::Open, true}, Case{"a land continues it", Next::Land, false},
                   Case{"a rope continues it", Next::Rope, false}}) {
        SCOPED_TRACE(c.what);
        HeroWorld w;
        Entities::Land* first = w.MakeLand({-5, 0}, 10);
        // The lower land is there in all three cases, 3 below the first one's right end; only the
        // connection set below differs, so it alone decides whether the hero balances.
        Entities::Land* next = w.MakeLand({5, -3}, 50);
        Entities::Rope* rope = c.next == Next::Rope ? w.MakeRope(first->RightPoint(), 20) : nullptr;
        if (c.next == Next::Land) first->rightConnectLand = next;
        if (rope) first->rightConnectRope = rope;
        w.MakeHero({0, 0});
        w.Settle();
        bool balanced = false;
        // Balance is a passing state that is over by the time the wait ends, so it is noted after
        // each step. On the rope the hero never comes down to the lower land, so that case waits
        // for x > 10, halfway between the rope's start at 5 and a point well short of its end at
        // 25.
        w.StepUntil([&] {
            balanced = balanced || w.Move() == CharacterAnimation::Balance;
            return rope ? w.HeroAt().x > 10 : w.States().RecentlyStandLand.Get() == next;
        });
        EXPECT_EQ(balanced, c.balances);
        EXPECT_EQ(w.Move(), CharacterAnimation::Run) << "runs on from the edge";
        EXPECT_EQ(w.Anim().OnDownSlope(), false);
        if (rope) {
            EXPECT_TRUE(w.States().IsStandingOnRope());
        }
    }
}

TEST(HeroMovement, TheHeroTurnsOnlyWhenItReallyMovesAgainstItsRun) {
    // Velocities within 0.01 of standing still keep the facing of the run direction.
    struct Case {
        bool reverse;
        float vx;
        float facing;
    };
    for (Case c : {Case{false, -0.005f, 1}, Case{false, -0.02f, -1}, Case{false, 0.005f, 1},
                   Case{true, 0.005f, -1}, Case{true, 0.02f, 1}, Case{true, -0.005f, -1}}) {
        HeroWorld w;
        // High up with no land below, so neither a contact nor a landing can change the velocity
        // or the facing.
        w.MakeHero({0, 50});
        w.Movement().RunReverse = c.reverse;
        w.Movement().VelocityLockTime = 10;  // keeps the velocity as set
        w.Movement().SetVelocity({c.vx, 0});
        // Starts with the facing opposite to the expected one, so a step that leaves the scale
        // alone fails, also in the cases where the run direction decides.
        w.hero->transform().SetLocalScale({-c.facing, 1, 1});
        w.Steps(1);
        EXPECT_EQ(w.hero->transform().LocalScale().x, c.facing) << "reverse " << c.reverse << ", vx " << c.vx;
    }
}

TEST(HeroMovement, JumpingUpUnderALandPassesItsUnderside) {
    // Either way the hero runs: rising into a land from below never lands on it.
    for (bool reverse : {false, true}) {
        HeroWorld w;
        w.MakeLand({-100, 0}, 200);
        // Mirrored for the run to the left: x from 2 to 12, or from -12 to -2. The underside is at
        // 2.5 - 0.3 = 2.2, below the 3.15 a free jump reaches, so the hero has to hit it.
        Entities::Land* ceiling = w.MakeLand({reverse ? -12.f : 2.f, 2.5f}, 10, 0, 0.3f);
        w.MakeHero({0, 0});
        w.Movement().RunReverse = reverse;
        w.Settle();
        w.Action().Jump();
        bool bumped = false, landedOnCeiling = false;
        // 40 steps are 0.8 s, longer than a whole free jump of 0.7 s, so the hero is down again at
        // the end.
        for (int i = 0; i < 40; ++i) {
            w.Steps(1);
            // In a free jump the hero still rises at about 8 after 10 steps and turns only at the
            // 18th. No upward speed this early, above a height of 1, therefore means that the
            // ceiling stopped it.
            bumped = bumped || (w.HeroAt().y > 1 && w.Movement().VelocityY() <= 0 && i < 10);
            landedOnCeiling = landedOnCeiling || w.States().RecentlyStandLand.Get() == ceiling;
        }
        EXPECT_TRUE(bumped) << "the ceiling stopped the jump, reverse " << reverse;
        EXPECT_FALSE(landedOnCeiling) << "reverse " << reverse;
        EXPECT_LT(w.HeroAt().y, 0.1f) << "back on the ground, reverse " << reverse;
        EXPECT_EQ(w.States().RemainingJumps(), 2) << reverse;
    }
}

TEST(HeroMovement, RunningUpOntoASteeperSlopeLandsOnIt) {
    HeroWorld w;
    Entities::Land* gentle = w.MakeLand({-5, 0}, 25, 5);
    Entities::Land* steep = w.MakeLand(gentle->RightPoint(), 20, 25);
    // The connection tells the first land what follows it, and the second starts exactly at its
    // right end, so there is no gap to fall through.
    gentle->rightConnectLand = steep;
    w.MakeHero({0, gentle->GetBreakY(0) + 0.3f});
    // The hero must be on the gentle land first; otherwise reaching the steep one would not show
    // that it got there by running.
    ASSERT_GT(w.StepUntil([&] { return w.States().RecentlyStandLand.Get() == gentle; }), 0);
    ASSERT_GT(w.StepUntil([&] { return w.States().RecentlyStandLand.Get() == steep; }, 200), 0);
    w.Steps(10);
    Engine::Vec2 v = w.Movement().Velocity();
    // Both parts are checked, since a hero pressed against the steeper land could keep its x
    // direction and fail to climb.
    EXPECT_NEAR(v.x, 10 * steep->SlopeSpeed().x, 1e-3);
    EXPECT_NEAR(v.y, 10 * steep->SlopeSpeed().y, 1e-3) << "runs up the steep slope";
}

TEST(HeroMovement, AWallThatStopsTheHeroInTheAirLetsItRunOnOncePassed) {
    HeroWorld w;
    w.MakeLand({-5, 0}, 100);
    // At 10 units a second the hero meets this face after about half a second, on the way down
    // from its jump, with its feet still above the lower edge at 2.
    Entities::Land* block = w.MakeLand({6, 4}, 10, 0, 2);  // its face from 2 to 4, room to run below
    w.MakeHero({0, 0});
    // Two steps are enough to put the hero on the ground and keep the jump close to x = 0; a
    // longer run-up would change the height at which it meets the face.
    w.Settle(2);
    w.Action().Jump();
    ASSERT_GT(w.StepUntil([&] { return w.Movement().VelocityX() < 0.01f; }, 60), 0)
        << "falls against the face";
    // Confirms that it was the face that took the speed and that the hero did not slip past it.
    EXPECT_LT(w.HeroAt().x, block->Left());
    // Below the face the contact ends and the run goes on before the hero is down.
    ASSERT_GT(w.StepUntil([&] { return w.Movement().VelocityX() > 0.01f; }, 60), 0);
    // The full run speed comes back while the hero still falls, so it is not the landing that
    // restores it.
    EXPECT_FLOAT_EQ(w.Movement().VelocityX(), 10);
    EXPECT_LT(w.Movement().VelocityY(), 0) << "still in the air";
    EXPECT_EQ(w.Move(), Character::CharacterAnimation::Jump);
    w.Steps(20);
    EXPECT_GT(w.HeroAt().x, block->Left() + 2) << "runs on under the block";
    EXPECT_NE(w.States().RecentlyStandLand.Get(), block);
}

TEST(HeroMovement, RunSpeedIsNeverNegativeAndDrivesTheRun) {
    HeroWorld w;
    w.MakeLand({-5, 0}, 100);
    w.MakeHero({0, 0});
    w.Settle();
    // A negative speed becomes 0 and reaches the velocity at once, before a step is run; running
    // backwards is done with RunReverse instead.
    w.Movement().SetRunSpeed(-5);
    EXPECT_EQ(w.Movement().RunSpeed(), 0);
    EXPECT_EQ(w.Movement().VelocityX(), 0);
    w.Steps(5);
    EXPECT_EQ(w.Movement().VelocityX(), 0);
    w.Movement().SetRunSpeed(20);
    // The animation keeps pace with the run: 20 is twice the normal speed of 10, so it plays at 2.
    EXPECT_FLOAT_EQ(w.Anim().AnimationSpeed(), 2);
    w.Steps(2);
    EXPECT_FLOAT_EQ(w.Movement().VelocityX(), 20);
    // The flag turns the run around without touching the speed, so 20 becomes -20 after the steps,
    // and the facing and the attack angle follow.
    w.Movement().RunReverse = true;
    w.Steps(2);
    EXPECT_FLOAT_EQ(w.Movement().VelocityX(), -20);
    EXPECT_EQ(w.hero->transform().LocalScale().x, -1) << "faces the way it runs";
    EXPECT_FLOAT_EQ(w.hero->AttackAngle(), 180);
}
