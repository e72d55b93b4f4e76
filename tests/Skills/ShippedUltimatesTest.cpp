// The hero's two ultimate skills as shipped: their records load with everything their skills copy, and
// the pieces carry what the skills and the contacts rely on (a piece that hurts by touch needs a body of
// its own, or its collider would join the hero's).
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/GameObject.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Features/AutoShoot.h"
#include "Scripts/Features/CollisionDamage.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Skills/EyeLine.h"
#include "Scripts/Skills/Meatball.h"
#include "Scripts/Skills/ShadowGhostHand.h"
#include "Scripts/Skills/SoulscorchRequiem.h"
#include "Scripts/Skills/ZombieHandBomb.h"

using Engine::GameObject;

namespace {

// Checks the shipped ultimate records and the hero template as loaded data, without stepping a
// world. Each test loads a record by name and follows its references down to the pieces, and
// HurtsPlants holds the checks shared by the pieces that hurt by touch. The asset database is
// shared state, so it is emptied and its root switched before each test, and both are undone
// after.
class ShippedUltimates : public ::testing::Test {
protected:
    void SetUp() override {
        _root = Engine::AssetDatabase::Root();
        // Drops whatever was loaded under the previous root, so that the same names are read again
        // from the shipped assets.
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    }
    void TearDown() override {
        // Emptied again before the old root returns, so no shipped record is handed to a later
        // test.
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetRoot(_root);
    }
    template <class T>
    T* Record(const char* name) {
        std::string error;
        T* r = Engine::AssetDatabase::Load<T>(name, error);
        // Marks the failure but does not stop the test; the caller checks for null before using
        // the record.
        EXPECT_NE(r, nullptr) << error;
        return r;
    }
    // A piece that hurts the plants by touch, with a body of its own.
    static void HurtsPlants(const GameObject* g) {
        // A fatal check leaves only this helper, not the test that called it.
        ASSERT_NE(g, nullptr);
        // Several pieces go through these checks, so the trace tells which one failed. It reads
        // the name and must come after the null check.
        SCOPED_TRACE(g->Name());
        const auto* damage = g->GetComponent<Features::CollisionDamage>();
        ASSERT_NE(damage, nullptr);
        // The camp is the piece's own side, so Zombie is what makes it hurt plants.
        EXPECT_EQ(damage->camp, Enumerations::Camp::Zombie);
        EXPECT_GT(damage->damage, 0);
        // Asked for by the base type, so a collider of any shape will do.
        EXPECT_NE(g->GetComponent<Engine::Collider2D>(), nullptr);
        EXPECT_NE(g->GetComponent<Engine::Rigidbody2D>(), nullptr);
    }

private:
    std::string _root;
};

TEST_F(ShippedUltimates, TheGhostHandHasItsHandEyesAndBomb) {
    auto* skill = Record<Skills::ShadowGhostHand>("Skills/ShadowGhostHand");
    ASSERT_NE(skill, nullptr);
    EXPECT_FALSE(skill->name.empty());
    EXPECT_TRUE(skill->avatar && skill->ico && skill->furyIco);
    HurtsPlants(skill->handWheel.Get());
    ASSERT_NE(skill->eyeLine.Get(), nullptr);
    const auto* eyes = skill->eyeLine->GetComponent<Skills::EyeLine>();
    ASSERT_NE(eyes, nullptr);
    // Besides asking for four eyes, this keeps the loop below from passing on an empty list.
    EXPECT_GE(eyes->eyes.size(), 4u);
    for (const auto& eye : eyes->eyes) {
        ASSERT_NE(eye.Get(), nullptr);
        EXPECT_GT(eye->transform().ChildCount(), 0u) << "each eye's first child is its pupil";
    }
    ASSERT_NE(skill->handBomb.Get(), nullptr);
    const auto* bomb = skill->handBomb->GetComponent<Skills::ZombieHandBomb>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_GT(bomb->damage, 0);
    EXPECT_NE(bomb->explosion.Get(), nullptr);
}

TEST_F(ShippedUltimates, TheFireballVolleyHasItsShooterAndMeatball) {
    auto* skill = Record<Skills::SoulscorchRequiem>("Skills/SoulscorchRequiem");
    ASSERT_NE(skill, nullptr);
    EXPECT_FALSE(skill->name.empty());
    EXPECT_TRUE(skill->avatar && skill->ico && skill->furyIco);
    // The volley is nested one level deeper than the meatball: the skill names the shooter, and
    // the shooter's AutoShoot names the projectile.
    const GameObject* shooter = skill->fireballShooter.Get();
    ASSERT_NE(shooter, nullptr);
    const auto* shoot = shooter->GetComponent<Features::AutoShoot>();
    ASSERT_NE(shoot, nullptr);
    EXPECT_EQ(shoot->camp, Enumerations::Camp::Zombie);
    // It searches around itself with its collider, on a body of its own under the hero.
    EXPECT_TRUE(shoot->autoFind);
    EXPECT_NE(shooter->GetComponent<Engine::Collider2D>(), nullptr);
    const auto* body = shooter->GetComponent<Engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    // A kinematic body is not moved by gravity or forces, so the shooter is not pushed away from
    // its place under the hero.
    EXPECT_EQ(body->BodyType(), Engine::RigidbodyType2D::Kinematic);
    HurtsPlants(shoot->projectile.Get());
    EXPECT_NE(shoot->projectile->GetComponent<Features::MoveController>(), nullptr);
    HurtsPlants(skill->meatball.Get());
    EXPECT_NE(skill->meatball->GetComponent<Skills::Meatball>(), nullptr);
    // HurtsPlants accepts any shape of collider, but the meatball has to have a circle.
    EXPECT_NE(skill->meatball->GetComponent<Engine::CircleCollider2D>(), nullptr);
}

TEST_F(ShippedUltimates, TheHeroStartsWithTheGhostHand) {
    std::string error;
    GameObject* hero = Engine::AssetDatabase::LoadTemplate("Characters/Zombie", error);
    ASSERT_NE(hero, nullptr) << error;
    // This is the template itself, not an instance, so its controller still points at the shared
    // record.
    const auto* ultimate = hero->GetComponent<Character::CharacterUltimateSkillController>();
    ASSERT_NE(ultimate, nullptr);
    // Pointers can be compared because the database returns the same object for a name it has
    // already loaded.
    EXPECT_EQ(ultimate->skill, Record<Skills::ShadowGhostHand>("Skills/ShadowGhostHand"));
}

}  // namespace
