// The boss framework: placing the boss in the running hero's frame, the simulated jump, the shuffled
// phase cycle, the shared point and path draws, and the data check of phases.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Core/BossAI/BossAIBase.h"
#include "Scripts/Core/BossAI/PhaseCycle.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Features/BehaviourDataCheck.h"
#include "tests/Character/HeroFixture.h"

using namespace Engine;
using BossAI::BossAIBase;

namespace {

// A boss whose one phase does what the test asks of it each frame.
class TestBoss : public BossAIBase {
    // The class stands in for a real boss: each frame runs the test's own callback, which gets the
    // boss itself so that it can call the movement methods.
    RR_TYPE(TestBoss)
public:
    Vec2 areaMin{0, 0}, areaMax{2, 2};
    std::function<void(TestBoss&)> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    // The phase name is written before the area is checked, so a refusal can quote it. The two
    // field names passed on are there for the message as well.
    bool CheckData(std::string& phase, std::string& problem) const override {
        phase = "phase1";
        return CheckArea(areaMin, areaMax, "shootAreaMin", "shootAreaMax", problem);
    }
};
RR_REGISTER(TestBoss, BossAIBase) {}

// A phase that is finished after `length` updates. Reset clears `updates`, so the same phase can
// run again, but keeps `resets` and the log, which the test adds up over several runs.
struct CountingPhase : BossAI::BossPhase {
    int updates = 0, resets = 0, length = 2;
    std::vector<BossAI::BossPhase*>* log = nullptr;
    bool Finished() const override { return updates >= length; }
    void OnUpdate() override {
        ++updates;
        if (log) log->push_back(this);
    }
    void Reset() override {
        ++resets;
        updates = 0;
    }
};

class BossFramework : public ::testing::Test {
protected:
    // The boss is made on an inactive object so that its creation step sees the fields.
    TestBoss* MakeBoss(Vec2 at, Vec2 relative, bool useRelative = true, bool physics = false) {
        GameObject* go = w.world.CreateObject("Boss");
        go->SetActive(false);
        go->transform().SetPosition(Vec3(at.x, at.y, 0));
        go->AddComponent<BoxCollider2D>();
        auto* boss = go->AddComponent<Entities::Boss>();
        boss->useHealthBar = false;
        go->AddComponent<Animator>();
        auto* ai = go->AddComponent<TestBoss>();
        ai->relativePosition = relative;
        ai->useRelativePosition = useRelative;
        ai->simulatePhysics = physics;
        // Callers make the hero first: activating the boss already places it by the hero, before a
        // single step has run.
        go->SetActive(true);
        return ai;
    }
    Vec2 At(const Component* c) const { return c->transform().Position().XY(); }

