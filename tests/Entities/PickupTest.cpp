// Pickups on a running stage: coins collected by the hero or its mount, coins pulled in by the absorbing
// area, orbs that attach a timed addition, and the super run with its shield and camera lead.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/AbsorbCoins.h"
#include "Scripts/Entities/Coin.h"
#include "Scripts/Entities/PropOrb.h"
#include "Scripts/Entities/PropOrbAddition.h"
#include "Scripts/Entities/SuperRunShield.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/UI/RideController.h"
#include "tests/Character/HeroFixture.h"

using namespace Engine;
using Entities::FollowCamera;

namespace {

// The constructor builds a running stage with a recorder, an audio manager and a settled hero, and
// the Make helpers put pickups in its way. Effects and additions are templates that live outside
// the world, so Count and HeroChild see just the copies made from them.
class PickupTest : public ::testing::Test {
protected:
    PickupTest() {
        recorder = w.world.CreateObject("Recorder")->AddComponent<Core::GamingRecorder>();
        w.world.CreateObject("Audio")->AddComponent<Core::AudioManager>();
        // Long enough that every one-shot object of a test is still there when it is counted.
        coinSound = AudioClip::MakeSilent("CoinTest", 30);
        sparkle = Template("Sparkle");
        w.MakeLand({-5, 0}, 400);
        hero = w.MakeHero({0, 0});
        w.Settle();
    }
    // The world does not hold the templates, so they are freed here. The destructor body runs
    // before the members are destroyed, so the world still exists at this point.
    ~PickupTest() override {
        for (GameObject* t : templates) World::DestroyDetached(t);
    }

    GameObject* Template(const char* name) {
        // The list is what frees the template later; an object made with new elsewhere would not
        // be covered.
        templates.push_back(new GameObject(name));
        return templates.back();
    }
    // A coin of radius 0.3 at the height of the hero's middle unless told otherwise.
    Entities::Coin* MakeCoin(float x, float y = 0.6f) {
        GameObject* g = w.world.CreateObject("Coin");
        g->transform().SetPosition({x, y, 0});
        auto* circle = g->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.3f);
        circle->SetIsTrigger(true);
        auto* coin = g->AddComponent<Entities::Coin>();
        coin->collectEffect = sparkle;
        coin->collectSound = coinSound;
        return coin;
    }
    // The orb spans heights 0.2 to 1, across the path of a hero running on the ground. The
    // addition is a template, and what the hero gets on touching the orb is a copy of it.
    Entities::PropOrb* MakeOrb(float x, GameObject* addition) {
        GameObject* g = w.world.CreateObject("Orb");
        g->transform().SetPosition({x, 0.6f, 0});
        auto* circle = g->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.4f);
        circle->SetIsTrigger(true);
        auto* orb = g->AddComponent<Entities::PropOrb>();
        orb->addition = addition;
        orb->pickUpEffect = Template("Glow");
        return orb;
    }
    // Returns the component on the template, so a test can add further components to its object
    // before an orb hands out a copy.
    Entities::PropOrbAddition* MakeAddition(const char* name, float duration, bool lockHealth) {
        GameObject* t = Template(name);
        auto* a = t->AddComponent<Entities::PropOrbAddition>();
        a->duration = duration;
        a->lockHealth = lockHealth;
        a->endEffect = Template("Pop");
        return a;
    }
    // Steps until the hero has passed `x`.
    void RunPast(float x) {
        // A fatal ASSERT in a helper ends the helper, not the test that called it, so after a
        // timeout the test goes on to its own checks.
        ASSERT_GT(w.StepUntil([&] { return w.HeroAt().x > x; }, 2000), 0);
    }
    // Looks at the roots and their direct children, which is where dropped effects and attached
    // additions are found; anything deeper is not counted. Roots already being destroyed are left
    // out.
    int Count(const char* name) const {
        int n = 0;
        for (GameObject* r : w.world.Roots()) {
            if (r->IsDestroying()) continue;
            n += r->Name() == name;
            for (size_t i = 0; i < r->transform().ChildCount(); ++i)
                n += r->transform().GetChild(i)->gameObject()->Name() == name;
        }
        return n;
    }
    // Gives null both when there is no such child and when it is already being destroyed, so a
    // null result means the addition has ended.
    GameObject* HeroChild(const char* name) const {
        Transform* t = hero->transform().Find(name);
        return t && !t->gameObject()->IsDestroying() ? t->gameObject() : nullptr;
    }

    HeroTest::HeroWorld w;
    Core::GamingRecorder* recorder = nullptr;
    Character::ZombieCharacter* hero = nullptr;
    AudioClip* coinSound = nullptr;
    GameObject* sparkle = nullptr;
    std::vector<GameObject*> templates;
};

}  // namespace

