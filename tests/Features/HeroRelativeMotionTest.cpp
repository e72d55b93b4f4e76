// Behaviours that move a plant or prop in relation to the hero or the camera: the charger's wait and
// charge, the turner, the fleer, the runner, the locked follower, the screen-fixed prop and the parallax
// drift.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Render/Camera.h"
#include "Scripts/Features/EscapeWhenCharacterClose.h"
#include "Scripts/Features/GroundObject.h"
#include "Scripts/Features/KeepScreenPosition.h"
#include "Scripts/Features/LockCharacterAfterTrigger.h"
#include "Scripts/Features/RunAndStop.h"
#include "Scripts/Features/StayAndCharge.h"
#include "Scripts/Features/TurnAndChaseAfterCharacterCross.h"
#include "tests/Features/HeroRelativeFixture.h"

using namespace Engine;
using namespace CombatTest;

namespace {

class HeroRelative : public HeroRelativeFixture {
public:
    using CombatFixture::CountNamed;
    using CombatFixture::Frames;
    using CombatFixture::MakeHero;
    using CombatFixture::Seconds;
    using CombatFixture::world;
    using HeroRelativeFixture::At;
    using HeroRelativeFixture::MakePlant;
    using HeroRelativeFixture::MakeRunningHero;
};

// One fresh world per case of a table.
class Scene : public HeroRelative {
public:
    void TestBody() override {}
};

constexpr float Step = 0.02f;

}  // namespace

// The hero runs at 10 from x 0 towards a charger at x 40. Frames are counted from the one in which the
// charger took its place 10 units ahead.
TEST_F(HeroRelative, StayAndChargeWaitsAheadThenChargesAndGoesBehindTheHero) {
    struct Case {
        float stayTime;
        bool windsUp;  // plays ChargeUp and Charge
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, true}}) {
        SCOPED_TRACE(c.stayTime);
        Scene w;
        Character::ZombieCharacter* hero = w.MakeRunningHero({0, 0}, 10);
        GameObject* plant = w.MakePlant("Charger", {40, 0});
        auto* charge = plant->AddComponent<Features::StayAndCharge>();
        charge->stayTime = c.stayTime;

        int frame = 0, reached = -1, chargeUp = -1, charging = -1, gone = -1;
        float worstStayGap = 0, heroAtReach = 0;
        for (; frame < 600 && gone < 0; ++frame) {
            float heroBefore = hero->transform().Position().x;
            w.Frames(1);
            if (w.CountNamed("Charger") == 0) {
                gone = frame;
                break;
            }
            if (reached < 0 && charge->ReachedStayPosition()) {
                reached = frame;
                heroAtReach = heroBefore;
            }
            if (reached < 0) {
                EXPECT_FLOAT_EQ(w.At(plant).x, 40) << "does not move before the hero comes near";
                continue;
            }
            std::string state = HeroRelativeFixture::StateOf(plant);
            if (chargeUp < 0 && state == "ChargeUp") chargeUp = frame;
            if (charging < 0 && state == "Charge") charging = frame;
            bool staying = frame - reached < std::lround(c.stayTime / Step);
            if (staying) worstStayGap = std::max(worstStayGap, std::fabs(w.At(plant).x - heroBefore - 10));
        }
        ASSERT_GE(reached, 0);
        EXPECT_NEAR(heroAtReach, 30, 0.21f) << "reached when the hero came within 10";
        EXPECT_LT(worstStayGap, 0.01f) << "kept 10 units ahead while staying";
        if (c.windsUp) {
            EXPECT_NEAR(chargeUp - reached, c.stayTime * 0.667f / Step, 1.5f);
            EXPECT_NEAR(charging - reached, c.stayTime / Step, 1.5f);
        } else {
            EXPECT_EQ(chargeUp, -1);
            EXPECT_EQ(charging, -1);
        }
        // From 10 ahead to 10 behind, closing at 30 per second relative to the hero.
        ASSERT_GE(gone, 0) << "removed once 10 units behind the hero";
        EXPECT_NEAR((gone - reached) * Step, c.stayTime + 20.f / 30.f, 0.06f);
    }
}

