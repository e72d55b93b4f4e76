// The hero's moves as the input module and stage elements ask for them: jumps, dives, drops, rope swings.
#include <gtest/gtest.h>

#include "Scripts/Character/CharacterConstants.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Character::CharacterAnimation;
using Character::CharacterConstants;

namespace {
// A hero running on a long flat land at height 0.
struct OnGround : ::testing::Test {
    // The hero has to be standing before a test begins, since the jump counts and the dives depend
    // on the ground under it.
    void SetUp() override {
        w.MakeLand({-5, 0}, 300);
        w.MakeHero({0, 0});
        w.Settle();
        ASSERT_TRUE(w.States().IsStandingOnLand());
    }
    HeroWorld w;
};
}  // namespace

// Follows the count from 2 on the ground to 1 after the jump and 0 after the extra jump. A further
// press changes neither move nor speed, and landing gives both jumps back.
TEST_F(OnGround, ExtraJumpsUseUpTheJumpsUntilLanding) {
    Character::CharacterInputController& input = w.Input();
    input.CommandJump();
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
    EXPECT_FLOAT_EQ(w.Movement().VelocityY(), CharacterConstants::JumpSpeed);
    EXPECT_EQ(w.States().RemainingJumps(), 1);
    w.Steps(10);  // well past the top speed of an extra jump
    input.CommandJump();
    EXPECT_EQ(w.Move(), CharacterAnimation::Flip);
    EXPECT_FLOAT_EQ(w.Movement().VelocityY(), CharacterConstants::MultiJumpSpeed);
    EXPECT_EQ(w.States().RemainingJumps(), 0);
    w.Steps(5);
    // Read right before the press with no step in between, so gravity cannot account for a
    // difference.
    float vy = w.Movement().VelocityY();
    input.CommandJump();  // none left
    EXPECT_EQ(w.Move(), CharacterAnimation::Flip);
    EXPECT_FLOAT_EQ(w.Movement().VelocityY(), vy);
    EXPECT_TRUE(w.States().NotFlipDownOnDropToRope);
    // Running again is the sign of having landed, which is when the count is refilled.
    ASSERT_GT(w.StepUntil([&] { return w.Move() == CharacterAnimation::Run; }), 0);
    EXPECT_EQ(w.States().RemainingJumps(), 2);
}

TEST_F(OnGround, ExtraJumpWhileRisingFasterKeepsTheSpeed) {
    // No step runs between the two calls, so the hero still rises at the full JumpSpeed. The extra
    // jump must not pull that down to its own lower speed, though it does use up a jump.
    w.Action().Jump();
    w.Action().MultiJump();
    EXPECT_FLOAT_EQ(w.Movement().VelocityY(), CharacterConstants::JumpSpeed);
    EXPECT_EQ(w.Move(), CharacterAnimation::Flip);
    EXPECT_EQ(w.States().RemainingJumps(), 0);
    w.Action().Jump();  // with no jump left still jumps, the count stays at 0
    EXPECT_FLOAT_EQ(w.Movement().VelocityY(), CharacterConstants::JumpSpeed);
    EXPECT_EQ(w.States().RemainingJumps(), 0);
}

TEST_F(OnGround, QuickDropFallsAtOnceAndASecondPressIsIgnored) {
    w.Action().Jump();
    w.Steps(8);
    w.Steps(1);
    w.Action().QuickDrop();
    EXPECT_EQ(w.Move(), CharacterAnimation::Drop);
    EXPECT_FLOAT_EQ(w.Movement().VelocityY(), -CharacterConstants::MaxDropSpeed);
    EXPECT_EQ(w.States().RemainingJumps(), 0);
    // The time of the first drop is kept. The step before the second press moves the clock on, so
    // a press that was not ignored would leave a different time.
    float at = w.States().LastQuickDropTime;
    EXPECT_FLOAT_EQ(at, Engine::Time::GameTime());
    EXPECT_TRUE(w.States().RecentlyQuickDropped());
    w.Steps(1);
    w.Action().QuickDrop();
    EXPECT_FLOAT_EQ(w.States().LastQuickDropTime, at) << "already falling at full speed";
    // Eleven steps have now passed since the drop, enough to leave the 0.2 s in which it counts as
    // recent.
    w.Steps(10);
    EXPECT_FALSE(w.States().RecentlyQuickDropped()) << "0.2 s later";
}