TEST_F(PickupTest, CoinsCountGiveRageAndPlayTheirSoundAtMostOncePerBurst) {
    // All five share one position and so are touched in the same step. At a run speed of 10, the
    // row's spacing of one unit makes the tenth of a second between its coins.
    for (int i = 0; i < 5; ++i) MakeCoin(5);       // one burst: five coins taken in the same step
    for (int i = 0; i < 3; ++i) MakeCoin(10 + i);  // a row, a tenth of a second apart
    RunPast(14);
    EXPECT_EQ(recorder->CoinCollectCount(), 8);
    // Eight coins at 0.3 each give 2.4.
    EXPECT_NEAR(hero->Rage(), 8 * 0.3f, 1e-4);
    EXPECT_EQ(Count("Coin"), 0);
    EXPECT_EQ(Count("Sparkle"), 8) << "every coin leaves its effect";
    // The sound objects carry the clip's name. The clip lasts 30 seconds, so none of them has gone
    // by the time they are counted.
    EXPECT_EQ(Count("OneAudio<CoinTest>"), 1 + 3) << "the burst sounds once, the row once per coin";

    // Coins still count while the ultimate skill is locked, but give no rage.
    w.Input().UltimateSkillLocked = true;
    MakeCoin(20);
    RunPast(21);
    EXPECT_EQ(recorder->CoinCollectCount(), 9);
    EXPECT_NEAR(hero->Rage(), 8 * 0.3f, 1e-4);
}

TEST_F(PickupTest, TheMountCollectsCoinsButNotOrbs) {
    // Builds two movers that differ in one thing, the ride component. Both are kinematic, so they
    // keep their height and speed: from x = -3 at 10 units per second, 100 steps take them to
    // about 17, past the coins at 2 and the orb at 6.
    auto mover = [&](const char* name, float y, bool ride) {
        GameObject* g = w.world.CreateObject(name);
        g->transform().SetPosition({-3, y, 0});
        auto* body = g->AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetVelocity({10, 0});
        g->AddComponent<BoxCollider2D>();
        if (ride) g->AddComponent<UI::RideController>();
        return g;
    };
    // Heights 20 and 30 keep the two lanes apart from each other and from the hero on the ground.
    mover("Mount", 20, true);
    mover("Crate", 30, false);
    // A Ref tests false once its object is destroyed, so it can still be asked after the coin is
    // gone, where a plain pointer would dangle.
    Ref<GameObject> mountCoin = MakeCoin(2, 20)->gameObject();
    Ref<GameObject> crateCoin = MakeCoin(2, 30)->gameObject();
    Ref<GameObject> orb = MakeOrb(6, MakeAddition("Shield", 1, true)->gameObject())->gameObject();
    // Orbs are made at the hero's height; this one is lifted into the mount's lane, so that the
    // mount meets it and the hero does not.
    orb->transform().SetPosition({6, 20, 0});
    w.Steps(100);
    EXPECT_FALSE(mountCoin);
    EXPECT_TRUE(crateCoin) << "only the hero and its mount collect";
    EXPECT_TRUE(orb) << "a mount does not pick up orbs";
    EXPECT_EQ(recorder->CoinCollectCount(), 1);
}

