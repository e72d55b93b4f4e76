// GhostHead: which phase runs at which health, the casts per visit, the pot, the charged attack at half
// health, the timed, grouped and counted patterns of the shuffled part, the escape, and the data check.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/BossAI/GhostHead.h"
#include "Scripts/Features/BehaviourDataCheck.h"
#include "tests/BossAI/BossFixture.h"

using namespace Engine;
using BossAI::GhostHead;

namespace {

// The ghost head from its shipped template, with its skills swapped for logs: `burst` records the
// charged attack and `shot` the casts of the other phases, so a test can tell them apart by the
// log alone.
class GhostHeadTest : public BossTest::BossWorld {
protected:
    void SetUp() override {
        ghost = MakeBoss<GhostHead>("Bosses/GhostHead");
        ASSERT_NE(ghost, nullptr);
        boss = ghost->GetBoss();
        // The loop goes over the addresses of the skill fields, so the assignment replaces the
        // phases' own pointers. The logs belong to the fixture, and the phases only point at them.
        for (Skills::SkillBase** s : {&ghost->phase1.skill, &ghost->phase2A.skill, &ghost->phase2B1.skill,
                                      &ghost->phase2B2.skill, &ghost->phase2C.skill})
            *s = &shot;
        ghost->phase1Extra.skill = &burst;
    }
    // Ends the entrance at once by making the boss's present place its goal and its stay zero.
    // Health has no effect on the choice of phase until phase0 is finished.
    void SkipEntrance() {
        ghost->phase0.firstStayPoint = ghost->RelativePosition();
        ghost->phase0.stayTime = 0;
        Frames(2);
        ASSERT_TRUE(ghost->phase0.Finished());
    }
    // This hides the base's two-argument Drive, so the call has to name BossWorld.
    void Drive(BossAI::BossPhase& phase) { BossWorld::Drive(*ghost, phase); }
    bool PotShown() const { return ghost->pot->enabled(); }

