// The pea raider from its shipped template: the entrance over the hero, deserters cut down only then,
// the battle waiting for its start, the slashes' timing, the order of its phases, the closing scene and
// the check of its phase data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Random.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/BossAI/PeaRaider.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Features/BehaviourDataCheck.h"
#include "Scripts/Features/CollisionDamage.h"
#include "tests/BossAI/BossRig.h"

using namespace Engine;
using BossAI::PeaRaider;

namespace {

class PeaRaiderFight : public ::testing::Test {
protected:
    PeaRaiderFight() {
        w.MakeLand({-100, 0}, 4000);
        w.MakeHero({0, 0});
        raider = w.MakeBoss<PeaRaider>("Bosses/PeaRaider", {0, 0});
    }
    Vec2 Relative() const { return raider->RelativePosition(); }
    float Facing() const { return raider->transform().LocalScale().x; }
    // Runs the entrance to its end; false if it never ends.
    bool Enter() {
        return w.StepUntil([&] { return raider->phase0.Finished(); }, 1000) > 0;
    }
    // One frame; true when it drew a phase (reset for its next update, also when the same one comes again).
    bool StepAndDrew() {
        w.Steps(1);
        BossAI::BossPhase* p = raider->ActivePhase();
        const bool fresh = p == &raider->phase1A ? !raider->phase1A._initialized
                                                 : !static_cast<PeaRaider::Phase1B*>(p)->_initialized;
        return fresh;
    }
    // Swaps the phases' skills for ones that only write down their casts.
    void LogCasts() {
        raider->phase1A.skillOnLand = &land;
        raider->phase1A.skillOnSky = &sky;
        raider->phase1B1.skill = &summon1;
        raider->phase1B2.skill = &summon2;
    }

