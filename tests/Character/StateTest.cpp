// What the hero senses about where it is, from real overlap and line-cast queries.
#include <gtest/gtest.h>

#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Engine::Vec2;

// A fresh world for each case, so no overlap or remembered land carries over from the row before.
// The rows pin the reach of the overlap query: 0.4 under the surface still counts and 0.6 does
// not, while past an end 0.005 counts and 0.3 does not.
TEST(HeroStates, StandingOnALandWithinItsSpanAndHalfAUnitBelowItsLine) {
    struct Case {
        const char* name;
        Vec2 hero;
        bool standing;
    };
    // A flat land from x 0 to 10 with its surface at 0, 1 thick.
    for (Case c :
         {Case{"on the surface", {5, 0}, true}, Case{"0.4 below", {5, -0.4f}, true},
          Case{"0.6 below", {5, -0.6f}, false}, Case{"just past the right end", {10.005f, 0}, true},
          Case{"0.3 past the right end", {10.3f, 0}, false},
          Case{"just before the left end", {-0.005f, 0}, true}, Case{"in the air", {5, 0.5f}, false}}) {
        HeroWorld w;
        Entities::Land* land = w.MakeLand({0, 0}, 10);
        w.MakeHero({0, 30});
        // The hero is created high up and then moved without running a step, so the checks below
        // depend on the query seeing a position written straight to the transform.
        w.hero->transform().SetPosition({c.hero.x, c.hero.y, 0});
        EXPECT_EQ(w.States().StandingLand() == land, c.standing) << c.name;
        EXPECT_EQ(w.States().IsStandingOnLand(), c.standing) << c.name;
        EXPECT_FALSE(w.States().TouchingFloatingBoard()) << c.name;
        EXPECT_FALSE(w.States().IsStandingOnRope()) << c.name;
    }
}

// Standing needs the hero close to the line: with the rope at 5, a height of 4.8 counts, 4.6 is
// too low and 5.2 is already too high. The rope area is far taller, reaching down to -20 but not
// up to 40.
TEST(HeroStates, RopesAboveOrBelowAndOnTheLine) {
    struct Case {
        const char* name;
        float heroY;
        bool onRope, inRopeArea;
    };
    // A rope at height 5 from x 0 to 10.
    for (Case c : {Case{"on it", 5, true, true}, Case{"0.2 below", 4.8f, true, true},
                   Case{"0.4 below", 4.6f, false, true}, Case{"0.2 above", 5.2f, false, true},
                   Case{"far below", -20, false, true}, Case{"beyond reach", 40, false, false}}) {
        HeroWorld w;
        w.MakeRope({0, 5}, 10);
        w.MakeHero({0, 100});
        w.hero->transform().SetPosition({5, c.heroY, 0});
        w.Steps(1);  // line casts see where the last step left the bodies
        // The step may have moved the hero, so its height is written again before the queries.
        w.hero->transform().SetPosition({5, c.heroY, 0});
        EXPECT_EQ(w.States().IsStandingOnRope(), c.onRope) << c.name;
        EXPECT_EQ(w.States().IsOnRopeArea(), c.inRopeArea) << c.name;
    }
}

TEST(HeroStates, RememberedFactsAndTheBasePoint) {
    HeroWorld w;
    Entities::Land* slope = w.MakeLand({0, 1}, 20, 10);
    Entities::Rope* rope = w.MakeRope({0, 7}, 10);
    w.MakeHero({0, 30});
    w.hero->transform().SetPosition({4, 12, 0});
    Character::CharacterStateController& s = w.States();

    EXPECT_EQ(s.BasePoint(), Vec2(4, 12)) << "nothing remembered: the hero itself";
    // A remembered rope replaces the y of the base point and leaves x with the hero: (4, 12)
    // becomes (4, 7).
    s.RecentlyStandRope = rope;
    EXPECT_EQ(s.BasePoint(), Vec2(4, 7));
    s.RecentlyStandLand = slope;
    EXPECT_NEAR(s.BasePoint().y, slope->GetBreakY(4), 1e-5) << "a land wins over a rope";
    s.ClearRecentlyStand();
    EXPECT_FALSE(s.RecentlyStandLand);
    EXPECT_FALSE(s.RecentlyStandRope);

    // Writes are clamped to 0..2, so -1 is stored as 0 and 5 as 2.
    for (auto [written, stored] : {std::pair{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {5, 2}}) {
        s.SetRemainingJumps(written);
        EXPECT_EQ(s.RemainingJumps(), stored) << written;
    }
}

TEST(HeroStates, RecentQuickDropCountsScaledTime) {
    HeroWorld w;
    w.MakeHero({0, 100});
    w.Steps(20);
    w.Action().QuickDrop();
    EXPECT_TRUE(w.States().RecentlyQuickDropped());
    w.world.clock().timeScale = 0;
    // These frames add up to 0.6 s of unscaled time, far longer than the 11 steps that end the
    // memory below once time runs again.
    for (int i = 0; i < 30; ++i) w.world.Frame(0.02);
    EXPECT_TRUE(w.States().RecentlyQuickDropped()) << "a pause does not use it up";
    w.world.clock().timeScale = 1;
    w.Steps(8);
    EXPECT_TRUE(w.States().RecentlyQuickDropped());
    w.Steps(3);
    EXPECT_FALSE(w.States().RecentlyQuickDropped());
}