    GhostHead* ghost = nullptr;
    Entities::Boss* boss = nullptr;
};

TEST_F(GhostHeadTest, AboveHalfItCastsFromPointsAtHalfItChargesOnceBelowItMixesPatterns) {
    EXPECT_EQ(ghost->ChoosePhase(), &ghost->phase0);
    SkipEntrance();
    boss->maxHealth = 100;
    struct Case {
        float health;
        bool chargeUp;
        const BossAI::BossPhase* phase;
    };
    // Exactly half already counts as half: 50.01 of 100 still casts from points, 50 charges. With
    // charging off, the same 50 goes to the shuffled part, which has no current phase until a
    // frame has run.
    const Case cases[] = {
        {100, true, &ghost->phase1},     {50.01f, true, &ghost->phase1}, {50, true, &ghost->phase1Extra},
        {10, true, &ghost->phase1Extra}, {50, false, nullptr},  // the shuffled part, before its first draw
    };
    for (const Case& c : cases) {
        boss->SetHealth(c.health);
        ghost->chargeUpOnHalfHealth = c.chargeUp;
        EXPECT_EQ(ghost->ChoosePhase(), c.phase) << c.health << (c.chargeUp ? " charging" : "");
    }
    // The last case left health at 50 with charging off, so this frame makes the shuffled part
    // draw. Any of its four phases will do.
    Frames(1);
    const BossAI::BossPhase* drawn = ghost->ChoosePhase();
    EXPECT_TRUE(drawn == &ghost->phase2A || drawn == &ghost->phase2B1 || drawn == &ghost->phase2B2 ||
                drawn == &ghost->phase2C);
    boss->SetHealth(0);
    EXPECT_EQ(ghost->ChoosePhase(), nullptr) << "dead";
}

TEST_F(GhostHeadTest, TheMoreHealthLostTheMoreCastsAVisit) {
    boss->maxHealth = 1000;
    struct Case {
        float health;
        std::set<int> counts;
    };
    const Case cases[] = {{1000, {1}}, {950, {1}}, {900, {1}}, {800, {2}}, {650, {2, 3}}, {600, {3, 4}}};
    for (const Case& c : cases) {
        boss->SetHealth(c.health);
        std::set<int> seen;
        // The sets must match exactly: at 650 of 1000 both 2 and 3 have to come up and nothing
        // else. Hence the many draws, as a few could miss one of the two.
        for (int i = 0; i < 200; ++i) seen.insert(ghost->phase1.CastCount());
        EXPECT_EQ(seen, c.counts) << c.health;
    }
}

TEST_F(GhostHeadTest, ThePotShowsExactlyWhileHealthIsAboveHalf) {
    SkipEntrance();
    EXPECT_TRUE(PotShown());
    boss->SetHealth(boss->maxHealth * 0.5f);
    // The pot follows health in the boss's own update, so a frame must pass after each change.
    Frames(1);
    EXPECT_FALSE(PotShown()) << "gone the frame health reaches half";
    boss->SetHealth(boss->maxHealth * 0.6f);
    Frames(1);
    EXPECT_TRUE(PotShown()) << "back when it heals above half";
}

TEST_F(GhostHeadTest, ASeriesThatBringsItToHalfLeavesTheMouthOpenForTheChargedAttack) {
    SkipEntrance();
    // One point above half, so that the first cast, which costs 1, lands exactly on half in the
    // middle of a series.
    boss->SetHealth(boss->maxHealth * 0.5f + 1);
    // Each cast of the series costs the boss 1: the first one brings it to half.
    shot.onCast = [](Entities::Creature& c) { c.SetHealth(c.Health() - 1); };
    ASSERT_GT(w.StepUntil([&] { return !shot.times.empty(); }, 1500), 0);
    EXPECT_EQ(ghost->ChoosePhase(), &ghost->phase1Extra);
    // Two seconds, to give the series time to end and a closing mouth time to show.
    Frames(100);
    EXPECT_FALSE(InState(*ghost, "MouthClose", 1)) << "the series ends without closing the mouth";
    EXPECT_TRUE(InState(*ghost, "MouthOpen", 1));
}

TEST_F(GhostHeadTest, TheChargedAttackCastsOnceAndTheBossesDeathEndsIt) {
    for (bool dies : {false, true}) {
        SCOPED_TRACE(dies ? "killed during the charge" : "to the end");
        // The first pass uses the boss from SetUp. The second needs a fresh one, since the charged
        // attack comes only once, and a fresh copy has its shipped skills until they are swapped
        // again.
        if (!ghost) {
            ghost = BossTest::BossWorld::Instantiate("Bosses/GhostHead")->GetComponent<GhostHead>();
            boss = ghost->GetBoss();
            ghost->phase1Extra.skill = &burst;
            ghost->phase2A.skill = ghost->phase2B1.skill = ghost->phase2B2.skill = ghost->phase2C.skill =
                &shot;
        }
        // The log outlives the pass: without this, the cast of the first pass would fail the check
        // that a killed boss casts nothing.
        burst.times.clear();
        SkipEntrance();
        boss->SetHealth(boss->maxHealth * 0.5f);
        auto& extra = ghost->phase1Extra;
        ASSERT_GT(
            w.StepUntil([&] { return InState(*ghost, "ChargeUp", -1) || InState(*ghost, "ChargeUp", 2); },
                        1000),
            0);
        const float charged = Clock();
        if (dies) {
            // The cast comes two mouth-opening times after the charge-up, as the other pass
            // measures. Ten frames past the charge-up, 0.2 s, is inside that wait, so the boss
            // dies with the cast still pending.
            Frames(static_cast<int>(extra.chargeUpAnimationDuration / Step) + 10);
            boss->GetDamage(100000);
            // Four seconds, so that a routine still running would have cast by now.
            Frames(200);
            EXPECT_TRUE(burst.times.empty()) << "the routine on the Boss stopped with it";
        } else {
            ASSERT_GT(w.StepUntil([&] { return extra.Finished(); }, 1000), 0);
            ASSERT_EQ(burst.times.size(), 1u);
            // The wind-up: the charge-up, then the open mouth, then the cast's own delay.
            EXPECT_NEAR(burst.times[0] - charged, extra.chargeUpAnimationDuration + 2 * ghost->mouthOpenTime,
                        4 * Step);
            Frames(5);
            EXPECT_NE(ghost->ChoosePhase(), &extra) << "once only";
        }
        ghost = nullptr;
    }
}

TEST_F(GhostHeadTest, TimedCastsEndWithTheFirstCastAfterTheirDuration) {
    auto& p = ghost->phase2A;
    p.duration = 5;
    Drive(p);
    std::vector<float> done;
    const float start = Clock();
    ASSERT_GT(w.StepUntil([&] { return p.Finished(); }, 2000), 0);
    const float ended = Clock() - start;
    EXPECT_GE(ended, 5.f);
    ASSERT_FALSE(shot.times.empty());
    // It ends as the cast routine after the last cast closes the mouth: mouthOpenTime after it.
    EXPECT_NEAR(Clock() - shot.times.back(), ghost->mouthOpenTime, 2 * Step);
    // The series cannot drag on: a cast still being prepared when the 5 s run out may finish its
    // wait and mouth opening, but the last one must come within this limit.
    EXPECT_LT(shot.times.back() - start, 5 + ghost->mouthOpenTime + p.stayTimeBeforeCast + 4);
    p.Reset();
    EXPECT_FALSE(p.Finished()) << "its clock starts again when drawn again";
}

TEST_F(GhostHeadTest, CastRunsCountTheirGroupsAndStartAgainWhenDrawnAgain) {
    auto& p = ghost->phase2B1;
    p.castGroups = 2;
    Drive(p);
    ASSERT_GT(w.StepUntil([&] { return p.Finished(); }, 3000), 0);
    EXPECT_FLOAT_EQ(p.CastedGroups(), 2);
    EXPECT_GE(shot.times.size(), 6u) << "two runs of 3 points or more";
    p.Reset();
    EXPECT_FALSE(p.Finished());
    EXPECT_FLOAT_EQ(p.CastedGroups(), 0);
    // Its runs stay in the area's height range and turn at its bounds.
    for (int i = 0; i < 200; ++i)
        for (const Vec2& q : p.NextCastPath().points) {
            // The slack allows for rounding in heights reached by adding steps.
            ASSERT_GE(q.y, p.castAreaMin.y - 1e-4f);
            ASSERT_LE(q.y, p.castAreaMax.y + 1e-4f);
        }
}

TEST_F(GhostHeadTest, TheMouthKeepsOpeningAsACastRunNearsItsFirstPoint) {
    // Asked for on every frame of the approach, the mouth must still play on, not start over each time.
    auto& p = ghost->phase2B1;
    // No wait and a slow approach make the boss spend many frames near its first point, asking for
    // the open mouth on each of them.
    p.stayTimeBeforeCastGroup = 0;
    p.moveSpeed = 1;
    Drive(p);
    const auto* animator = ghost->GetComponent<Animator>();
    int layer = -1;
    ASSERT_GT(w.StepUntil(
                  [&] {
                      // Looks through all layers, so the test does not depend on which one plays
                      // the mouth.
                      for (int l = 0; l < animator->LayerCount(); ++l)
                          if (animator->IsInState("MouthOpen", l)) layer = l;
                      return layer >= 0;
                  },
                  2000),
              0);
    Frames(10);
    ASSERT_TRUE(animator->IsInState("MouthOpen", layer));
    // After ten more frames the state must have played for over 8 * 0.02 = 0.16 s. If each request
    // started it over, its time would stay near zero.
    EXPECT_GT(animator->CurrentStateTime(layer), 8 * Step);
}

TEST_F(GhostHeadTest, AfterDeathItEscapesForwardOrStaysPut) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escaping" : "staying");
        if (!ghost) {
            ghost = BossTest::BossWorld::Instantiate("Bosses/GhostHead")->GetComponent<GhostHead>();
            boss = ghost->GetBoss();
        }
        ghost->escapeAfterDeath = escape;
        SkipEntrance();
        boss->GetDamage(100000);
        Frames(1);
        const Vec2 at = ghost->RelativePosition();
        // Stops a few frames short of the moment the escape starts, so the boss must not have
        // moved yet.
        Frames(static_cast<int>(GhostHead::EscapeAfter / Step) - 5);
        EXPECT_TRUE(BossAI::SamePoint(ghost->RelativePosition(), at)) << "still for two seconds";
        // With the frame after death and the wait above, this reaches 1 - 5 + 55 = 51 frames past
        // EscapeAfter. That is about 50 frames of flight, the distance expected below.
        Frames(55);
        if (escape) {
            EXPECT_LT(ghost->transform().LocalScale().x, 0) << "faces forward";
            EXPECT_NEAR(ghost->RelativePosition().x - at.x, GhostHead::EscapeSpeed * 50 * Step, 0.15f);
        } else {
            EXPECT_TRUE(BossAI::SamePoint(ghost->RelativePosition(), at));
            EXPECT_GT(ghost->transform().LocalScale().x, 0);
        }
        // The dead boss is removed before the next pass makes its own.
        w.world.Destroy(ghost->gameObject());
        ghost = nullptr;
    }
}