    BossRig::RigWorld w;
    PeaRaider* raider = nullptr;
    BossRig::CastLog land, sky, summon1, summon2;
};

TEST_F(PeaRaiderFight, TheEntranceLeapsOverTheHeroAndEndsOnItsSpot) {
    w.Steps(1);
    EXPECT_NEAR(Relative().x, -11, 0.2f) << "it comes from behind the hero";
    float top = 0, heightOverHero = -1;
    bool sawLeap = false;
    for (int i = 0; i < 1000 && !raider->phase0.Finished(); ++i) {
        const float before = Relative().x;
        w.Steps(1);
        top = std::max(top, Relative().y);
        if (before < 0 && Relative().x >= 0) heightOverHero = Relative().y;
        sawLeap |= raider->GetAnimator()->CurrentStateName(0) == "JumpAndDrop";
    }
    ASSERT_TRUE(raider->phase0.Finished());
    EXPECT_TRUE(sawLeap);
    EXPECT_NEAR(top, 10.f / 3.f, 0.2f) << "a leap at the hero's jump speed";
    EXPECT_GT(heightOverHero, 2) << "it passes over the hero's head";
    EXPECT_FLOAT_EQ(Relative().x, 7);
    EXPECT_FLOAT_EQ(Relative().y, 0);
    EXPECT_EQ(raider->Velocity().x, 0);
    EXPECT_LT(Facing(), 0) << "it runs facing forward";

    // Without the battle's start it stands on its spot for ever.
    LogCasts();
    w.Seconds(12);
    EXPECT_FLOAT_EQ(Relative().x, 7);
    EXPECT_FLOAT_EQ(Relative().y, 0);
    EXPECT_EQ(land.Count() + sky.Count() + summon1.Count() + summon2.Count(), 0);
    EXPECT_NEAR(raider->transform().Position().x - w.HeroAt().x, 7, 1e-3f) << "and keeps pace with the hero";
}

TEST_F(PeaRaiderFight, DesertersAreCutDownOnlyDuringTheEntrance) {
    struct Case {
        const char* what;
        const char* name;
        bool afterEntrance;
        const char* prefix;
        bool cutDown;
    };
    const Case cases[] = {
        {"a deserter during the entrance", "Deserter7", false, "Deserter", true},
        {"another name", "Onion", false, "Deserter", false},
        {"the check switched off", "Deserter7", false, "", false},
        {"after the entrance", "Deserter7", true, "Deserter", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BossRig::RigWorld world;
        world.MakeLand({-100, 0}, 4000);
        world.MakeHero({0, 0});
        auto* boss = world.MakeBoss<PeaRaider>("Bosses/PeaRaider", {0, 0});
        boss->deserterName = c.prefix;
        world.Steps(2);
        if (c.afterEntrance) {
            ASSERT_GT(world.StepUntil([&] { return boss->phase0.Finished(); }, 1000), 0);
        }
        GameObject* minion = world.world.CreateObject(c.name);
        minion->transform().SetPosition(boss->transform().Position() + Vec3(0, 1, 0));
        minion->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* box = minion->AddComponent<BoxCollider2D>();
        box->SetIsTrigger(true);
        auto* damage = minion->AddComponent<Features::CollisionDamage>();
        Ref<GameObject> alive(minion);
        // Carried along with the boss, as a minion running into it would be.
        for (int i = 0; i < 4; ++i) {
            minion->transform().SetPosition(boss->transform().Position() + Vec3(0, 1, 0));
            world.Steps(1);
        }
        EXPECT_FALSE(damage->Destroyed()) << "not at once";
        for (int i = 0; i < 5 && alive; ++i) {
            minion->transform().SetPosition(boss->transform().Position() + Vec3(0, 1, 0));
            world.Steps(1);
        }
        EXPECT_EQ(!alive || damage->Destroyed(), c.cutDown);
    }
}

// The tell of every slash is the turn to face the hero; the land slash strikes 0.25 s after it and turns
// back at 0.75 s, the jump slash strikes from the top of its leap at 0.35 s, lands at 0.7 s and turns
// back at 1.2 s.
TEST_F(PeaRaiderFight, SlashesTurnRoundFirstAndStrikeOnTheirBeat) {
    bool sawLand = false, sawJump = false;
    for (uint64_t seed = 1; seed < 40 && !(sawLand && sawJump); ++seed) {
        BossRig::RigWorld world;
        world.MakeLand({-100, 0}, 4000);
        world.MakeHero({0, 0});
        auto* boss = world.MakeBoss<PeaRaider>("Bosses/PeaRaider", {0, 0});
        BossRig::CastLog onLand, onSky;
        boss->phase1A.skillOnLand = &onLand;
        boss->phase1A.skillOnSky = &onSky;
        boss->phase1A.castInterval = 1;
        boss->phase1A.durationRange = {20, 20};
        ASSERT_GT(world.StepUntil([&] { return boss->phase0.Finished(); }, 1000), 0);
        Random::InitState(seed);
        boss->SetBattleStarted(true);
        float firstUpdate = -1, turned = -1, turnedBack = -1, landed = -1;
        for (int i = 0; i < 200 && turnedBack < 0; ++i) {
            const float facing = boss->transform().LocalScale().x;
            const bool inAir = boss->RelativePosition().y > 0;
            world.Steps(1);
            const float now = Time::GameTime();
            if (firstUpdate < 0 && boss->phase1A._initialized) firstUpdate = now;
            if (facing < 0 && boss->transform().LocalScale().x > 0) turned = now;
            if (facing > 0 && boss->transform().LocalScale().x < 0) turnedBack = now;
            if (inAir && boss->RelativePosition().y == 0) landed = now;
        }
        ASSERT_GT(turnedBack, 0);
        EXPECT_NEAR(turned - firstUpdate, 1.0f, 0.025f)
            << "the first slash 1 s after the phase's second update";
        if (onLand.Count() == 1) {
            sawLand = true;
            EXPECT_EQ(onSky.Count(), 0);
            EXPECT_NEAR(onLand.times[0] - turned, 0.25f, 0.021f);
            EXPECT_NEAR(turnedBack - turned, 0.75f, 0.021f);
            EXPECT_LT(landed, 0) << "a land slash stays on the ground";
        } else {
            ASSERT_EQ(onSky.Count(), 1);
            sawJump = true;
            EXPECT_NEAR(onSky.times[0] - turned, 0.35f, 0.021f);
            EXPECT_NEAR(landed - turned, 0.7f, 0.041f);
            EXPECT_NEAR(turnedBack - turned, 1.2f, 0.021f);
        }
    }
    EXPECT_TRUE(sawLand && sawJump) << "both slashes come up";
}

TEST_F(PeaRaiderFight, SlashesComingFasterThanTheyLastEachStillStrike) {
    // A slash lasts 0.75 or 1.2 s; one every 0.3 s overlaps the ones before, and the end of an older one
    // must not cut off the newest.
    LogCasts();
    raider->phase1A.castInterval = 0.3f;
    raider->phase1A.durationRange = {100, 100};
    ASSERT_TRUE(Enter());
    raider->SetBattleStarted(true);
    int slashes = 0;
    for (int i = 0; i < 300; ++i) {
        const float before = raider->phase1A._timeBeforeCast;
        w.Steps(1);
        if (raider->phase1A._timeBeforeCast < before) ++slashes;  // the beat came round: a slash began
    }
    ASSERT_GE(slashes, 15);
    raider->phase1A.castInterval = 100;  // no more; the last ones play out
    w.Seconds(1.5f);
    EXPECT_EQ(land.Count() + sky.Count(), slashes);
}

TEST_F(PeaRaiderFight, TheBattleOpensWithTheSlashesThenShufflesAllThree) {
    LogCasts();
    raider->phase1A.castInterval = 100;  // no slash: this is about the order alone
    raider->phase1A.durationRange = {0.3f, 0.3f};
    raider->phase1B1.durationRange = {0.2f, 0.2f};
    raider->phase1B2.durationRange = {0.2f, 0.2f};
    ASSERT_TRUE(Enter());
    Random::InitState(5);
    raider->SetBattleStarted(true);
    std::vector<BossAI::BossPhase*> order{raider->ActivePhase()};
    for (int i = 0; i < 600 && order.size() < 13; ++i)
        if (StepAndDrew()) order.push_back(raider->ActivePhase());
    ASSERT_EQ(order.size(), 13u);
    EXPECT_EQ(order[0], &raider->phase1A) << "the first attack is always the slashes, not drawn";
    for (size_t c = 1; c + 3 <= order.size(); c += 3) {
        std::vector<BossAI::BossPhase*> cycle(order.begin() + static_cast<long>(c),
                                              order.begin() + static_cast<long>(c + 3));
        std::sort(cycle.begin(), cycle.end());
        EXPECT_TRUE(std::adjacent_find(cycle.begin(), cycle.end()) == cycle.end()) << "cycle at " << c;
    }
}

// The slashes end only on the ground; a slash under way when the phase changes still strikes.
TEST_F(PeaRaiderFight, TheSlashPhaseEndsOnlyOnceTheRaiderHasLanded) {
    LogCasts();
    raider->phase1A.castInterval = 100;
    raider->phase1A.durationRange = {0.1f, 0.1f};
    ASSERT_TRUE(Enter());
    raider->SetBattleStarted(true);
    raider->SetVelocity({0, 19.047619f});
    int changed = -1;
    for (int i = 1; i <= 200 && changed < 0; ++i)
        if (StepAndDrew()) changed = i;
    ASSERT_GT(changed, 0);
    EXPECT_NEAR(changed * w.StepLength(), 0.7f, 0.05f) << "not before the landing";
    EXPECT_FLOAT_EQ(Relative().y, 0);
}

// Reset clears only the phase's start: a summon left with 0.8 of its 1 s counted calls again 0.2 s after
// its second update when it is drawn again.
TEST_F(PeaRaiderFight, CastTimersSurviveAReset) {
    LogCasts();
    PeaRaider::Phase1B& p = raider->phase1B1;
    p.castInterval = 1;
    p.durationRange = {5, 5};
    ASSERT_TRUE(Enter());
    p._timeBeforeCast = 0.8f;
    p._initialized = true;
    p.Reset();
    w.Steps(1);  // inside a frame, so the phase sees the frame time
    p.OnUpdate();
    const float second = Time::GameTime();
    for (int i = 0; i < 20 && summon1.Count() == 0; ++i) {
        w.Steps(1);
        p.OnUpdate();
    }
    ASSERT_EQ(summon1.Count(), 1);
    EXPECT_NEAR(summon1.times[0] - second, 0.2f, 0.021f);
}

TEST_F(PeaRaiderFight, ItsDeathStopsTheHeroWhereItStands) {
    Entities::FollowCamera* camera = w.MakeCamera();
    ASSERT_TRUE(Enter());
    ASSERT_GT(w.hero->MovementModule()->RunSpeed(), 0);
    raider->GetBoss()->GetDamage(1e6f);
    w.Steps(1);
    EXPECT_EQ(w.Movement().RunSpeed(), 0);
    EXPECT_EQ(w.Move(), Character::CharacterAnimation::Idle);
    EXPECT_TRUE(w.Input().JumpLocked && w.Input().DiveLocked && w.Input().WeaponSkillLocked);
    EXPECT_FALSE(camera->enabled());
    EXPECT_GT(Facing(), 0) << "it turns to face the hero";
}

TEST(PeaRaiderData, PhaseDataThatCannotWorkRefusesTheStage) {
    BossRig::ExpectEachRefused<PeaRaider>(
        "Bosses/PeaRaider", "豌豆掠夺者",
        {{"phase0", "runSpeed", [](PeaRaider& r) { r.phase0.runSpeed = 0; }},
         {"phase1A", "skillOnSky", [](PeaRaider& r) { r.phase1A.skillOnSky = nullptr; }},
         {"phase1B2", "skill", [](PeaRaider& r) { r.phase1B2.skill = nullptr; }},
         {"phase1B1", "durationRange",
          [](PeaRaider& r) {
              r.phase1B1.durationRange = {3, 2};
          }},
         {"phase1A", "castInterval", [](PeaRaider& r) { r.phase1A.castInterval = 0; }}});
}

}  // namespace