TEST_F(OnGround, DiveNeedsALandAndBoostsOnlyOffUpSlopes) {
    struct Case {
        const char* name;
        float angle;
        bool remembered;
        CharacterAnimation move;
        float diveTime;
    };
    // Flat and falling ground give 0.5 s of dive time. The up-slope still plays the dive but
    // leaves the time at 0, and without a remembered land nothing happens, so the move stays Jump.
    for (Case c : {Case{"flat", 0, true, CharacterAnimation::Dive, 0.5f},
                   Case{"down-slope", -10, true, CharacterAnimation::Dive, 0.5f},
                   Case{"up-slope", 10, true, CharacterAnimation::Dive, 0},
                   Case{"no land", 0, false, CharacterAnimation::Jump, 0}}) {
        // The land lies far from the hero and serves only for its angle; it is handed over through
        // RecentlyStandLand without being touched.
        Entities::Land* land = w.MakeLand({100, 50}, 10, c.angle);
        // Move and dive time are reset for each row, or the dive of the row before would still be
        // there to be read.
        w.Anim().SetAnimation(CharacterAnimation::Jump);
        w.Movement().RemainingDiveTime = 0;
        w.States().RecentlyStandLand = c.remembered ? land : nullptr;
        w.Action().Dive();
        EXPECT_EQ(w.Move(), c.move) << c.name;
        EXPECT_FLOAT_EQ(w.Movement().RemainingDiveTime, c.diveTime) << c.name;
    }
}

TEST_F(OnGround, AirborneDiveQuickDropsThenDivesOnLanding) {
    w.Input().CommandJump();
    w.Steps(10);
    w.Input().CommandDive();
    EXPECT_EQ(w.Move(), CharacterAnimation::Drop);
    EXPECT_FALSE(w.States().NotFlipDownOnDropToRope);
    w.Steps(1);
    // In the air this press starts no dive. It is remembered, and the landing turns it into one
    // and clears the flag.
    w.Input().CommandDive();  // within 0.2 s of the drop
    EXPECT_TRUE(w.States().WillDiveOnDropToLand);
    ASSERT_GT(w.StepUntil([&] { return w.States().IsStandingOnLand() && w.Movement().VelocityY() == 0; }), 0);
    EXPECT_EQ(w.Move(), CharacterAnimation::Dive);
    EXPECT_FALSE(w.States().WillDiveOnDropToLand);
    // Checked against 0.4 and not the full 0.5 s, since part of the dive may have run by the time
    // the landing is seen.
    EXPECT_GT(w.Movement().RemainingDiveTime, 0.4f);
    float dive = w.Movement().RemainingDiveTime;
    w.Input().CommandDive();  // while diving: nothing
    EXPECT_FLOAT_EQ(w.Movement().RemainingDiveTime, dive);
}

TEST_F(OnGround, JumpAfterRunningOffAnEdgeIsAFullJump) {
    // A world of its own, because the fixture's land has no edge within reach. This one runs from
    // x = -5 to 1 and the hero starts at 0, so it soon runs off.
    HeroWorld e;
    e.MakeLand({-5, 0}, 6);
    e.MakeHero({0, 0});
    e.Settle();
    ASSERT_GT(e.StepUntil([&] { return !e.States().IsStandingOnLand(); }), 0);
    e.Steps(2);
    // Leaving the edge costs no jump. The first press in the air is therefore a full Jump that
    // takes the count to 1, and only the second is a Flip.
    EXPECT_EQ(e.States().RemainingJumps(), 2);
    e.Input().CommandJump();
    EXPECT_EQ(e.Move(), CharacterAnimation::Jump);
    EXPECT_FLOAT_EQ(e.Movement().VelocityY(), CharacterConstants::JumpSpeed);
    EXPECT_EQ(e.States().RemainingJumps(), 1);
    e.Steps(1);
    e.Input().CommandJump();
    EXPECT_EQ(e.Move(), CharacterAnimation::Flip);
    EXPECT_EQ(e.States().RemainingJumps(), 0);
}