TEST_F(GhostHeadTest, PhaseDataThatCannotWorkIsRefusedNamingTheBossAndPhase) {
    std::string problem;
    // The unspoiled boss must pass first, or a refusal below would prove nothing about the spoiled
    // field.
    ASSERT_TRUE(Features::BehaviourDataCheck::Check(*ghost->gameObject(), problem)) << problem;
    // Each case spoils a new copy in a world of its own, so no fault carries over to the next. The
    // cast area in the first case is 0.5 by 1, with a diagonal of only about 1.12.
    BossRig::ExpectEachRefused<GhostHead>(
        "Bosses/GhostHead", "鬼头",
        {{"phase2C", "castAreaMax",
          [](GhostHead& g) { g.phase2C.castAreaMax = g.phase2C.castAreaMin + Vec2(0.5f, 1); },
          "a cast area too small"},
         {"phase2B2", "maxCastEachGroup", [](GhostHead& g) { g.phase2B2.maxCastEachGroup = 2; },
          "runs of two"},
         {"phase2B1", "distanceBetweenCastPoints",
          [](GhostHead& g) { g.phase2B1.distanceBetweenCastPoints = 0; }, "runs that never step"},
         {"phase1Extra", "skill", [](GhostHead& g) { g.phase1Extra.skill = nullptr; }, "no charged attack"},
         {"phase1", "skill", [](GhostHead& g) { g.phase1.skill = nullptr; }, "no casts"}},
        "GhostHead");
    // Without the charged attack its skill is not needed.
    GameObject* copy = BossTest::BossWorld::Instantiate("Bosses/GhostHead");
    auto& g = *copy->GetComponent<GhostHead>();
    // The same missing skill is refused above, where charging is on; only this switch makes it
    // acceptable.
    g.chargeUpOnHalfHealth = false;
    g.phase1Extra.skill = nullptr;
    problem.clear();
    EXPECT_TRUE(Features::BehaviourDataCheck::Check(*copy, problem)) << problem;
}

}  // namespace