// Whatever the hero's run speed, the charge moves left at chargeSpeed - 10 in the world.
TEST_F(HeroRelative, ChargerClosesInAtChargeSpeedMinusTenInTheWorld) {
    Character::ZombieCharacter* hero = MakeRunningHero({0, 0}, 6);
    GameObject* plant = MakePlant("Charger", {10, 0});
    plant->AddComponent<Features::StayAndCharge>()->stayTime = 0;
    Frames(3);
    float x0 = At(plant).x;
    Frames(10);
    EXPECT_NEAR((At(plant).x - x0) / (10 * Step), -20, 0.01f);
    EXPECT_GT(At(plant).x, hero->transform().Position().x - 10);
}

// The plant faces one way; the hero runs past it in that way and the plant turns after it once the hero
// is more than turnDistance past.
TEST_F(HeroRelative, TurnerTurnsOnceTheHeroIsPastAndChasesIt) {
    for (float facing : {1.f, -1.f}) {
        SCOPED_TRACE(facing);
        Scene w;
        Character::ZombieCharacter* hero = w.MakeRunningHero({-10 * facing, 3}, 10 * facing);
        GameObject* plant = w.MakePlant("Turner", {0, 0}, facing);
        plant->AddComponent<Features::TurnAndChaseAfterCharacterCross>();
        int frame = 0;
        while (plant->GetComponent<Features::TurnAndChaseAfterCharacterCross>() && frame < 300) {
            float passed = facing * hero->transform().Position().x;
            w.Frames(1);
            ++frame;
            if (plant->GetComponent<Features::TurnAndChaseAfterCharacterCross>() &&
                !plant->GetComponent<Features::TurnAndChaseAfterCharacterCross>()->IsDestroying()) {
                EXPECT_LE(passed, 5.0001f) << "not before the hero is 5 past";
            }
        }
        float heroPast = facing * hero->transform().Position().x;
        EXPECT_GT(heroPast, 5);
        EXPECT_LT(heroPast, 5.5f);
        EXPECT_EQ(HeroRelativeFixture::StateOf(plant), "Run");
        EXPECT_EQ(plant->transform().LocalScale().x, -facing);
        EXPECT_EQ(plant->GetComponent<Rigidbody2D>()->Velocity().x, 8 * facing);
        w.Seconds(4.9f);
        EXPECT_EQ(w.CountNamed("Turner"), 1);
        EXPECT_EQ(HeroRelativeFixture::StateOf(plant), "Run") << "turned once";
        w.Seconds(0.2f);
        EXPECT_EQ(w.CountNamed("Turner"), 0) << "gone 5 s after the turn";
    }
}

TEST_F(HeroRelative, FleerRunsOffWhenTheHeroComesCloseOrIsAlreadyPast) {
    struct Case {
        float plantX;
        int framesToFlee;  // the hero starts at 0 and runs at 10
    };
    for (Case c : {Case{20, 76}, Case{-3, 1}}) {
        SCOPED_TRACE(c.plantX);
        Scene w;
        w.MakeRunningHero({0, 3}, 10);
        GameObject* plant = w.MakePlant("Fleer", {c.plantX, 0});
        GameObject* sign = w.world.CreateObject("Sign");
        sign->SetActive(false);
        auto* escape = plant->AddComponent<Features::EscapeWhenCharacterClose>();
        escape->escapeSign = sign;
        int frame = 0;
        while (plant->GetComponent<Features::EscapeWhenCharacterClose>() && frame < 300) {
            w.Frames(1);
            ++frame;
        }
        EXPECT_NEAR(frame, c.framesToFlee, 1);
        EXPECT_EQ(HeroRelativeFixture::StateOf(plant), "Run");
        EXPECT_EQ(plant->transform().LocalScale().x, -1);
        EXPECT_EQ(plant->GetComponent<Rigidbody2D>()->Velocity().x, 8);
        EXPECT_TRUE(sign->activeSelf());
        w.Seconds(9.9f);
        EXPECT_EQ(w.CountNamed("Fleer"), 1);
        w.Seconds(0.2f);
        EXPECT_EQ(w.CountNamed("Fleer"), 0) << "gone 10 s after fleeing";
    }
}

