// The hero's run, fall and landing on real physics at the world's fixed step.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Character/CharacterConstants.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Character::CharacterAnimation;
using Character::CharacterConstants;
using Engine::Vec2;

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
    float ground = w.HeroAt().y;
    w.Action().Jump();
    float peak = ground;
    int steps = w.StepUntil([&] {
        peak = std::fmax(peak, w.HeroAt().y);
        return w.Move() == CharacterAnimation::Run;
    });
    printf("steps %d peak %f ground %f vx %f\n", steps, peak - ground, ground, w.Movement().VelocityX());
    EXPECT_NEAR(steps * w.StepLength(), 0.7f, 0.03f);
    EXPECT_NEAR(peak - ground, 10.f / 3, 0.2f);
}