TEST_F(PickupTest, TheAbsorbingAreaPullsCoinsToTheHero) {
    // As a child of the hero the area travels with it.
    GameObject* area = w.world.CreateObject("Magnet", &hero->transform());
    area->transform().SetLocalPosition({0, 0.6f, 0});
    auto* circle = area->AddComponent<CircleCollider2D>();
    circle->SetRadius(4);
    circle->SetIsTrigger(true);
    area->AddComponent<Entities::AbsorbCoins>();

    // A coin high above the run, far out of the hero's way, would never be touched without the pull.
    Vec2 c = hero->CenterPoint();
    // Both coins start within the radius of 4: their distances from the hero's centre are about
    // 3.6 and 3.35.
    Entities::Coin* ahead = MakeCoin(c.x + 2, c.y + 3);
    Entities::Coin* behind = MakeCoin(c.x - 1.5f, c.y + 3);
    // The area has to touch the coins before it gives them the movement. The asserts below make
    // sure the pull has begun before speeds are measured.
    w.Steps(2);
    ASSERT_NE(ahead->GetComponent<Entities::AbsorbCoins::AbsorbMovement>(), nullptr);
    ASSERT_NE(behind->GetComponent<Entities::AbsorbCoins::AbsorbMovement>(), nullptr);

    // Each call advances the world by one step, so the two coins are measured in successive steps,
    // not in the same one.
    auto stepOf = [&](Entities::Coin* coin) {
        Vec2 before = coin->transform().Position().XY();
        w.Steps(1);
        return (coin->transform().Position().XY() - before).Magnitude();
    };
    float step = w.StepLength();
    EXPECT_NEAR(stepOf(ahead), 10 * step, 1e-3) << "a coin ahead flies at 10";
    // Read after the first measurement, so it is the hero's speed just before the step in which
    // the coin behind is measured. At 10 that coin covers 20 * 0.02 = 0.4 in the step, against 0.2
    // for the one ahead.
    float heroSpeed = w.Movement().VelocityX();
    EXPECT_NEAR(stepOf(behind), (heroSpeed + 10) * step, 1e-3)
        << "a coin behind flies 10 faster than the hero";
    EXPECT_EQ(behind->transform().Position().z, 0);

    w.Steps(60);
    EXPECT_EQ(recorder->CoinCollectCount(), 2) << "pulled coins are collected by the hero's own touch";
}

TEST_F(PickupTest, AnOrbAttachesAShieldThatFollowsTheHeroForItsDuration) {
    Entities::PropOrbAddition* shield = MakeAddition("Shield", 1, true);
    Ref<GameObject> orb = MakeOrb(3, shield->gameObject())->gameObject();
    RunPast(3);
    w.Steps(1);

    EXPECT_FALSE(orb);
    EXPECT_EQ(Count("Glow"), 1);
    GameObject* attached = HeroChild("Shield");
    ASSERT_NE(attached, nullptr);
    EXPECT_TRUE(hero->LockHealth());

    // A plant in the way does not hurt the shielded hero.
    GameObject* thorn = w.world.CreateObject("Thorn");
    // Two units ahead at the height of the hero's centre: in 20 steps the hero runs 4 units and so
    // passes right through it.
    thorn->transform().SetPosition({hero->CenterPoint().x + 2, hero->CenterPoint().y, 0});
    thorn->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    thorn->AddComponent<Features::CollisionDamage>();
    w.Steps(20);
    EXPECT_FLOAT_EQ(hero->Health(), 100);
    Vec2 at = attached->transform().Position().XY();
    EXPECT_NEAR(at.x, hero->CenterPoint().x, 1e-4) << "the addition follows the hero's centre";
    EXPECT_NEAR(at.y, hero->CenterPoint().y, 1e-4);

    // A paused game pauses the addition.
    Time::SetTimeScale(0);
    // These frames add up to 3.3 seconds, over three times the shield's duration. At a time scale
    // of 0 none of it may count.
    for (int i = 0; i < 200; ++i) w.world.Frame(1.0 / 60);
    // The scale is set through a static call, not on the world, so it has to be put back before
    // time is needed again.
    Time::SetTimeScale(1);
    EXPECT_NE(HeroChild("Shield"), nullptr);

    // With the 20 steps before the pause this makes 60, or 1.2 seconds of running time, past the
    // duration of 1.
    w.Steps(40);
    EXPECT_EQ(HeroChild("Shield"), nullptr);
    EXPECT_FALSE(hero->LockHealth());
    EXPECT_EQ(Count("Pop"), 1) << "the end effect appears once";
}

// Under a rope the hero is drawn upside down below the line its collider runs on: its glow goes with
// the drawn hero, and comes back up with it.
TEST_F(PickupTest, TheAdditionStaysWithTheHeroDrawnUnderARope) {
    // Five seconds outlast the test, so the addition cannot end between the checks.
    Entities::PropOrbAddition* shield = MakeAddition("Shield", 5, true);
    MakeOrb(3, shield->gameObject());
    RunPast(3);
    w.Steps(1);
    GameObject* attached = HeroChild("Shield");
    ASSERT_NE(attached, nullptr);
    // Setting the animation directly is enough to have the body drawn upside down; no rope is
    // needed.
    w.Anim().SetAnimation(Character::CharacterAnimation::RunDown);
    w.Steps(2);
    ASSERT_LT(w.Anim().body.Get()->transform().LocalScale().y, 0) << "drawn upside down";
    const float heroY = hero->transform().Position().y;
    Vec2 at = attached->transform().Position().XY();
    EXPECT_NEAR(at.x, hero->CenterPoint().x, 1e-4);
    // The centre is mirrored about the hero's own height: if it lies 0.6 above, the addition must
    // lie 0.6 below.
    EXPECT_NEAR(at.y, heroY - (hero->CenterPoint().y - heroY), 1e-4)
        << "below the rope, round the drawn body";
    w.Anim().SetAnimation(Character::CharacterAnimation::Run);
    w.Steps(2);
    at = attached->transform().Position().XY();
    EXPECT_NEAR(at.y, hero->CenterPoint().y, 1e-4) << "back on top";
}

