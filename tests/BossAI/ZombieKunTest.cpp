// ZombieKun: which phase runs at which health, the wind-ups before its shots, the timing of its bursts,
// its shot runs kept inside the area, its exit, and the data check of its phases.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/BossAI/ZombieKun.h"
#include "Scripts/Features/BehaviourDataCheck.h"
#include "Scripts/UI/Subtitle.h"
#include "tests/BossAI/BossFixture.h"

using namespace Engine;
using BossAI::ZombieKun;

namespace {

// SetUp builds the boss from its prefab and puts recording skills in place of its two attacks, so
// the tests read cast times from shot and burst instead of looking for projectiles. A test then
// either calls SkipEntrance and lets the boss choose its own phases by health, or calls Drive to
// run one phase by itself. Phase fields are changed on the live boss before the frames that read
// them.
class ZombieKunTest : public BossTest::BossWorld {
protected:
    // The null check must come before kun is used. A fatal failure here also keeps the test body
    // from running, so the tests use kun unchecked.
    void SetUp() override {
        kun = MakeBoss<ZombieKun>("Bosses/ZombieKun");
        ASSERT_NE(kun, nullptr);
        boss = kun->GetBoss();
        kun->skillInPhase12 = &shot;
        kun->skillInPhase3 = &burst;
    }
    // The entrance over at once: its stay point is where the boss is, with no stay.
    void SkipEntrance() {
        // With the stay point at the boss's own position and no stay, there is nothing to fly or
        // wait for, and two frames are enough to finish the entrance. The assertion below returns
        // from this helper only; the calling test goes on.
        kun->phase0.firstStayPoint = kun->RelativePosition();
        kun->phase0.stayTime = 0;
        Frames(2);
        ASSERT_TRUE(kun->phase0.Finished());
    }
    // Declaring this one-argument Drive hides the base's overload, so the call inside has to name
    // BossWorld.
    void Drive(BossAI::BossPhase& phase) { BossWorld::Drive(*kun, phase); }

