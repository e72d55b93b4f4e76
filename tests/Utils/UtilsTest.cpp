// The shared helpers: stepping towards targets, paths, point equality, the shuffled bag and singletons.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Utils/MoveUtil.h"
#include "Scripts/Utils/Path.h"
#include "Scripts/Utils/PseudoRandomGenerator.h"
#include "Scripts/Utils/SingleBehaviour.h"

using Engine::Vec2;
using Utils::MoveUtil;
using Utils::PseudoRandomGenerator;

TEST(MoveUtil, NeverOvershoots) {
    struct Case {
        float current, target, step, expected;
    };
    // The last case shows that a negative step moves away from the target: from 0 towards 1 by
    // -0.5 gives -0.5. The third shows the clamp: 9 + 3 would be 12, but the result is 10.
    for (const Case& c : {Case{0, 10, 3, 3}, Case{0, -10, 3, -3}, Case{9, 10, 3, 10}, Case{10, 10, 0, 10},
                          Case{0, 1, -0.5f, -0.5f}}) {
        EXPECT_FLOAT_EQ(MoveUtil::MoveTowards(c.current, c.target, c.step), c.expected);
    }
    // The distance is 5 (a 3-4-5 triangle), so a step of 2.5 covers half of it and gives (1.5, 2).
    // The step of 5 below lands exactly on the target.
    Vec2 v = MoveUtil::MoveTowards(Vec2{0, 0}, Vec2{3, 4}, 2.5f);
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, 2.f);
    EXPECT_TRUE(MoveUtil::MoveTowards(Vec2{0, 0}, Vec2{3, 4}, 5) == (Vec2{3, 4}));
    // Closer than the smallest distance with a direction (and farther than the step): stays put.
    Vec2 here{1, 1};
    Vec2 r = MoveUtil::MoveTowards(here, Vec2{1.000005f, 1}, 0.000001f);
    // Compares the coordinate exactly, because Vec2's own == has a tolerance and would accept a
    // small move as no move.
    EXPECT_EQ(r.x, here.x);
}

// The tolerance lies between 0.000009, still equal, and 0.00002, already different. Equality of
// this kind is not transitive: a chain of equal neighbours can link two points that differ.
TEST(Vec2, PointsCloserThanTheEpsilonAreEqual) {
    EXPECT_TRUE((Vec2{1, 1}) == (Vec2{1.000005f, 1}));
    EXPECT_FALSE((Vec2{1, 1}) == (Vec2{1.00002f, 1}));
    EXPECT_TRUE(Vec2{} == (Vec2{0.000009f, 0}));
}

TEST(Path, WalksItsPointsAndListsThem) {
    Utils::Path p({{0, 0}, {1.5f, 2}});
    EXPECT_FALSE(p.ReachedEnd());
    EXPECT_TRUE(p.CurrentPoint() == (Vec2{0, 0}));
    p.NextPoint();
    EXPECT_TRUE(p.CurrentPoint() == (Vec2{1.5f, 2}));
    // The end is reached by stepping past the last point, not by arriving at it, so a path of two
    // points takes two calls.
    p.NextPoint();
    EXPECT_TRUE(p.ReachedEnd());
    EXPECT_TRUE(p.CurrentPoint() == (Vec2{1.5f, 2})) << "past the end it stays at the last point";
    EXPECT_EQ(p.ToString(), "(0.00, 0.00)\n(1.50, 2.00)\n");
    // An empty path has no last point to stay at and answers with the origin.
    EXPECT_TRUE(Utils::Path().CurrentPoint() == (Vec2{0, 0}));
}

TEST(PseudoRandomGenerator, EachEntryOncePerCycle) {
    Engine::World w;
    w.random().Seed(42);
    PseudoRandomGenerator<char> g({'a', 'b', 'c'});
    for (int cycle = 0; cycle < 20; ++cycle) {
        std::string drawn;
        for (int i = 0; i < 3; ++i) drawn += g.Get();
        // The order within a cycle is random, so the draws are sorted before comparing. A repeat
        // within a cycle would show up as, say, "aab".
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, "abc");
    }
    // Repeated entries are separate entries.
    PseudoRandomGenerator<std::string> twice({"x", "x", "y"});
    std::map<std::string, int> n;
    for (int i = 0; i < 3; ++i) ++n[twice.Get()];
    EXPECT_EQ(n["x"], 2);
    EXPECT_EQ(n["y"], 1);
}

TEST(PseudoRandomGenerator, SkipKeepsTheTargetAwayFromEarlyDraws) {
    Engine::World w;
    for (uint64_t seed = 0; seed < 50; ++seed) {
        w.random().Seed(seed);
        PseudoRandomGenerator<int> g({1, 2, 3});
        // Asks that 2 not come up in the first two draws. Going through 50 seeds covers bags in
        // which it would otherwise have come early.
        g.SkipIfGetTooEarly(2, 2);
        EXPECT_NE(g.Get(), 2);
        EXPECT_NE(g.Get(), 2);
    }
    // The only entry: thrown away three times (each followed by a refill), returned on the fourth draw.
    PseudoRandomGenerator<int> one({5});
    one.SkipIfGetTooEarly(5, 3);
    EXPECT_EQ(one.Get(), 5);
    EXPECT_EQ(one.Get(), 5);
}

TEST(PseudoRandomGenerator, AddGrowsTheSetAndTheCurrentBag) {
    Engine::World w;
    w.random().Seed(3);
    PseudoRandomGenerator<char> g({'a', 'b', 'c'});
    // One draw leaves two of the three entries in the bag. Adding 'd' makes three, so the three
    // draws below must empty the bag and meet 'd' wherever it was put.
    g.Get();
    EXPECT_EQ(g.Count(), 3);
    g.Add('d');
    EXPECT_EQ(g.Count(), 4);
    std::string rest;
    for (int i = 0; i < 3; ++i) rest += g.Get();
    EXPECT_NE(rest.find('d'), std::string::npos) << "the new entry is drawn in the current cycle";
}

TEST(RandomSource, RangesAndDeterminism) {
    // Two sources with the same seed stay equal only while they receive the same calls in the same
    // order.
    Engine::RandomSource a(7), b(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 3);
        float f = a.Range(2.f, 4.f);
        // The result is dropped on purpose: the call keeps `b` in step with `a`, otherwise the
        // integers of the next pass would differ.
        b.Range(2.f, 4.f);
        ASSERT_GE(f, 2.f);
        // The float range may return its upper end, while the integer range above excludes it.
        ASSERT_LE(f, 4.f);
        // The flags show that both ends of 0 to 2 really occur; the bounds alone would also hold
        // for a source stuck at 1.
        sawLow |= x == 0;
        sawHigh |= x == 2;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its start";
}

namespace {
class Solo : public Utils::SingleBehaviour<Solo> {
    RR_TYPE(Solo)
};
RR_REGISTER(Solo, Engine::Behaviour) {}
}  // namespace

TEST(SingleBehaviour, FindsInactiveInstancesAndForgetsDestroyedOnes) {
    Engine::World w;
    EXPECT_EQ(Solo::Instance(), nullptr);
    Engine::GameObject* g = w.CreateObject("Solo");
    // Deactivated before the component is added, so the instance has had no chance to store itself
    // and must be found by searching.
    g->SetActive(false);
    Solo* hidden = g->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), hidden) << "inactive objects are searched";
    w.Destroy(g);
    // Destruction is only checked after a frame has run; its length of 0 lets no game time pass.
    w.Frame(0);
    EXPECT_EQ(Solo::Instance(), nullptr);
    Solo* live = w.CreateObject("Live")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), live) << "an enabled instance stores itself";
}
