// The stage's damage sources and pickups come from data: the shipped templates load with the values a
// stage author wrote, strengths and camps by name, and a bad value names its file and field.
#include <gtest/gtest.h>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Entities/Coin.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Entities/PropOrb.h"
#include "Scripts/Entities/PropOrbAddition.h"
#include "Scripts/Entities/SuperRunShield.h"
#include "Scripts/Features/CollisionDamage.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;
using Features::CollisionDamage;

namespace {
// Loads templates through AssetDatabase and checks the components and values that come out of the
// data files. The database is shared by the whole program, so every test starts from a cleared one
// rooted at the shipped assets and clears it again at the end. Load turns a failed load into a
// test failure that carries the database's own error text. The last test goes round Load, because
// it points the root at a temporary directory and expects the failure.
class CombatData : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    }
    // Keeps templates and root from reaching whatever test runs next in the same process.
    void TearDown() override { AssetDatabase::Clear(); }
    // Uses EXPECT because gtest's fatal ASSERT can't stand in a function that returns a value. A
    // failed load therefore still returns null, and callers assert on the result before reading
    // it.
    GameObject* Load(const char* name) {
        std::string error;
        GameObject* t = AssetDatabase::LoadTemplate(name, error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }
    World world;
};
}  // namespace

TEST_F(CombatData, ShippedTemplatesLoad) {
    GameObject* pea = Load("Plants/PeaShooter");
    ASSERT_NE(pea, nullptr);
    auto* d = pea->GetComponent<CollisionDamage>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->unitName, "豌豆射手");
    EXPECT_EQ(d->strength, CollisionDamage::Strength::Normal);
    EXPECT_EQ(d->camp, Enumerations::Camp::Plant);
    EXPECT_TRUE(d->hasDestroyAnimation);
    // The default is compared here on purpose: a loader that reset unnamed fields to zero would
    // fail this line.
    EXPECT_FLOAT_EQ(d->destroyRage, 0.5f) << "defaults stay where the file says nothing";
    ASSERT_NE(d->damageSound, nullptr);
    ASSERT_NE(pea->GetComponent<Entities::Creature>(), nullptr);

    GameObject* coin = Load("Items/Coin");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->GetComponent<Entities::Coin>(), nullptr);
    EXPECT_NE(coin->GetComponent<Entities::Coin>()->collectSound, nullptr);

    GameObject* orb = Load("Items/SuperRunOrb");
    ASSERT_NE(orb, nullptr);
    // The orb refers to a second template, the addition the hero receives, so this also checks
    // that a reference between files resolves.
    GameObject* addition = orb->GetComponent<Entities::PropOrb>()->addition.Get();
    ASSERT_NE(addition, nullptr);
    EXPECT_NE(addition->GetComponent<Entities::SuperRunShield>(), nullptr);
    EXPECT_GT(addition->GetComponent<Entities::PropOrbAddition>()->duration, 0);

    GameObject* shield = Load("Items/ShieldOrb")->GetComponent<Entities::PropOrb>()->addition.Get();
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->GetComponent<Entities::PropOrbAddition>()->lockHealth);
}

// An orb's glow is drawn on the hero's own sorting layer just behind its body: it sorts with the hero,
// under what passes in front of the hero, instead of above everything.
TEST_F(CombatData, OrbGlowsSortWithTheHero) {
    GameObject* zombie = Load("Characters/Zombie");
    ASSERT_NE(zombie, nullptr);
    // The drawn body is a child named Body, and the layer and order to compare with are read from
    // it instead of being written into the test.
    const auto* body = zombie->transform().Find("Body")->gameObject()->GetComponent<SpriteRenderer>();
    ASSERT_NE(body, nullptr);
    for (const char* name : {"Items/ShieldAddition", "Items/SuperRunAddition"}) {
        GameObject* t = Load(name);
        ASSERT_NE(t, nullptr);
        const auto* glow = t->transform().Find("Glow")->gameObject()->GetComponent<SpriteRenderer>();
        ASSERT_NE(glow, nullptr) << name;
        // The layers must match first, since sorting orders compare meaningfully only within one
        // layer. The order must then be strictly lower, because an equal one would not settle
        // which is drawn behind.
        EXPECT_EQ(glow->sortingLayerName, body->sortingLayerName) << name;
        EXPECT_LT(glow->sortingOrder, body->sortingOrder) << name;
    }
}

TEST_F(CombatData, ABadStrengthNamesFileAndField) {
    TestSupport::TempDir dir;
    // The name "Thorn" resolves to Templates/Thorn.json under the root, so the file must lie in
    // that folder. The JSON is well formed; the unknown strength name is its one error.
    dir.Write("Templates/Thorn.json", R"({"object": {"name": "Thorn", "components": [
        {"component": "CollisionDamage", "strength": "Mighty"}]}})");
    // SetUp has already pointed the database at the shipped assets, so it is cleared before the
    // root moves.
    AssetDatabase::Clear();
    AssetDatabase::SetRoot(dir.Path());
    std::string error;
    EXPECT_EQ(AssetDatabase::LoadTemplate("Thorn", error), nullptr);
    // Three separate searches leave the wording of the message free while file, component and
    // field must all appear in it.
    EXPECT_NE(error.find("Thorn.json"), std::string::npos) << error;
    EXPECT_NE(error.find("CollisionDamage"), std::string::npos) << error;
    EXPECT_NE(error.find("strength"), std::string::npos) << error;
}
