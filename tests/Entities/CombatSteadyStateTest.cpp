// A running stage with pickups and damage sources at work allocates nothing per frame: an addition
// following the hero, coins flying in, a destroyed source falling and fading, sources waiting for contact.
#include <gtest/gtest.h>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/AbsorbCoins.h"
#include "Scripts/Entities/Coin.h"
#include "Scripts/Entities/PropOrbAddition.h"
#include "Scripts/Entities/SuperRunShield.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Features/DropAnimation.h"
#include "tests/Character/HeroFixture.h"
#include "tests/Support/AllocationCounter.h"

using namespace Engine;

TEST(CombatSteadyState, PickupsAndSourcesAllocateNothingPerFrame) {
    HeroTest::HeroWorld w;
    w.world.CreateObject("Recorder")->AddComponent<Core::GamingRecorder>();
    w.MakeCamera();
    w.MakeLand({-5, 0}, 400);
    Character::ZombieCharacter* hero = w.MakeHero({0, 0});
    w.Settle();

    GameObject* shield = w.world.CreateObject("Shield", &hero->transform());
    auto* addition = shield->AddComponent<Entities::PropOrbAddition>();
    addition->duration = 1000;
    addition->lockHealth = true;
    shield->AddComponent<Entities::SuperRunShield>();

    for (int i = 0; i < 20; ++i) {
        GameObject* coin = w.world.CreateObject("Coin");
        coin->transform().SetPosition({float(i), 60.f + i, 0});
        coin->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        coin->AddComponent<Entities::Coin>();
        coin->AddComponent<Entities::AbsorbCoins::AbsorbMovement>();
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* plant = w.world.CreateObject("Pea");
        plant->transform().SetPosition({300.f + i * 3, 5, 0});
        plant->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        plant->AddComponent<SpriteRenderer>();
        auto* d = plant->AddComponent<Features::CollisionDamage>();
        d->hasDestroyAnimation = i % 2 == 0;
    }
    // Long enough at the shield's speed for as many run dusts to be out at once as ever will be: the
    // copies are made then, and used again from there on.
    w.Steps(40);
    std::vector<Features::CollisionDamage*> sources;
    w.world.FindObjectsOfType(sources);
    for (Features::CollisionDamage* d : sources)
        if (d->hasDestroyAnimation) d->DestroySelf();  // these fall and fade during the measured frames
    w.Steps(3);

    size_t before = TestSupport::AllocationCount();
    w.Steps(25);
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);

    EXPECT_TRUE(hero->LockHealth());
    EXPECT_FLOAT_EQ(w.Movement().RunSpeed(), 20);
    EXPECT_NE(w.world.FindObjectOfType<Features::DropAnimation>(), nullptr) << "still fading when measured";
}
