// The story pea raider from its shipped template: the heavy cut (once, not an injury), the chase's two
// speeds and when it may leap, the landing on a land, and the second wave summoned once.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/BossAI/StoryPeaRaider.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/Boss.h"
#include "tests/BossAI/BossRig.h"

using namespace Engine;
using BossAI::StoryPeaRaider;

namespace {

class StoryPeaRaiderChase : public ::testing::Test {
protected:
    StoryPeaRaiderChase() {
        w.MakeLand({-400, 0}, 800);
        w.MakeHero({0, 0});
        recorder = w.world.CreateObject("Recorder")->AddComponent<Core::GamingRecorder>();
        raider = w.MakeBoss<StoryPeaRaider>("Bosses/StoryPeaRaider", {40, 0});
        raider->downwardSlashSkill = &landing;
    }
    // The opening over: the chase runs from the next frame (the hero flees left).
    void SkipOpening(float behind) {
        // The chase's clock counts from its last leap, 0 at the start: past a leap's time and stay.
        w.Seconds(1.2f);
        raider->phase0._timeAfterJump = 100;
        w.Movement().RunReverse = true;
        raider->transform().SetPosition({w.HeroAt().x + behind, 0, 0});
    }
    float Vx() const { return raider->GetRigidbody()->Velocity().x; }
    float Behind() const { return raider->transform().Position().x - w.HeroAt().x; }