TEST_F(PickupTest, AnAdditionWithoutDurationEndsInItsFirstFrame) {
    MakeOrb(3, MakeAddition("Flash", 0, true)->gameObject());
    // The pick-up glow shows that the orb was taken. Without waiting for it, the missing child and
    // the open lock below would also pass before the hero had reached the orb.
    ASSERT_GT(w.StepUntil([&] { return Count("Glow") == 1; }), 0);
    EXPECT_EQ(HeroChild("Flash"), nullptr);
    EXPECT_FALSE(hero->LockHealth()) << "set and cleared in the same frame";
    EXPECT_EQ(Count("Pop"), 1);
}

TEST_F(PickupTest, TheSuperRunSpeedsTheHeroAndLeadsTheCameraWhileItLasts) {
    FollowCamera* camera = w.MakeCamera();
    // A speed other than the usual 10, so that the check at the end can tell a restored speed from
    // a default one.
    w.Movement().SetRunSpeed(7);
    // The addition itself does not lock health, so the lock seen below must come from the super
    // run component.
    Entities::PropOrbAddition* run = MakeAddition("SuperRun", 1, false);
    run->gameObject()->AddComponent<Entities::SuperRunShield>();
    MakeOrb(3, run->gameObject());
    RunPast(3);
    w.Steps(2);

    ASSERT_NE(HeroChild("SuperRun"), nullptr);
    EXPECT_FLOAT_EQ(w.Movement().RunSpeed(), Entities::SuperRunShield::SuperRunSpeed);
    EXPECT_NEAR(w.Movement().VelocityX(), 20, 1e-3);
    EXPECT_TRUE(hero->LockHealth());
    // The lead takes the x offset from -4 to 4, and the doubled offset speed gets the camera there
    // in half a second.
    EXPECT_EQ(camera->TargetOffset, FollowCamera::DefaultOffset + Vec2(8, 0));
    EXPECT_FLOAT_EQ(camera->OffsetSpeed, 16);

    // 55 steps are 1.1 seconds, just past the duration.
    w.Steps(55);
    EXPECT_EQ(HeroChild("SuperRun"), nullptr);
    EXPECT_FLOAT_EQ(w.Movement().RunSpeed(), 7) << "the speed before the run comes back";
    EXPECT_FALSE(hero->LockHealth());
    EXPECT_EQ(camera->TargetOffset, FollowCamera::DefaultOffset);
    EXPECT_FLOAT_EQ(camera->OffsetSpeed, 8);
}

TEST_F(PickupTest, ASuperRunEndingWithoutCameraRestoresNothing) {
    FollowCamera* camera = w.MakeCamera();
    Entities::PropOrbAddition* run = MakeAddition("SuperRun", 1, false);
    run->gameObject()->AddComponent<Entities::SuperRunShield>();
    MakeOrb(3, run->gameObject());
    RunPast(3);
    w.Steps(2);
    ASSERT_NE(HeroChild("SuperRun"), nullptr);
    // The camera goes while the run is on. The addition still ends on time, but the run's speed of
    // 20 and its health lock stay with the hero.
    w.world.Destroy(camera->gameObject());
    w.Steps(60);
    EXPECT_EQ(HeroChild("SuperRun"), nullptr);
    EXPECT_FLOAT_EQ(w.Movement().RunSpeed(), 20);
    EXPECT_TRUE(hero->LockHealth());
}

