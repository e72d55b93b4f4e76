// The geometry lands answer: slope, end points and surface heights, read from the transform each time.
#include <gtest/gtest.h>

#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Engine::Vec2;

TEST(LandGeometry, SlopeEndsAndSurfaceHeights) {
    struct Case {
        float rotation;
        float inclination;
        float right, rightY;  // for a land of length 10 whose left end is at (2, 1)
        Vec2 slopeSpeed;
        float breakYAt12;  // beyond the right end the line goes on
    };
    // Cosine, sine and tangent of 10 degrees.
    const float c10 = 0.98480775f, s10 = 0.17364818f, t10 = 0.17632698f;
    // The rotations 350 and 370 check that the inclination is folded to a signed angle, -10 and
    // 10. For 10 degrees the right end is at (2 + 9.848, 1 + 1.736) = (11.848, 2.736), and the
    // line carried on to x = 12 is at 1 + 10 * 0.1763 = 2.763.
    for (Case c :
         {Case{0, 0, 12, 1, {1, 0}, 1}, Case{10, 10, 2 + 10 * c10, 1 + 10 * s10, {c10, s10}, 1 + 10 * t10},
          Case{350, -10, 2 + 10 * c10, 1 - 10 * s10, {c10, -s10}, 1 - 10 * t10},
          Case{-10, -10, 2 + 10 * c10, 1 - 10 * s10, {c10, -s10}, 1 - 10 * t10},
          Case{370, 10, 2 + 10 * c10, 1 + 10 * s10, {c10, s10}, 1 + 10 * t10},
          Case{45, 45, 2 + 10 * 0.70710678f, 1 + 10 * 0.70710678f, {0.70710678f, 0.70710678f}, 11}}) {
        HeroWorld w;
        Entities::Land* land = w.MakeLand({2, 1}, 10, c.rotation);
        EXPECT_NEAR(land->Inclination(), c.inclination, 1e-4) << c.rotation;
        EXPECT_FLOAT_EQ(land->Length(), 10) << c.rotation;
        EXPECT_FLOAT_EQ(land->Left(), 2);
        EXPECT_FLOAT_EQ(land->LeftY(), 1);
        EXPECT_NEAR(land->Right(), c.right, 1e-4) << c.rotation;
        EXPECT_NEAR(land->RightY(), c.rightY, 1e-4) << c.rotation;
        // On a falling land the left end is the top: at -10 degrees the right end lies at -0.736,
        // so the top is 1 and the bottom -0.736.
        EXPECT_NEAR(land->Top(), std::fmax(1.f, c.rightY), 1e-4);
        EXPECT_NEAR(land->Bottom(), std::fmin(1.f, c.rightY), 1e-4);
        EXPECT_NEAR(land->SlopeSpeed().x, c.slopeSpeed.x, 1e-4) << c.rotation;
        EXPECT_NEAR(land->SlopeSpeed().y, c.slopeSpeed.y, 1e-4) << c.rotation;
        EXPECT_GE(land->SlopeRatio().y, 0) << "the ratio is never negative";
        EXPECT_NEAR(land->GetBreakY(2), 1, 1e-5) << c.rotation;
        EXPECT_NEAR(land->GetBreakY(12), c.breakYAt12, 1e-4) << c.rotation;
        EXPECT_NEAR(land->GetBreakPoint(7).y, land->GetBreakY(7), 1e-6);
    }
}

TEST(LandGeometry, FollowsAMovingLand) {
    HeroWorld w;
    Entities::Land* land = w.MakeLand({0, 0}, 4);
    // The land is moved after it was made, so an end or height kept from its creation would fail
    // here. The height asked for at x = -100 lies far beyond the left end, where a flat line is
    // still at 3.
    land->transform().SetPosition({10, 3, 0});
    EXPECT_FLOAT_EQ(land->Right(), 14);
    EXPECT_FLOAT_EQ(land->GetBreakY(-100), 3);
    land->transform().SetRotation(30);
    // The left end stays at height 3 and the right one rises by 4 * sin 30 = 2.
    EXPECT_NEAR(land->RightY(), 5, 1e-4);
    // The tangent comes back without its sign: -45 degrees gives 1, not -1.
    EXPECT_NEAR(Entities::Land::CalculateSlopeTan(-45), 1, 1e-5);
    EXPECT_NEAR(Entities::Land::CalculateSlopeVector(-60).x, 0.5f, 1e-5);
}