    ZombieKun* kun = nullptr;
    Entities::Boss* boss = nullptr;
};

TEST_F(ZombieKunTest, HealthAboveSixtyPercentShootsSinglyAtOrBelowItRunsAndBursts) {
    // ChoosePhase returns a reference into the boss, so phases are told apart by address.
    EXPECT_EQ(&kun->ChoosePhase(), &kun->phase0) << "the entrance comes first";
    SkipEntrance();
    struct Case {
        float maxHealth, health;
        const BossAI::BossPhase* phase;
    };
    // The limit is a share of the maximum and belongs to the lower phase: 0.6 * 1200 = 720 gives
    // phase2 and 720.1 still phase1. Two different maxima show that no fixed amount of health
    // decides. Phase2 holds down to 0.01, and only 0 leads to phase4.
    const Case cases[] = {
        {1200, 1200, &kun->phase1}, {1200, 720.1f, &kun->phase1}, {1200, 720, &kun->phase2},
        {100, 60, &kun->phase2},    {100, 60.01f, &kun->phase1},  {100, 0.01f, &kun->phase2},
        {100, 0, &kun->phase4},
    };
    for (const Case& c : cases) {
        boss->maxHealth = c.maxHealth;
        boss->SetHealth(c.health);
        EXPECT_EQ(&kun->ChoosePhase(), c.phase) << c.health << " of " << c.maxHealth;
    }
}

TEST_F(ZombieKunTest, SingleShotsComeAWindUpAfterArrivalFromPointsOneToFourApart) {
    SkipEntrance();
    std::vector<float> arrivals;
    std::vector<Vec2> castAt;
    bool wasThere = false;
    // The frame cap makes a boss that never shoots fail the size check below instead of looping
    // forever.
    for (int i = 0; i < 1500 && castAt.size() < 8; ++i) {
        // The count is taken before the frame and compared after it, so a cast is noticed in its
        // own frame and the position saved is the one it was shot from.
        const size_t casts = shot.times.size();
        Frames(1);
        const bool there = BossAI::SamePoint(kun->RelativePosition(), kun->phase1.ShootPoint());
        // Only the change from away to there counts. Waiting at the point for many frames adds a
        // single arrival, which lets arrivals[i] pair with shot i below.
        if (there && !wasThere) arrivals.push_back(Clock());
        wasThere = there;
        if (shot.times.size() > casts) castAt.push_back(kun->RelativePosition());
    }
    // Both sizes are checked before the loop, which indexes arrivals by cast.
    ASSERT_GE(castAt.size(), 8u);
    ASSERT_GE(arrivals.size(), castAt.size());
    const ZombieKun::Phase1& p = kun->phase1;
    for (size_t i = 0; i < castAt.size(); ++i) {
        // The mouth opens on the first update at the point; the shot leaves mouthOpenTime later.
        EXPECT_NEAR(shot.times[i] - arrivals[i], kun->mouthOpenTime + Step, Step * 1.5f) << i;
        EXPECT_TRUE(castAt[i].x >= p.shootAreaMin.x && castAt[i].x <= p.shootAreaMax.x &&
                    castAt[i].y >= p.shootAreaMin.y && castAt[i].y <= p.shootAreaMax.y)
            << i;
        // The first shot has no earlier one to be measured against.
        if (i > 0) {
            const float d = (castAt[i] - castAt[i - 1]).Magnitude();
            EXPECT_TRUE(d >= 1 && d <= 4) << "shot " << i << " is " << d << " from the last";
        }
    }
}

TEST_F(ZombieKunTest, AShotWaitingInItsWindUpStillLeavesWhenTheBossDies) {
    SkipEntrance();
    // Both conditions together mean the boss has arrived and its mouth has begun to move, so the
    // wind-up is under way. StepUntil gives a positive result when the condition was met within
    // the limit.
    ASSERT_GT(w.StepUntil(
                  [&] {
                      return BossAI::SamePoint(kun->RelativePosition(), kun->phase1.ShootPoint()) &&
                             InState(*kun, "MouthOpenClose", ZombieKun::MouthLayer);
                  },
                  1000),
              0);
    // Shows that the shot is still pending at this moment; otherwise the count at the end would
    // prove nothing about the wind-up.
    ASSERT_TRUE(shot.times.empty());
    boss->GetDamage(100000);
    // These frames cover the rest of the wind-up. Exactly one shot means the pending one left and
    // the dead boss started no other.
    Frames(40);
    EXPECT_EQ(shot.times.size(), 1u);
}

TEST_F(ZombieKunTest, BurstsOpenTheMouthHalfASecondAheadAndComeEveryStay) {
    // With these times the first burst is due at 1 + 2 = 3 s and the mouth opens 0.5 s ahead of
    // it, at 2.5 s. Later bursts come without the first stay, 2 s apart.
    kun->mouthOpenTime = 0.5f;
    ZombieKun::Phase3& p = kun->phase3;
    p.firstStayTime = 1;
    p.stayTimeBeforeShoot = 2;
    // Equal bounds leave nothing to chance in the drawn duration, and 100 s keeps the phase from
    // ending while it is watched.
    p.minDuration = p.maxDuration = 100;
    Drive(p);
    Frames(1);  // draws the duration
    const float start = Clock();
    // A negative value means not seen yet, so only the first opening of the mouth is kept and
    // those of later bursts are passed over.
    float opened = -1;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        if (opened < 0 && InState(*kun, "MouthOpen", ZombieKun::MouthLayer)) opened = Clock() - start;
    }
    EXPECT_NEAR(opened, 2.5f, Step * 1.5f);
    ASSERT_GE(burst.times.size(), 3u);
    EXPECT_NEAR(burst.times[0] - start, 3 + Step, Step * 1.5f) << "the first update after 3 seconds";
    // One step is added because a burst leaves on the first update past its stay; the tolerance of
    // one and a half steps takes up the rounding to frames.
    EXPECT_NEAR(burst.times[1] - burst.times[0], 2 + Step, Step * 1.5f);
    EXPECT_NEAR(burst.times[2] - burst.times[1], 2 + Step, Step * 1.5f);
}

