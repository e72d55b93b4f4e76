// The two ultimate skills and what they leave: the ghost hand's throw and recall, its eye row, the hand
// bomb's target and blast; the fireball shooter aimed at the boss and the meatball's hold and roll.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Data/AssetDatabase.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Features/AutoShoot.h"
#include "Scripts/Skills/EyeLine.h"
#include "Scripts/Skills/Meatball.h"
#include "Scripts/Skills/ShadowGhostHand.h"
#include "Scripts/Skills/SoulscorchRequiem.h"
#include "Scripts/Skills/ZombieHandBomb.h"
#include "tests/Features/CombatFixture.h"

using namespace Engine;
using CombatTest::Camp;

namespace SkillTest {
namespace {

class UltimateSkill : public CombatTest::CombatFixture {
protected:
    Character::ZombieCharacter* hero = nullptr;
    Skills::ShadowGhostHand hand;
    UltimateSkill() {
        hero = MakeHero({0, 0});
        hand.handWheel = MakeTemplate("Hand");
        GameObject* row = MakeTemplate("Eyes");
        auto* eyes = row->AddComponent<Skills::EyeLine>();
        for (int i = 0; i < 5; ++i) {
            auto* eye = new GameObject("Eye");
            eye->transform().SetParent(&row->transform());
            (new GameObject("Pupil"))->transform().SetParent(&eye->transform());
            eyes->eyes.emplace_back(eye);
        }
        hand.eyeLine = row;
        GameObject* bomb = MakeTemplate("Bomb");
        bomb->AddComponent<Skills::ZombieHandBomb>()->damage = 30;
        hand.handBomb = bomb;
        Frames(1);
    }
    // Ends the skill and returns the one bomb it left, or none.
    Skills::ZombieHandBomb* EndAndFindBomb() {
        hand.OnStart();
        hand.OnFinish();
        Frames(2);
        std::vector<Skills::ZombieHandBomb*> bombs;
        world.FindObjectsOfType(bombs);
        return bombs.size() == 1 ? bombs[0] : nullptr;
    }
    Vec2 HandAt() const { return hand.Hand()->transform().Position().XY(); }
    // Runs the skill as the hero's module does, for `s` seconds.
    void Run(float s) {
        const int n = static_cast<int>(std::lround(s / world.clock().fixedDeltaTime));
        for (int i = 0; i < n; ++i) {
            world.Frame(world.clock().fixedDeltaTime);
            hand.OnUpdate();
        }
    }
};

// A throw flies to 8 ahead of the hero at 15 a second; a recast calls it back, and only a hand back
// within reach is thrown again.
TEST_F(UltimateSkill, TheHandIsThrownRecalledAndThrownAgainOnlyOnceBack) {
    MoveTo(hero, {0, 2});
    Frames(1);
    hand.OnStart();
    EXPECT_NEAR(HandAt().x, hero->CenterPoint().x, 1e-4f);
    hand.OnRecast();
    ASSERT_TRUE(hand.Thrown()) << "the first recast throws at once";
    Run(0.2f);
    EXPECT_NEAR(HandAt().x, 15 * 0.2f, 0.02f);
    Run(1);
    EXPECT_NEAR(HandAt().x, 8, 1e-3f);
    EXPECT_NEAR(HandAt().y, 2, 1e-3f) << "no ground: the base point is the hero, so the hand flies level";
    hand.OnRecast();
    EXPECT_FALSE(hand.Thrown());
    Run(0.1f);
    hand.OnRecast();
    EXPECT_FALSE(hand.Thrown()) << "on its way back: not thrown again";
    Run(1);
    EXPECT_NEAR(HandAt().x, hero->CenterPoint().x, 1e-4f);
    hand.OnRecast();
    EXPECT_TRUE(hand.Thrown());
    hand.OnFinish();
    Frames(1);
    EXPECT_EQ(hand.Hand(), nullptr);
    EXPECT_EQ(hand.Eyes(), nullptr);
    hand.OnRecast();  // after the end: nothing, no crash
    EXPECT_EQ(CountNamed("Bomb"), 1);
}

TEST_F(UltimateSkill, TheEyesSitEvenlyFromTheFirstPointAndLookAtTheSecond) {
    hand.OnStart();
    Skills::EyeLine* eyes = hand.Eyes();
    ASSERT_NE(eyes, nullptr);
    Frames(1);
    eyes->Point1 = {0, 0};
    eyes->Point2 = {10, 0};
    eyes->Update();
    for (size_t i = 0; i < 5; ++i) {
        GameObject* eye = eyes->eyes[i].Get();
        EXPECT_TRUE(eye->activeSelf());
        EXPECT_NEAR(eye->transform().Position().x, 2.f * static_cast<float>(i), 1e-4f);
        const Vec3 pupil = eye->transform().GetChild(0)->LocalPosition();
        EXPECT_NEAR(std::sqrt(pupil.x * pupil.x + pupil.y * pupil.y), 0.08f, 1e-4f);
        EXPECT_GT(pupil.x, 0);
    }
    eyes->Point2 = eyes->Point1;
    eyes->Update();
    EXPECT_FALSE(eyes->eyes[0].Get()->activeSelf()) << "hidden while the ends coincide";
}

// The bomb fastens onto an enemy in its box, goes back to its place by the hero once the enemy is gone,
// and its blast hurts enemies (twice for two colliders) and destroys the plants' shots, not the hero's.
TEST_F(UltimateSkill, TheBombFollowsItsTargetAndClearsTheScreen) {
    Entities::Creature* plant = MakeCreature("Plant", {12, 0}, Camp::Plant);
    plant->gameObject()->AddComponent<BoxCollider2D>()->SetOffset({0, 1});
    // Destroyed sources may be gone, so they are held by reference.
    Ref<Features::CollisionDamage> pea = MakeSource("Pea", {6, 1}, Camp::Plant);
    Ref<Features::CollisionDamage> shot = MakeSource("Shot", {5, 1}, Camp::Zombie);
    Frames(2);
    const float health = plant->Health();
    Skills::ZombieHandBomb* bomb = EndAndFindBomb();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->TargetEnemy(), plant);
    EXPECT_NEAR(bomb->transform().Position().x, plant->CenterPoint().x, 1e-4f);
    Seconds(1);
    EXPECT_NEAR(plant->Health(), health - 60, 1e-3f);
    EXPECT_TRUE(!pea.Get() || pea->Destroyed());
    ASSERT_NE(shot.Get(), nullptr);
    EXPECT_FALSE(shot->Destroyed());
    EXPECT_EQ(CountNamed("Bomb"), 0);
}

TEST_F(UltimateSkill, WithoutItsTargetTheBombRunsAlongWithTheHero) {
    Entities::Creature* plant = MakeCreature("Plant", {12, 0}, Camp::Plant);
    Skills::ZombieHandBomb* bomb = EndAndFindBomb();
    ASSERT_NE(bomb, nullptr);
    world.Destroy(plant->gameObject());
    MoveTo(hero, {3, 0});
    Frames(2);
    EXPECT_NEAR(bomb->transform().Position().x, 3 + 8, 1e-4f);
    EXPECT_NEAR(bomb->transform().Position().y, 1.8f, 1e-4f);
}

// Held in front of the hero (its x only, at its own height) for 2.25 s while it grows, then rolling
// 10 a second faster than the hero runs.
TEST_F(UltimateSkill, TheMeatballIsHeldThenRolls) {
    Skills::SoulscorchRequiem volley;
    GameObject* ball = MakeTemplate("Meatball");
    ball->AddComponent<CircleCollider2D>()->SetRadius(1);
    ball->AddComponent<Skills::Meatball>();
    volley.meatball = ball;
    GameObject* shooterTpl = MakeTemplate("Shooter");
    shooterTpl->transform().SetLocalPosition({0.5f, 1, 0});
    shooterTpl->AddComponent<Features::AutoShoot>();
    volley.fireballShooter = shooterTpl;
    Entities::Boss* boss =
        MakeCreature("Boss", {20, 0}, Camp::Plant)->gameObject()->AddComponent<Entities::Boss>();
    (void)boss;
    volley.OnStart();
    ASSERT_NE(volley.Shooter(), nullptr);
    EXPECT_EQ(volley.Shooter()->transform().Parent(), &hero->transform());
    EXPECT_NEAR(volley.Shooter()->transform().Position().x, 0.5f, 1e-4f);
    auto* autoShoot = volley.Shooter()->GetComponent<Features::AutoShoot>();
    EXPECT_NE(autoShoot->TargetCreature(), nullptr);
    volley.OnFinish();
    Frames(1);
    EXPECT_EQ(volley.Shooter(), nullptr);
    Seconds(1.25f);
    GameObject* meat = nullptr;
    for (GameObject* r : world.Roots())
        if (r->Name() == "Meatball" && !r->IsDestroying()) meat = r;
    ASSERT_NE(meat, nullptr);
    EXPECT_NEAR(meat->transform().LocalScale().x, 1, 0.02f);
    MoveTo(hero, {2, 3});  // a jump: the ball follows the x only
    Frames(1);
    EXPECT_NEAR(meat->transform().Position().x, 2 + 1, 1e-3f);
    EXPECT_NEAR(meat->transform().Position().y, 0 + 1, 1e-3f);
    Seconds(1);
    const float x = meat->transform().Position().x;
    Seconds(0.5f);
    EXPECT_NEAR(meat->transform().Position().x - x, 10 * 0.5f, 0.05f) << "the hero does not run here";
    Seconds(3);
    EXPECT_EQ(CountNamed("Meatball"), 0) << "gone 5 s after it was made";
}

}  // namespace
}  // namespace SkillTest