TEST_F(PickupTest, ASuperRunGoneBeforeItsFirstFrameLeavesTheHeroAndCameraAlone) {
    FollowCamera* camera = w.MakeCamera();
    w.Movement().SetRunSpeed(7);
    // Neither 16, which a run sets, nor 8, which it leaves behind, so a write by either its start
    // or its end would show.
    camera->OffsetSpeed = 3;
    // Made directly under the hero, without orb or template, so that it can be destroyed before a
    // single step has run.
    GameObject* run = w.world.CreateObject("SuperRun", &hero->transform());
    run->AddComponent<Entities::SuperRunShield>();
    w.world.Destroy(run);  // in the frame it was made: it never started
    w.Steps(2);
    EXPECT_EQ(HeroChild("SuperRun"), nullptr);
    EXPECT_FLOAT_EQ(w.Movement().RunSpeed(), 7) << "a run that never began gives back no speed";
    EXPECT_NEAR(w.Movement().VelocityX(), 7, 1e-3);
    EXPECT_FALSE(hero->LockHealth());
    EXPECT_FLOAT_EQ(camera->OffsetSpeed, 3);
}

TEST_F(PickupTest, APulledCoinCountsAsBehindAgainstTheHerosFacingAndNeverFlees) {
    w.Movement().RunReverse = true;
    w.Movement().SetRunSpeed(20);
    w.Steps(2);
    ASSERT_NEAR(w.Movement().VelocityX(), -20, 1e-3);
    ASSERT_LT(hero->transform().LocalScale().x, 0) << "the hero faces left";
    // Running left, the coin on the left is ahead (pulled at 10) and the one on the right behind (pulled
    // at the hero's forward speed plus 10: 30). The old rule, x < hero x, left the one ahead hanging.
    Vec2 c = hero->CenterPoint();
    // These coins get the movement directly, with no absorbing area, and have no collider that
    // could be touched. At 30 units away the direction to the hero hardly turns in five steps, so
    // the straight distance from start to end can stand for the path flown.
    GameObject* ahead = w.world.CreateObject("Coin");
    ahead->transform().SetPosition({c.x - 30, c.y + 5, 0});
    ahead->AddComponent<Entities::AbsorbCoins::AbsorbMovement>();
    GameObject* behind = w.world.CreateObject("Coin");
    behind->transform().SetPosition({c.x + 30, c.y + 5, 0});
    behind->AddComponent<Entities::AbsorbCoins::AbsorbMovement>();
    const Vec2 aheadFrom = ahead->transform().Position().XY(),
               behindFrom = behind->transform().Position().XY();
    w.Steps(5);
    // Five steps are 0.1 seconds: 1 unit for the coin ahead and 3 for the one behind.
    const float t = 5 * w.StepLength();
    EXPECT_NEAR((ahead->transform().Position().XY() - aheadFrom).Magnitude(), 10 * t, 1e-3);
    EXPECT_NEAR((behind->transform().Position().XY() - behindFrom).Magnitude(), 30 * t, 1e-3);
}

// The lock is held while any holder still holds it: the first protection to end must not unlock a hero
// that another still protects (the old switch was cleared by whichever ended first).
TEST_F(PickupTest, TheHealthLockHoldsUntilTheLastProtectionEnds) {
    struct Case {
        const char* what;
        bool secondIsSuperRun;
    };
    // Both cases use the same hero on the same stage, so the orbs are placed from where it stands
    // at the start of each.
    for (const Case c : {Case{"two shields", false}, Case{"a shield and a super run", true}}) {
        SCOPED_TRACE(c.what);
        w.MakeCamera();
        Entities::PropOrbAddition* first = MakeAddition("Shield", 0.5f, true);
        // A super run has to hold the lock by itself, so the addition's own lock is off in that
        // case.
        Entities::PropOrbAddition* second = MakeAddition("Second", 1.5f, !c.secondIsSuperRun);
        if (c.secondIsSuperRun) second->gameObject()->AddComponent<Entities::SuperRunShield>();
        const float x = hero->transform().Position().x;
        // The longer protection is taken first and the shorter one 2 units later. The shorter
        // still ends first, at 0.5 seconds against 1.5, which leaves the hero under the older one
        // alone.
        MakeOrb(x + 3, second->gameObject());
        MakeOrb(x + 5, first->gameObject());
        RunPast(x + 5);
        w.Steps(2);
        ASSERT_NE(HeroChild("Shield"), nullptr);
        ASSERT_NE(HeroChild("Second"), nullptr);
        ASSERT_GT(w.StepUntil([&] { return HeroChild("Shield") == nullptr; }), 0);
        w.Steps(1);
        ASSERT_NE(HeroChild("Second"), nullptr);
        EXPECT_TRUE(hero->LockHealth()) << "the second protection still shows";
        ASSERT_GT(w.StepUntil([&] { return HeroChild("Second") == nullptr; }, 200), 0);
        // One step more, so that the lock is read after the ending has taken full effect.
        w.Steps(1);
        EXPECT_FALSE(hero->LockHealth());
    }
}