TEST_F(ZombieKunTest, TheMouthKeepsOpeningThroughTheWindUpOfABurstAndOfARun) {
    // Asked for on every frame of the wind-up, the mouth must still play on, not start over each time.
    kun->mouthOpenTime = 0.5f;
    ZombieKun::Phase3& p = kun->phase3;
    p.firstStayTime = 0;
    p.stayTimeBeforeShoot = 2;
    p.minDuration = p.maxDuration = 100;
    Drive(p);
    const auto* animator = kun->GetComponent<Animator>();
    ASSERT_GT(w.StepUntil([&] { return InState(*kun, "MouthOpen", ZombieKun::MouthLayer); }, 400), 0);
    // Ten frames after the state was first seen, its time must have passed eight steps. Were the
    // state started again on each frame, its time would stay near zero and the check below would
    // fail.
    Frames(10);
    ASSERT_TRUE(InState(*kun, "MouthOpen", ZombieKun::MouthLayer));
    EXPECT_GT(animator->CurrentStateTime(ZombieKun::MouthLayer), 8 * Step) << "the burst's wind-up";

    ZombieKun::Phase2& runs = kun->phase2;
    runs.minDuration = runs.maxDuration = 100;
    runs.stayTimeBeforeShoot = 0;
    // The mouth is still open from the burst. Without closing it, the wait below would be met at
    // once by the old state and not by the run's own wind-up.
    kun->GetComponent<Animator>()->Play("MouthClose", ZombieKun::MouthLayer);
    // Replacing the driver's update takes phase3 out of play and runs phase2 in its place. The
    // reference stays good because the phase is a member of the boss.
    kun->GetComponent<BossTest::PhaseDriver>()->update = [&runs] { runs.OnUpdate(); };
    ASSERT_GT(w.StepUntil([&] { return InState(*kun, "MouthOpen", ZombieKun::MouthLayer); }, 2000), 0);
    Frames(10);
    ASSERT_TRUE(InState(*kun, "MouthOpen", ZombieKun::MouthLayer));
    EXPECT_GT(animator->CurrentStateTime(ZombieKun::MouthLayer), 8 * Step) << "the run's approach";
}

TEST_F(ZombieKunTest, ABurstPastItsDurationHandsBackToTheShotRuns) {
    SkipEntrance();
    // Half health is under the 60% limit, so the boss goes to the shot runs by itself.
    boss->SetHealth(boss->maxHealth * 0.5f);
    ZombieKun::Phase2& runs = kun->phase2;
    // At 0.1 s each phase is past its duration by the time its first run or burst is done, so one
    // of each is enough to see both handovers.
    runs.minDuration = runs.maxDuration = 0.1f;
    kun->phase3.minDuration = kun->phase3.maxDuration = 0.1f;
    ASSERT_GT(w.StepUntil([&] { return kun->InPhase3(); }, 2000), 0) << "a run ends past its duration";
    EXPECT_FALSE(shot.times.empty());
    // Taken on entering the burst phase and compared after leaving it, so a run's shot fired in
    // between would show.
    const size_t runShots = shot.times.size();
    ASSERT_GT(w.StepUntil([&] { return !kun->InPhase3(); }, 2000), 0);
    EXPECT_EQ(burst.times.size(), 1u) << "the first burst past the duration ends the phase";
    EXPECT_EQ(shot.times.size(), runShots) << "no shots of the runs in between";
}

TEST_F(ZombieKunTest, ShotRunsStayInsideTheAreaTurningAtItsBounds) {
    const ZombieKun::Phase2& p = kun->phase2;
    // The shortest path has three points, which span two steps when they go one way, so the area
    // must be at least that high for the checks below to be fair.
    ASSERT_GE(p.shootAreaMax.y - p.shootAreaMin.y, 2 * p.distanceBetweenShoots);
    // Paths are drawn from a copy, so 400 calls leave the boss's own phase as it was.
    ZombieKun::Phase2 copy = p;
    bool sawDown = false, sawUp = false;
    for (int i = 0; i < 400; ++i) {
        Utils::Path path = copy.NextShootPath();
        ASSERT_GE(path.points.size(), 3u);
        ASSERT_LE(path.points.size(), 5u);
        for (size_t k = 0; k < path.points.size(); ++k) {
            const Vec2 q = path.points[k];
            ASSERT_GE(q.y, p.shootAreaMin.y - 1e-4f) << i;
            ASSERT_LE(q.y, p.shootAreaMax.y + 1e-4f) << i;
            // A run is vertical: each point shares the x of the first, and neighbours differ by
            // exactly one step up or down.
            EXPECT_FLOAT_EQ(q.x, path.points[0].x);
            if (k > 0) {
                const float step = q.y - path.points[k - 1].y;
                EXPECT_NEAR(std::abs(step), p.distanceBetweenShoots, 1e-4f);
                (step < 0 ? sawDown : sawUp) = true;
            }
        }
    }
    // Over 400 paths both directions must turn up, or the bounds check could pass with runs that
    // only ever go one way.
    EXPECT_TRUE(sawDown && sawUp);
}