    HeroTest::HeroWorld w;
};

TEST_F(BossFramework, TheBossKeepsItsOffsetFromTheRunningHero) {
    w.MakeLand({-5, 0}, 200);
    w.MakeHero({10, 0});
    TestBoss* boss = MakeBoss({0, 1}, {3, 2});
    // Across, the offset counts from the hero: 10 + 3 = 13. In height it counts from the boss's
    // own starting y, not the hero's: 1 + 2 = 3.
    EXPECT_NEAR(At(boss).x, 13, 1e-4);
    EXPECT_NEAR(At(boss).y, 3, 1e-4);
    w.Steps(100);
    ASSERT_GT(w.HeroAt().x, 20) << "the hero runs";
    EXPECT_NEAR(At(boss).x - w.HeroAt().x, 3, 1e-4) << "placed after the hero moved, in the same frame";
    EXPECT_NEAR(At(boss).y, 3, 1e-4);
}

TEST_F(BossFramework, ASimulatedJumpFallsBackToTheAnchorHeight) {
    w.MakeLand({-5, 0}, 200);
    w.MakeHero({0, 0});
    TestBoss* boss = MakeBoss({0, 1}, {2, 0}, true, true);
    w.Steps(1);
    // A jump at this speed that lasts 0.7 s peaks at speed * time / 4 = 19.047619 * 0.7 / 4 =
    // 3.33, the 10/3 expected below.
    boss->SetVelocity({0, 19.047619f});
    float top = 0;
    // It stays -1 if the boss never lands, which makes the time below negative and fails that
    // check.
    int landedAt = -1;
    for (int i = 1; i <= 60; ++i) {
        w.Steps(1);
        top = std::max(top, boss->RelativePosition().y);
        // The comparison with 0 is exact on purpose: a landing must set the height to the anchor,
        // not merely come near it.
        if (landedAt < 0 && boss->RelativePosition().y == 0) landedAt = i;
    }
    EXPECT_NEAR(top, 10.f / 3.f, 0.2f);
    EXPECT_NEAR(landedAt * w.StepLength(), 0.7f, 0.05f);
    EXPECT_EQ(boss->Velocity().y, 0) << "rests on its anchor height";
    EXPECT_NEAR(At(boss).y, 1, 1e-5);
}

TEST_F(BossFramework, WithoutRelativePositionTheBossStaysPutUntilAPhaseMovesIt) {
    w.MakeLand({-5, 0}, 200);
    w.MakeHero({4, 0});
    TestBoss* boss = MakeBoss({30, 2}, {1, 1}, false);
    w.Steps(30);
    EXPECT_NEAR(At(boss).x, 30, 1e-5);
    EXPECT_NEAR(At(boss).y, 2, 1e-5);
    boss->SetRelativePosition({5, 1});
    // Kept from the moment of the move. The hero runs on during the ten steps below, so comparing
    // with its later place would hide whether the boss followed.
    const float heroX = w.HeroAt().x;
    EXPECT_NEAR(At(boss).x, heroX + 5, 1e-4);
    // The starting height of 2 is still the anchor: 2 + 1 = 3.
    EXPECT_NEAR(At(boss).y, 3, 1e-4);
    w.Steps(10);
    EXPECT_NEAR(At(boss).x, heroX + 5, 1e-4) << "moved once, not followed";
}

TEST_F(BossFramework, MovingTowardsATargetReachesItExactlyAndSaysSo) {
    w.MakeHero({0, 0});
    TestBoss* boss = MakeBoss({0, 0}, {0, 0});
    int frames = 0;
    // The callback goes on after the arrival, for the rest of the 40 frames. Each later call must
    // report true again, or the count would pass 24.
    boss->onUpdate = [&](TestBoss& b) {
        if (!b.MoveTowards({3, 4}, 10)) ++frames;
    };
    w.Steps(40);
    EXPECT_TRUE(BossAI::SamePoint(boss->RelativePosition(), {3, 4}));
    EXPECT_EQ(frames, 24) << "5 units at 10 a second in frames of 0.02 s: 24 short of it, the 25th on it";
}

TEST(BossPhaseCycle, ShuffledCyclesRunEveryPhaseOnceAndResetEveryDrawButTheFirst) {
    for (uint64_t seed : {1u, 7u, 11u, 12345u}) {
        Random::InitState(seed);
        std::vector<BossAI::BossPhase*> log;
        // Sized once and never grown, because the cycle and the log hold pointers to these
        // elements.
        std::vector<CountingPhase> phases(4);
        for (CountingPhase& p : phases) {
            p.length = 2;
            p.log = &log;
        }
        BossAI::PhaseCycle cycle({&phases[0], &phases[1], &phases[2], &phases[3]});
        EXPECT_EQ(cycle.Current(), nullptr);
        // An update both draws a phase and runs it, so this first one already puts an entry in the
        // log.
        cycle.Update();
        auto* first = static_cast<CountingPhase*>(cycle.Current());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->resets, 0) << "the first phase drawn starts fresh, without a reset";
        for (int i = 1; i < 16; ++i) cycle.Update();
        // Sixteen updates of two-frame phases: eight phases run, two whole cycles of the bag.
        std::vector<BossAI::BossPhase*> runs;
        for (size_t i = 0; i < log.size(); i += 2) {
            EXPECT_EQ(log[i], log[i + 1]) << "a phase runs until it is finished";
            runs.push_back(log[i]);
        }
        ASSERT_EQ(runs.size(), 8u);
        // Each window of four runs is one bag. Four runs that all differ, out of four phases, mean
        // that each ran exactly once. Runs on either side of a bag's end are not compared.
        for (size_t c = 0; c < 8; c += 4)
            for (size_t i = c; i < c + 4; ++i)
                for (size_t j = i + 1; j < c + 4; ++j) EXPECT_NE(runs[i], runs[j]) << "seed " << seed;
        int resets = 0;
        for (const CountingPhase& p : phases) resets += p.resets;
        // The next phase is drawn and reset in the same update that finishes the current one. The
        // sixteenth update ends the eighth run, so the ninth phase is reset but has not run: 7 + 1
        // = 8.
        EXPECT_EQ(resets, 8) << "the seven later runs and the phase drawn for the ninth were reset";
    }
}