    BossRig::RigWorld w;
    Core::GamingRecorder* recorder = nullptr;
    StoryPeaRaider* raider = nullptr;
    BossRig::CastLog landing;
};

// The cut takes 60 % of the health the hero has, once; it is the story's, so the injury count stays.
TEST_F(StoryPeaRaiderChase, TheHeavyCutComesOnceAndIsNoInjury) {
    w.Steps(2);
    w.hero->SetHealth(50);
    const int injuries = recorder->InjureTimes();
    Collider2D* heroCollider = w.hero->Collider();
    ASSERT_NE(heroCollider, nullptr);
    raider->OnTriggerEnter2D(heroCollider);
    EXPECT_FLOAT_EQ(w.hero->Health(), 20);
    EXPECT_EQ(recorder->InjureTimes(), injuries);
    EXPECT_TRUE(raider->ReducedCharacterHealthToLow());
    raider->OnTriggerEnter2D(heroCollider);
    EXPECT_FLOAT_EQ(w.hero->Health(), 20) << "a second touch takes nothing more";
}

// A hero whose health is locked (a shield) takes no cut, and its injury count does not drop below
// what it earned.
TEST_F(StoryPeaRaiderChase, AShieldedHerosInjuryCountIsLeftAlone) {
    w.Steps(2);
    recorder->SetInjureTimes(1);
    w.hero->SetLockHealth(true);
    raider->OnTriggerEnter2D(w.hero->Collider());
    EXPECT_FLOAT_EQ(w.hero->Health(), w.hero->maxHealth);
    EXPECT_EQ(recorder->InjureTimes(), 1);
}

// fastRunDistance 6: 7 behind it runs fast, keeps that speed down to 5 behind, then runs at its chase
// speed until it falls more than 6 behind again.
TEST_F(StoryPeaRaiderChase, TheChaseRunsFastBeyondItsDistanceAndSlowsOnlyAUnitCloser) {
    raider->phase1.fastRunDistance = 6;
    raider->phase1.runSpeed = 9;
    raider->phase1.fastRunSpeed = 13;
    raider->phase1.downwardSlashDistance = -100;  // no leaps here
    SkipOpening(7);
    bool sawSlow = false, fastAgain = false;
    float speed = -13;
    for (int i = 0; i < 400; ++i) {
        w.Steps(1);
        // What the boss saw in this frame's tick (bodies only move in the physics steps before it).
        const float d = Behind();
        // Between the thresholds it keeps the speed it had: catching up, or falling behind.
        fastAgain |= sawSlow && d > 6;
        speed = d > 6 ? -13 : d <= 5 ? -9 : speed;
        ASSERT_FLOAT_EQ(Vx(), speed) << d << " behind";
        sawSlow |= speed == -9;
    }
    EXPECT_TRUE(sawSlow);
    EXPECT_TRUE(fastAgain) << "slower than the hero, it fell back and ran fast again";
}

// No leap in the air, none within a leap's time and the stay after it, none sooner than the interval.
TEST_F(StoryPeaRaiderChase, LeapsWaitForTheGroundTheStayAndTheInterval) {
    raider->phase1.downwardSlashDistance = 100;  // always near enough
    raider->phase1.minDownwardSlashInterval = 2;
    SkipOpening(3);
    std::vector<float> takeOffs;
    bool leapInAir = false;
    for (int i = 0; i < 500; ++i) {
        const float vy = raider->GetRigidbody()->Velocity().y;
        const bool inAir = raider->transform().Position().y > raider->BaseY();
        w.Steps(1);
        if (vy <= 0 && raider->GetRigidbody()->Velocity().y > 5) {
            takeOffs.push_back(Time::GameTime());
            leapInAir |= inAir;
        }
    }
    ASSERT_GE(takeOffs.size(), 3u);
    EXPECT_FALSE(leapInAir);
    for (size_t i = 1; i < takeOffs.size(); ++i) {
        EXPECT_GT(takeOffs[i] - takeOffs[i - 1], 2) << "never sooner than the interval";
        EXPECT_GE(takeOffs[i] - takeOffs[i - 1],
                  raider->downwardSlashAnimationTime + raider->phase1.stayTimeAfterDrop);
    }
    EXPECT_EQ(landing.Count(),
              static_cast<int>(takeOffs.size()) - 1 + (raider->transform().Position().y <= 0));
}

// Every leap ends on the land under it: the fall stops on its surface and the landing skill goes off.
TEST_F(StoryPeaRaiderChase, ALeapLandsOnTheLandAndCastsItsSkill) {
    SkipOpening(30);  // far behind: it runs, no leap
    raider->phase1.downwardSlashDistance = -100;
    w.Steps(5);
    raider->DownwardSlash(-6);
    float lowest = 1;
    for (int i = 0; i < 80; ++i) {
        w.Steps(1);
        lowest = std::min(lowest, raider->transform().Position().y);
    }
    EXPECT_EQ(landing.Count(), 1);
    EXPECT_NEAR(lowest, 0, 0.02f) << "stopped on the surface, not below it";
    EXPECT_FLOAT_EQ(raider->transform().Position().y, 0);
}

TEST_F(StoryPeaRaiderChase, TheSecondWaveIsSummonedOnlyOnce) {
    GameObject* minion = w.world.CreateObject("Beet");
    minion->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    minion->SetActive(false);
    raider->phase2.minions = {Ref<GameObject>(minion)};
    SkipOpening(6);
    raider->phase2.summonX = w.HeroAt().x;
    raider->phase2.stopX = -1000;
    raider->GotoPhase2();
    int summons = 0;
    bool wasActive = false;
    for (int i = 0; i < 300; ++i) {
        w.Steps(1);
        if (minion->activeSelf() && !wasActive) ++summons;
        wasActive = minion->activeSelf();
        if (i == 100) {
            // Sent back past summonX: nothing more.
            minion->SetActive(false);
            wasActive = false;
            raider->transform().SetPosition({raider->phase2.summonX + 3, 0, 0});
        }
    }
    EXPECT_EQ(summons, 1);
    EXPECT_FLOAT_EQ(Vx(), -w.Movement().RunSpeed()) << "it runs with the hero";
}

TEST(StoryPeaRaiderData, PhaseDataThatCannotWorkRefusesTheStage) {
    BossRig::ExpectEachRefused<StoryPeaRaider>(
        "Bosses/StoryPeaRaider", "豌豆掠夺者",
        {{"phase0", "runSpeed", [](StoryPeaRaider& r) { r.phase0.runSpeed = 0; }},
         {"phase1", "fastRunSpeed", [](StoryPeaRaider& r) { r.phase1.fastRunSpeed = -1; }}});
}

}  // namespace
