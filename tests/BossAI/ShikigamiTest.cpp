// The shikigami from its shipped template: the stage its health chooses (the 60 % threshold, the dive
// once, healing back), the ranged casts' bag, the melee strikes' first blow, the dive's beat, Pausing,
// and the check of its phase data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Random.h"
#include "Scripts/BossAI/Shikigami.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Features/BehaviourDataCheck.h"
#include "tests/BossAI/BossRig.h"

using namespace Engine;
using BossAI::Shikigami;

namespace {

class ShikigamiFight : public ::testing::Test {
protected:
    ShikigamiFight() {
        w.MakeLand({-100, 0}, 4000);
        w.MakeHero({0, 0});
        boss = w.MakeBoss<Shikigami>("Bosses/Shikigami", {0, 0});
        for (Shikigami::Phase1A* p : {&boss->phase1A, &boss->phase3A1, &boss->phase3A2}) {
            p->skillUp = &up;
            p->skillDown = &down;
            p->skillPlus = &plus;
        }
        boss->phase2.skillUp = &diveUp;
        boss->phase2.skillDown = &diveDown;
        boss->phase3C.skill = &volley;
    }
    Entities::Boss& Creature() const { return *boss->GetBoss(); }
    void SetShare(float share) { Creature().SetHealth(share * Creature().maxHealth); }
    std::string State() const { return boss->GetAnimator()->CurrentStateName(0); }
    // The casts of the three ranged skills in the order they came: 0 up, 1 down, 2 plus.
    std::vector<int> Modes() const {
        std::vector<std::pair<float, int>> all;
        for (float t : up.times) all.push_back({t, 0});
        for (float t : down.times) all.push_back({t, 1});
        for (float t : plus.times) all.push_back({t, 2});
        std::sort(all.begin(), all.end());
        std::vector<int> out;
        for (const auto& [t, m] : all) out.push_back(m);
        return out;
    }

