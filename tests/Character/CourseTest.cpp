// The hero over a long generated course: it gets through, and a steady run allocates nothing.
#include <gtest/gtest.h>

#include "tests/Character/HeroFixture.h"
#include "tests/Support/AllocationCounter.h"

using namespace HeroTest;
using Character::CharacterAnimation;

namespace {
// Jumps now and then and dives on the ground, the way a player keeps the hero going.
void Play(HeroWorld& w, int frame) {
    if (frame % 70 == 0) w.Input().CommandJump();
    if (frame % 70 == 20) w.Input().CommandJump();
    if (frame % 90 == 45) w.Input().CommandDive();
}
}  // namespace

TEST(HeroCourse, RunsThroughSlopesBoardsRopesAndGates) {
    for (unsigned seed : {7u, 11u, 23u}) {
        HeroWorld w;
        float end = BuildCourse(w, seed, 120);
        w.MakeHero({0, 0.5f});
        w.MakeCamera();
        for (int frame = 0; frame < 1500; ++frame) {
            Play(w, frame);
            w.Steps(1);
        }
        EXPECT_TRUE(w.hero->IsAlive()) << seed;
        EXPECT_GT(w.HeroAt().x, 250) << seed;
        EXPECT_LT(w.HeroAt().x, end) << seed;
        EXPECT_GT(w.HeroAt().y, -60) << "never fell through the ground, " << seed;
    }
}

// Running, jumping, diving, landing, ropes pulling the hero up and boards refreshing their colliders
// allocate nothing once the run is under way.
TEST(HeroCourse, ASteadyRunAllocatesNothing) {
    HeroWorld w;
    float end = BuildCourse(w, 7, 120, true);
    w.MakeHero({0, 0.5f});
    Entities::FollowCamera* camera = w.MakeCamera();
    int frame = 0;
    for (; frame < 300; ++frame) {  // warm up: first contacts, lists and buffers grow to size
        Play(w, frame);
        w.Steps(1);
    }
    size_t before = TestSupport::AllocationCount();
    for (; frame < 1500; ++frame) {
        Play(w, frame);
        w.Steps(1);
    }
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);
    EXPECT_TRUE(w.hero->IsAlive());
    EXPECT_GT(w.HeroAt().x, 250) << "ran on through slopes, boards, ropes and gates";
    EXPECT_LT(w.HeroAt().x, end);
    EXPECT_GT(w.HeroAt().y, -60) << "never fell through the ground";
    EXPECT_NEAR(camera->transform().Position().x, w.HeroAt().x + 4, 0.7f);
}