TEST_F(ZombieKunTest, AfterDeathItHowlsSaysItsWordsOnlyWhenItHasSomeAndFliesOff) {
    for (bool words : {false, true}) {
        SCOPED_TRACE(words ? "with words" : "without words");
        // The line starts inactive, so finding it active later can only mean that the boss spoke.
        GameObject* line = w.world.CreateObject("Subtitle");
        line->SetActive(false);
        line->AddComponent<UI::Subtitle>();
        // The first round uses the boss from SetUp. That one is gone by the end of the round, so
        // the second round makes its own.
        if (!kun) {
            kun = BossTest::BossWorld::Instantiate("Bosses/ZombieKun")->GetComponent<ZombieKun>();
            boss = kun->GetBoss();
        }
        kun->phase4.leaveText = words ? "我还会回来的！" : "";
        SkipEntrance();
        // A Ref turns false once its object is destroyed; a plain pointer could not show that the
        // boss is gone.
        Ref<GameObject> object = kun->gameObject();
        GameObject* howl = kun->howlEffect.Get();
        ASSERT_NE(howl, nullptr);
        boss->GetDamage(100000);
        Frames(1);
        EXPECT_TRUE(howl->activeSelf());
        const int stay = static_cast<int>(kun->phase4.stayTime / Step);
        // With the one frame after death this makes stay - 1 frames, just short of the end of the
        // howl. The four frames that follow carry it past the end, where the line may show.
        Frames(stay - 2);
        EXPECT_FALSE(line->activeSelf()) << "nothing said during the howl";
        Frames(4);
        EXPECT_EQ(line->activeSelf(), words);
        EXPECT_GT(w.StepUntil([&] { return !object; }, 1000), 0) << "gone once it reaches its leave point";
        kun = nullptr;
        // Removed so that the next round's subtitle is the only one in the world.
        w.world.Destroy(line);
    }
}

TEST_F(ZombieKunTest, PhaseDataThatCannotWorkIsRefusedNamingTheBossAndPhase) {
    std::string problem;
    // The untouched prefab has to pass first, so that each refusal below comes from the one field
    // its row spoils.
    ASSERT_TRUE(Features::BehaviourDataCheck::Check(*kun->gameObject(), problem)) << problem;
    // A row holds the phase and field the message must name, the change that spoils a boss, and a
    // label. The 1 by 1 area leaves too little room for shots 1 to 4 apart; a step of 2 makes even
    // a three-point run 4 high.
    BossRig::ExpectEachRefused<ZombieKun>(
        "Bosses/ZombieKun", "僵尸君",
        {{"phase1", "shootAreaMax",
          [](ZombieKun& k) { k.phase1.shootAreaMax = k.phase1.shootAreaMin + Vec2(1, 1); },
          "a shooting area too small"},
         {"phase2", "shootAreaMin",
          [](ZombieKun& k) { std::swap(k.phase2.shootAreaMin, k.phase2.shootAreaMax); }, "corners swapped"},
         {"phase2", "distanceBetweenShoots", [](ZombieKun& k) { k.phase2.distanceBetweenShoots = 0; },
          "runs that never step"},
         {"phase2", "distanceBetweenShoots", [](ZombieKun& k) { k.phase2.distanceBetweenShoots = 2; },
          "runs taller than the area"},
         {"phase3", "skillInPhase3", [](ZombieKun& k) { k.skillInPhase3 = nullptr; }, "no burst"},
         {"phase1", "skillInPhase12", [](ZombieKun& k) { k.skillInPhase12 = nullptr; }, "no shot"},
         {"phase4", "moveSpeed", [](ZombieKun& k) { k.phase4.moveSpeed = 0; }, "an exit that never moves"}},
        "ZombieKun");
}

}  // namespace