    BossRig::RigWorld w;
    Shikigami* boss = nullptr;
    BossRig::CastLog up, down, plus, diveUp, diveDown, volley;
};

// Above 60 % the first stage, at 60 % exactly and below the dive (once), then the last stage; healed
// above 60 % it goes back to the first stage's current phase.
TEST_F(ShikigamiFight, ItsHealthChoosesTheStageAtSixtyPercent) {
    w.Steps(2);
    ASSERT_EQ(boss->CurrentPhase1(), &boss->phase1A);
    SetShare(0.6001f);
    w.Steps(5);
    EXPECT_FALSE(boss->phase2._howlPlayed) << "just above 60 %: still the first stage";
    SetShare(0.6f);
    w.Steps(1);
    EXPECT_TRUE(boss->phase2._howlPlayed) << "at exactly 60 %: the dive";
    EXPECT_EQ(boss->CurrentPhase3(), nullptr);
    ASSERT_GT(w.StepUntil([&] { return boss->phase2.Finished(); }, 2000), 0);
    w.Steps(1);
    ASSERT_NE(boss->CurrentPhase3(), nullptr) << "the last stage after the dive";
    const float dived = boss->phase2._escapedTime;
    BossAI::BossPhase* first = boss->CurrentPhase1();
    SetShare(0.9f);
    w.Steps(20);
    EXPECT_EQ(boss->CurrentPhase1(), first) << "healed: the first stage resumes where it was";
    SetShare(0.3f);
    w.Steps(20);
    EXPECT_FLOAT_EQ(boss->phase2._escapedTime, dived) << "the dive comes once";
    Creature().SetHealth(0);
    const float escaped = boss->phase2._escapedTime;
    BossAI::BossPhase* last = boss->CurrentPhase3();
    w.Steps(20);
    EXPECT_EQ(boss->CurrentPhase3(), last) << "dead: nothing runs";
    EXPECT_FLOAT_EQ(boss->phase2._escapedTime, escaped);
}

// Above 60 % the ranged and the melee phase take turns, each reset as it comes (the very first not); in
// the last stage the four phases come in shuffled cycles, each reset when drawn.
TEST_F(ShikigamiFight, TheFirstStageAlternatesTheLastShufflesItsFourPhases) {
    for (Shikigami::Phase1A* p : {&boss->phase1A, &boss->phase3A1, &boss->phase3A2}) {
        p->minCastCount = p->maxCastCount = 1;
        p->castInterval = 0.05f;
        p->stayTimeBeforeFinish = 0.05f;
    }
    for (Shikigami::Phase1B* p : {&boss->phase1B, &boss->phase3B}) {
        p->minAttackCount = p->maxAttackCount = 1;
        p->attackInterval = 0.05f;
    }
    boss->phase3C.minCasts = boss->phase3C.maxCasts = 1;
    boss->phase3C.intervalBetweenCasts = 0.05f;
    boss->phase3C.castAnimationDuration = 0.05f;
    boss->moveSpeed = 100;
    // A phase is fresh (just drawn or reset) until its first update makes its draw.
    auto fresh = [&](BossAI::BossPhase* p) {
        if (p == &boss->phase1A || p == &boss->phase3A1 || p == &boss->phase3A2)
            return !static_cast<Shikigami::Phase1A*>(p)->_castModeGenerator;
        if (p == &boss->phase1B || p == &boss->phase3B)
            return !static_cast<Shikigami::Phase1B*>(p)->_attackAnimationGenerator;
        return static_cast<Shikigami::Phase3C*>(p)->_castCount == 0;
    };
    w.Steps(1);
    std::vector<BossAI::BossPhase*> first{boss->CurrentPhase1()};
    for (int i = 0; i < 400 && first.size() < 6; ++i) {
        w.Steps(1);
        if (fresh(boss->CurrentPhase1()) && boss->CurrentPhase1() != first.back())
            first.push_back(boss->CurrentPhase1());
    }
    ASSERT_EQ(first.size(), 6u);
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], i % 2 == 0 ? static_cast<BossAI::BossPhase*>(&boss->phase1A) : &boss->phase1B)
            << i;

    boss->phase2._escapedTime = 100;  // the dive is over
    SetShare(0.5f);
    Random::InitState(9);
    std::vector<BossAI::BossPhase*> last;
    for (int i = 0; i < 2000 && last.size() < 12; ++i) {
        w.Steps(1);
        BossAI::BossPhase* p = boss->CurrentPhase3();
        // The first draw is updated at once; every later one is reset and waits for its first update.
        if (p && (last.empty() || fresh(p))) last.push_back(p);
    }
    ASSERT_EQ(last.size(), 12u);
    for (size_t c = 0; c < 12; c += 4) {
        std::vector<BossAI::BossPhase*> cycle(last.begin() + static_cast<long>(c),
                                              last.begin() + static_cast<long>(c + 4));
        std::sort(cycle.begin(), cycle.end());
        EXPECT_TRUE(std::adjacent_find(cycle.begin(), cycle.end()) == cycle.end()) << "cycle at " << c;
    }
}

// The plus cast is never among a ranged phase's first two casts, whatever its bag; with the bag 0, 1, 2
// those are up and down in some order.
TEST_F(ShikigamiFight, TheFirstTwoCastsAreNeverThePlusCast) {
    const std::vector<std::vector<int>> bags = {{0, 1, 2}, {2, 2, 0, 1}, {2, 0}, {1, 2, 1, 2}};
    for (const auto& bag : bags) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "bag of " << bag.size() << ", seed " << seed);
            Random::InitState(seed);
            up.times.clear();
            down.times.clear();
            plus.times.clear();
            Shikigami::Phase1A& p = boss->phase1A;
            p.Reset();
            p.randomCastModeArray = bag;
            p.minCastCount = p.maxCastCount = 2;
            p.castInterval = 0.1f;
            p.castFrameTime = 0;
            boss->SetRelativePosition(boss->rangedAttackStayPoint);
            for (int i = 0; i < 40 && Modes().size() < 2; ++i) {
                w.Steps(1);
                p.OnUpdate();
            }
            const std::vector<int> modes = Modes();
            ASSERT_EQ(modes.size(), 2u);
            EXPECT_NE(modes[0], 2);
            EXPECT_NE(modes[1], 2);
            if (bag == std::vector<int>{0, 1, 2}) {
                EXPECT_NE(modes[0], modes[1]) << "up and down, one each";
            }
        }
    }
}