TEST_F(HeroRelative, RunnerRunsThenStopsAfterStopTime) {
    GameObject* plant = MakePlant("Runner", {0, 0});
    plant->AddComponent<Features::RunAndStop>();
    Frames(1);
    EXPECT_EQ(StateOf(plant), "Run");
    EXPECT_EQ(plant->GetComponent<Rigidbody2D>()->Velocity().x, 5);
    Seconds(1.9f);
    EXPECT_EQ(StateOf(plant), "Run");
    Seconds(0.2f);
    EXPECT_EQ(StateOf(plant), "Idle");
    EXPECT_EQ(plant->GetComponent<Rigidbody2D>()->Velocity().x, 0);
    EXPECT_NEAR(At(plant).x, 10, 0.15f);
}

// The hero runs into a follower placed on its way, 2 units lower than the hero's centre.
TEST_F(HeroRelative, LockedFollowerKeepsItsDistanceAndFollowsTheHeightOnlyForLockTime) {
    struct Case {
        bool lockY;
        float heightAfterLock;  // the hero's centre is at y 0 and later rises to 3
    };
    for (Case c : {Case{false, -2}, Case{true, 0}}) {
        SCOPED_TRACE(c.lockY);
        Scene w;
        Character::ZombieCharacter* hero = w.MakeRunningHero({0, 0}, 10);
        GameObject* follower = w.MakePlant("Follower", {3, -1.5f});
        auto* lock = follower->AddComponent<Features::LockCharacterAfterTrigger>();
        lock->distanceX = 2;
        lock->lockCharacterY = c.lockY;
        w.Frames(40);
        ASSERT_EQ(lock->Held(), hero);
        EXPECT_NEAR(w.At(follower).x - hero->transform().Position().x, 2, 0.21f);
        // The centre sits at y 0: the follower started 1.5 lower, so 0.375 s at 4 per second bring it there.
        EXPECT_NEAR(w.At(follower).y, c.lockY ? hero->CenterPoint().y : -1.5f, 0.01f);
        w.Seconds(2);  // past lockTime
        CombatFixture::MoveTo(hero, {hero->transform().Position().x, 3});
        w.Frames(20);
        EXPECT_NEAR(w.At(follower).y, c.lockY ? 0 : -1.5f, 0.01f) << "the height stays after lockTime";
        EXPECT_NEAR(w.At(follower).x - hero->transform().Position().x, 2, 0.21f);

        // A second hero touching it later is not held.
        Character::ZombieCharacter* other = w.MakeHero(w.At(follower));
        w.Frames(5);
        EXPECT_EQ(lock->Held(), hero);
        (void)other;
    }
}

TEST_F(HeroRelative, ScreenFixedPropKeepsItsOffsetToTheCamera) {
    GameObject* cam = world.CreateObject("Camera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({1, 2, -10});
    GameObject* prop = world.CreateObject("Sign");
    prop->transform().SetPosition({4, 5, 0});
    prop->AddComponent<Features::KeepScreenPosition>();
    Frames(1);
    cam->transform().SetPosition({31, -4, -10});
    Frames(1);
    EXPECT_FLOAT_EQ(prop->transform().Position().x, 34);
    EXPECT_FLOAT_EQ(prop->transform().Position().y, -1);
    EXPECT_FLOAT_EQ(prop->transform().Position().z, 0);
}

TEST_F(HeroRelative, ParallaxObjectDriftsByItsShareOfTheHerosWay) {
    struct Case {
        float moveScale, x;  // the object starts at 6; the hero goes from 0 to 20
    };
    for (Case c : {Case{0, 20}, Case{0.5f, 13}, Case{1, 6}}) {
        SCOPED_TRACE(c.moveScale);
        Scene w;
        Character::ZombieCharacter* hero = w.MakeHero({0, 0});
        GameObject* tree = w.world.CreateObject("Tree");
        tree->transform().SetPosition({6, 1, 2});
        tree->AddComponent<Features::GroundObject>()->moveScale = c.moveScale;
        w.Frames(1);
        CombatFixture::MoveTo(hero, {20, 0});
        w.Frames(1);
        EXPECT_FLOAT_EQ(tree->transform().Position().x, c.x);
        EXPECT_FLOAT_EQ(tree->transform().Position().y, 1);
        EXPECT_FLOAT_EQ(tree->transform().Position().z, 2);
    }
}
