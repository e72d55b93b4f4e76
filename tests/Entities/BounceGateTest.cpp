// Bounce gates launch the hero: the velocity is held for the lock time, then the hero falls with its
// horizontal speed eased back to the launch's.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Character::CharacterAnimation;

namespace {
// SetUp runs the stage up to the step in which the hero enters the bounce, so each test starts
// with the launch just made and the whole lock ahead of it. The ASSERT at its end is fatal: if the
// bounce does not come, gtest skips the test body.
struct Gate : ::testing::Test {
    void SetUp() override {
        ground = w.MakeLand({-5, 0}, 300);
        focus = w.MakeLand({40, 6}, 20);
        gate = w.MakeGate({5, 1}, 45);
        gate->focusLand = focus;
        spark = w.world.CreateObject("Spark");
        spark->SetActive(false);  // a template kept in the scene
        gate->triggerEffect = spark;
        w.MakeHero({0, 0});
        w.Settle(2);
        ASSERT_GT(w.StepUntil([&] { return w.Move() == CharacterAnimation::Bounce; }), 0);
    }
    int Sparks() const {
        int n = 0;
        // The template is itself a root and shares its name with the copies, so it is told apart
        // by pointer.
        for (Engine::GameObject* g : w.world.Roots()) n += g->Name() == "Spark" && g != spark;
        return n;
    }
    HeroWorld w;
    Entities::Land* ground = nullptr;
    Entities::Land* focus = nullptr;
    Entities::BounceGate* gate = nullptr;
    Engine::GameObject* spark = nullptr;
};
// A speed of 20 split by a gate turned 45 degrees: 20 * cos 45 = 14.142 on both axes.
const float Launch = 20 * 0.70710678f;
}  // namespace

TEST_F(Gate, HoldsTheLaunchVelocityForTheLockTime) {
    EXPECT_NEAR(w.HeroAt().x, 5, 1e-4) << "moved to the gate's centre";
    EXPECT_NEAR(w.HeroAt().y, 0.5f, 1e-4) << "half a unit below it";
    EXPECT_EQ(w.States().RecentlyStandLand.Get(), focus);
    EXPECT_FALSE(w.States().RecentlyStandRope);
    EXPECT_EQ(Sparks(), 1);
    EXPECT_FALSE(w.Input().Controllable());
    w.Input().CommandJump();
    EXPECT_EQ(w.Move(), CharacterAnimation::Bounce) << "no command during the lock";
    // The lock spans 25 steps. The first 24 must hold the launch on both axes; the 25th, stepped
    // after the loop, brings the lock to zero, and gravity first shows in the step after that.
    for (int i = 0; i < 24; ++i) {
        w.Steps(1);
        ASSERT_NEAR(w.Movement().VelocityX(), Launch, 1e-4) << i;
        ASSERT_NEAR(w.Movement().VelocityY(), Launch, 1e-4) << i;
    }
    w.Steps(1);
    EXPECT_FLOAT_EQ(w.Movement().VelocityLockTime, 0);
    EXPECT_TRUE(w.Input().Controllable());
    w.Steps(1);
    // One step of gravity takes 54.42 * 0.02 = 1.088 off 14.142, leaving about 13.054.
    EXPECT_NEAR(w.Movement().VelocityY(), Launch - 54.421768f * 0.02f, 1e-3) << "falls once unlocked";
    EXPECT_NEAR(w.Movement().VelocityX(), Launch, 1e-4);
    EXPECT_FLOAT_EQ(w.Movement().VelocityXBeforeBounce, 0) << "nothing to ease: the easing ends at once";
}

TEST_F(Gate, EasesTheHorizontalSpeedBackToTheLaunch) {
    w.Steps(10);
    w.Movement().SetVelocityX(2);  // as a contact during the flight might
    w.Steps(15);                   // the lock's 25 steps
    EXPECT_FLOAT_EQ(w.Movement().VelocityX(), 2) << "nothing changes it during the lock";
    // Then back by 60 units per second per second: 1.2 per step.
    for (int i = 1; i <= 3; ++i) {
        w.Steps(1);
        EXPECT_NEAR(w.Movement().VelocityX(), 2 + 1.2f * i, 1e-3);
    }
    // The three steps above reached 5.6. The 8.54 still missing takes 8 steps, the last one cut
    // short at the launch speed, so a limit of 20 is enough.
    ASSERT_GT(w.StepUntil([&] { return w.Movement().VelocityXBeforeBounce == 0; }, 20), 0);
    EXPECT_FLOAT_EQ(w.Movement().VelocityX(), Launch);
    ASSERT_GT(w.StepUntil([&] { return w.States().RecentlyStandLand.Get() == ground; }), 0) << "lands";
    EXPECT_EQ(w.Move(), CharacterAnimation::Run);
    EXPECT_FLOAT_EQ(w.Movement().VelocityX(), 10);
}