// A mode that is not 0, 1 or 2 is a turn without a cast: the phase still counts it and ends.
TEST_F(ShikigamiFight, AnUnknownModeIsATurnWithoutACast) {
    Shikigami::Phase1A& p = boss->phase1A;
    p.randomCastModeArray = {7};
    p.minCastCount = p.maxCastCount = 3;
    p.castInterval = 0.1f;
    p.stayTimeBeforeFinish = 0.1f;
    ASSERT_GT(w.StepUntil([&] { return p._castedCount == 3 && p.Finished(); }, 400), 0);
    EXPECT_EQ(up.Count() + down.Count() + plus.Count(), 0);
}

// A melee phase reached through the first stage's alternation strikes as it arrives; one drawn for the
// first time from the last stage's bag waits attackInterval first.
TEST_F(ShikigamiFight, AResetMeleePhaseStrikesOnArrivalAFreshOneWaits) {
    auto strikeAfterArrival = [&](Shikigami::Phase1B& p) {
        float arrived = -1;
        for (int i = 0; i < 600; ++i) {
            w.Steps(1);
            const std::string s = State();
            if (arrived < 0 && BossAI::SamePoint(boss->RelativePosition(), boss->meleeAttackStayPoint) &&
                p._attackAnimationGenerator)
                arrived = Time::GameTime();
            if (s.rfind("Hit-", 0) == 0 || s.rfind("UnderHit-", 0) == 0) return Time::GameTime() - arrived;
        }
        return -1.f;
    };
    // The first stage: a ranged phase of no casts, then the melee phase, reset on entry.
    boss->phase1A.minCastCount = boss->phase1A.maxCastCount = 0;
    boss->phase1A.stayTimeBeforeFinish = 0;
    boss->phase1B.attackInterval = 1;
    const float reset = strikeAfterArrival(boss->phase1B);
    EXPECT_GE(reset, 0);
    EXPECT_LE(reset, 0.021f) << "strikes at once";

    // The last stage: a bag whose first draw is the melee phase.
    bool found = false;
    for (uint64_t seed = 1; seed < 60 && !found; ++seed) {
        BossRig::RigWorld world;
        world.MakeLand({-100, 0}, 4000);
        world.MakeHero({0, 0});
        auto* b = world.MakeBoss<Shikigami>("Bosses/Shikigami", {0, 0});
        b->phase3B.attackInterval = 1;
        world.Steps(1);
        Random::InitState(seed);
        b->phase2._escapedTime = 100;  // the dive is over
        b->GetBoss()->SetHealth(0.5f * b->GetBoss()->maxHealth);
        world.Steps(1);
        if (b->CurrentPhase3() != &b->phase3B) continue;
        found = true;
        float arrived = -1, struck = -1;
        for (int i = 0; i < 600 && struck < 0; ++i) {
            world.Steps(1);
            if (arrived < 0 && BossAI::SamePoint(b->RelativePosition(), b->meleeAttackStayPoint))
                arrived = Time::GameTime();
            if (b->phase3B._attackedCount > 0) struck = Time::GameTime();
        }
        EXPECT_NEAR(struck - arrived, 1, 0.041f) << "waits its interval first";
    }
    EXPECT_TRUE(found);
}