TEST(BossDraws, PointsAfterTheFirstLieOneToFourUnitsFromTheLast) {
    Random::InitState(3);
    // The area is 8 by 4, so its corners lie almost 9 apart and the upper limit of 4 really
    // restricts the draws.
    const Vec2 min{-2, 0}, max{6, 4};
    Vec2 last{};
    for (int i = 0; i < 500; ++i) {
        const Vec2 p = BossAIBase::NextPointInArea(min, max, last);
        ASSERT_TRUE(p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y);
        // The first draw has no real point before it, only the zero passed in, so its distance is
        // not checked.
        if (i > 0) {
            const float d = (p - last).Magnitude();
            ASSERT_GE(d, 1);
            ASSERT_LE(d, 4);
        }
        last = p;
    }
}

TEST(BossDraws, VerticalRunsTurnBackAtTheAreaBounds) {
    struct Case {
        float startY;
        int count, sign;
        std::vector<float> heights;
    };
    const Case cases[] = {
        {2, 3, +1, {2, 3, 4}},                    // the turn at the top would only come after the last point
        {3.5f, 3, +1, {3.5f, 2.5f, 1.5f}},        // 3.5 + 1 is above 4: the first step already goes down
        {0.5f, 4, -1, {0.5f, 1.5f, 2.5f, 3.5f}},  // near the bottom going down: turns up at once
        {1, 5, +1, {1, 2, 3, 4, 3}},
        {0, 3, -1, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        // Steps of 1 between the heights 0 and 4. A point on a bound is allowed and only a step
        // past it turns the run: from 1 it goes 2, 3, 4, and as 4 + 1 would leave the range, the
        // fifth point is 3.
        Utils::Path path = BossAIBase::VerticalRun({7, c.startY}, c.count, 1, 0, 4, c.sign);
        ASSERT_EQ(path.points.size(), c.heights.size()) << c.startY;
        for (size_t i = 0; i < c.heights.size(); ++i) {
            EXPECT_FLOAT_EQ(path.points[i].y, c.heights[i]) << "start " << c.startY << ", point " << i;
            EXPECT_FLOAT_EQ(path.points[i].x, 7);
        }
    }
}

TEST_F(BossFramework, APhaseAreaTooSmallForAFittingDrawIsADataFault) {
    struct Case {
        Vec2 min, max;
        bool ok;
    };
    // A draw must lie at least 1 from the last point. The worst last point is the centre, from
    // which the farthest corner is half the diagonal away, so the diagonal must be 2 or more: 1.4
    // by 1.4 gives 1.98 and fails, 1.42 by 1.42 gives 2.01 and passes. An area whose minimum
    // exceeds its maximum is refused whatever its size.
    const Case cases[] = {{{0, 0}, {2, 0}, true},
                          {{0, 0}, {1.4f, 1.4f}, false},
                          {{0, 0}, {1.42f, 1.42f}, true},
                          {{3, 0}, {1, 4}, false},
                          {{0, 0}, {0, 0}, false}};
    w.MakeHero({0, 0});
    TestBoss* boss = MakeBoss({0, 0}, {0, 0});
    boss->GetBoss()->name = "测试君";
    for (const Case& c : cases) {
        boss->areaMin = c.min;
        boss->areaMax = c.max;
        std::string problem;
        EXPECT_EQ(Features::BehaviourDataCheck::Check(*boss->gameObject(), problem), c.ok)
            << c.min.x << "," << c.min.y << " .. " << c.max.x << "," << c.max.y;
        if (!c.ok) {
            EXPECT_NE(problem.find("component TestBoss"), std::string::npos) << problem;
            EXPECT_NE(problem.find("测试君"), std::string::npos) << problem;
            EXPECT_NE(problem.find("phase \"phase1\""), std::string::npos) << problem;
            EXPECT_NE(problem.find("shootAreaMin"), std::string::npos) << problem;
        }
    }
}

}  // namespace