// howlTime 1, scendTime 0.5, skillTime 2: up at 1.5 s, down at 3.5 s, the ascent at 5.5 s, over after 6 s;
// Pausing in the middle freezes its clock and leaves the camera where it was sent.
TEST_F(ShikigamiFight, TheDiveKeepsItsBeatAndPausingFreezesIt) {
    Entities::FollowCamera* camera = w.MakeCamera();
    Shikigami::Phase2& p = boss->phase2;
    p.howlTime = 1;
    p.scendTime = 0.5f;
    p.skillTime = 2;
    w.Steps(2);
    SetShare(0.5f);
    float start = -1, ascend = -1, finished = -1;
    bool paused = false;
    for (int i = 0; i < 600 && finished < 0; ++i) {
        w.Steps(1);
        const float now = Time::GameTime();
        if (start < 0 && p._howlPlayed) start = now - w.StepLength();  // its clock counts the first frame
        if (ascend < 0 && p._ascendPlayed) ascend = now;
        if (finished < 0 && p.Finished()) finished = now;
        if (!paused && p._skillUpCasted && now - start > 2.5f) {
            paused = true;
            boss->SetPausing(true);
            const float clock = p._escapedTime;
            const Vec2 offset = camera->TargetOffset;
            w.Seconds(1);
            EXPECT_FLOAT_EQ(p._escapedTime, clock) << "paused: the clock stands";
            EXPECT_EQ(camera->TargetOffset.x, offset.x);
            EXPECT_EQ(camera->TargetOffset.y, offset.y);
            EXPECT_EQ(offset.y, p.cameraOffset.y) << "the camera keeps the dive's offset";
            boss->SetPausing(false);
        }
    }
    ASSERT_TRUE(paused);
    ASSERT_EQ(diveUp.Count(), 1);
    ASSERT_EQ(diveDown.Count(), 1);
    // The pause came after the upward cast and lasted 1 s.
    EXPECT_NEAR(diveUp.times[0] - start, 1.5f, 0.03f);
    EXPECT_NEAR(diveDown.times[0] - start - 1, 3.5f, 0.03f);
    EXPECT_NEAR(ascend - start - 1, 5.5f, 0.03f);
    EXPECT_NEAR(finished - start - 1, 6.0f, 0.03f);
    EXPECT_EQ(camera->TargetOffset.x, Entities::FollowCamera::DefaultOffset.x);
    EXPECT_EQ(camera->TargetOffset.y, Entities::FollowCamera::DefaultOffset.y) << "back after the ascent";
}

TEST(ShikigamiData, PhaseDataThatCannotWorkRefusesTheStage) {
    BossRig::ExpectEachRefused<Shikigami>(
        "Bosses/Shikigami", "式神",
        {{"phase3A2", "randomCastModeArray", [](Shikigami& s) { s.phase3A2.randomCastModeArray.clear(); }},
         {"phase1A", "skillPlus", [](Shikigami& s) { s.phase1A.skillPlus = nullptr; }},
         {"phase3C", "minCasts", [](Shikigami& s) { s.phase3C.minCasts = 0; }},
         {"phase3C", "castAnimationDuration", [](Shikigami& s) { s.phase3C.castAnimationDuration = 2; }},
         {"phase2", "scendTime", [](Shikigami& s) { s.phase2.scendTime = 0; }},
         {"phase3B", "maxAttackCount", [](Shikigami& s) { s.phase3B.maxAttackCount = 1; }}});
}

// A bag without the plus cast needs no plus skill.
TEST_F(ShikigamiFight, ABagWithoutThePlusCastNeedsNoPlusSkill) {
    boss->phase1A.randomCastModeArray = {0, 1};
    boss->phase1A.skillPlus = nullptr;
    std::string problem;
    EXPECT_TRUE(Features::BehaviourDataCheck::Check(*boss->gameObject(), problem)) << problem;
}

}  // namespace
