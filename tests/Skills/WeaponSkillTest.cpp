// The two one-shot skills: the fan of a shoot skill for both facings, its offsets and deflection, and a
// summon skill's spacing, growth and timing, with a new cast dropping what the last still owed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Skills/ShootSkill.h"
#include "Scripts/Skills/SummonSkill.h"
#include "tests/Features/CombatFixture.h"

using namespace Engine;
using Features::MoveController;

namespace SkillTest {
namespace {

// Casts a shoot skill and a summon skill straight from the test and checks the objects they leave
// in the world. The fixture owns the hero and both skills, and gives each skill a named template,
// so a test sets the skill's fields, calls Cast and then collects the results by name. Projectiles
// are read back as a position and an angle before a frame passes, which shows them as spawned and
// not as flown. Summons are counted again as time advances, because later spawns come after a
// delay.
struct Shot {
    Vec2 at;
    float angle;  // 0..360
};

class WeaponSkill : public CombatTest::CombatFixture {
protected:
    Character::ZombieCharacter* hero = nullptr;
    // Both skills keep their fields from one cast to the next within a test. The test framework
    // builds a new fixture for each test, so settings do not carry over between tests.
    Skills::ShootSkill shoot;
    Skills::SummonSkill summon;
    WeaponSkill() {
        hero = MakeHero({0, 0});
        GameObject* pea = MakeTemplate("Pea");
        pea->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        pea->AddComponent<MoveController>()->speed = 5;
        shoot.projectile = pea;
        summon.summonObject = MakeTemplate("Pillar");
        Frames(1);
    }
    // The projectiles now in the world, in the order they were made.
    std::vector<Shot> Shots() const {
        std::vector<MoveController*> all;
        world.FindObjectsOfType(all);
        std::vector<Shot> out;
        for (MoveController* m : all) {
            // Objects already marked for destruction can still be found, so they are skipped here
            // and do not count as results of the latest cast.
            if (m->gameObject()->Name() != "Pea" || m->gameObject()->IsDestroying()) continue;
            const float a = MoveController::SignedAngle(m->Direction());
            // Negative angles are moved into 0..360, so -10 becomes 350. The small tolerance
            // leaves a rounding error such as -0.00001 near 0, where the comparison with an
            // expected 0 would otherwise see almost 360.
            out.push_back({m->transform().Position().XY(), a < -1e-3f ? a + 360 : a});
        }
        return out;
    }
    // Run before each cast in a loop, so that the count and order of the shots belong to that cast
    // alone.
    void ClearShots() {
        std::vector<MoveController*> all;
        world.FindObjectsOfType(all);
        for (MoveController* m : all) world.Destroy(m->gameObject());
        Frames(1);
    }
    // The spacing test takes entry i as the i-th spawn, so it relies on the roots being listed in
    // order of creation.
    std::vector<GameObject*> Pillars() const {
        std::vector<GameObject*> out;
        for (GameObject* r : world.Roots())
            if (r->Name() == "Pillar" && !r->IsDestroying()) out.push_back(r);
        return out;
    }
};

TEST_F(WeaponSkill, TheFanStartsInAColumnAndAimsTheTopShotHighestForBothFacings) {
    struct Case {
        const char* what;
        float facing, directionOffset;
        bool atCaster;
        float angles[3];
        float ys[3];
    };
    // Shot i starts at y = (1 - i) * 0.5. Facing right its angle is offset + (1 - i) * 10, so an
    // offset of 15 gives 25, 15, 5. Facing left it is 180 + offset - (1 - i) * 10, giving 185,
    // 195, 205. The offset turns counter-clockwise for both facings, while the fan itself is
    // mirrored.
    const Case cases[] = {
        {"right", 1, 0, false, {10, 0, 350}, {0.5f, 0, -0.5f}},
        {"left", -1, 0, false, {170, 180, 190}, {0.5f, 0, -0.5f}},
        {"right, 15 up", 1, 15, false, {25, 15, 5}, {0.5f, 0, -0.5f}},
        {"left, 15 counter-clockwise: below the horizontal",
         -1,
         15,
         false,
         {185, 195, 205},
         {0.5f, 0, -0.5f}},
        {"at the caster", 1, 0, true, {10, 0, 350}, {0, 0, 0}},
    };
    // With no cast offset, the expected positions are measured from the hero's own origin.
    hero->skillCastOffset = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearShots();
        // The sign of the x scale is what sets the facing.
        hero->transform().SetLocalScale({c.facing, 1, 1});
        shoot.projectileCount = 3;
        shoot.distanceBetweenProjectiles = 0.5f;
        shoot.angleBetweenProjectiles = 10;
        shoot.directionOffset = c.directionOffset;
        // When set, the column collapses to y = 0 for all three shots, but their angles still fan
        // out.
        shoot.shootAtCasterPosition = c.atCaster;
        shoot.Cast(*hero, 0);
        // Read with no frame in between: the projectiles have a speed, and x would no longer be 0
        // once they moved.
        const std::vector<Shot> shots = Shots();
        ASSERT_EQ(shots.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(shots[i].at.x, 0, 1e-4f);
            EXPECT_NEAR(shots[i].at.y, c.ys[i], 1e-4f);
            EXPECT_NEAR(shots[i].angle, c.angles[i], 1e-3f);
        }
    }
}

// One deflection for the whole fan, between 5 and 10 degrees either way.
TEST_F(WeaponSkill, TheRandomDeflectionTurnsTheWholeFanEitherWay) {
    shoot.projectileCount = 2;
    shoot.angleBetweenProjectiles = 20;
    shoot.randomDirectionOffsetMin = 5;
    shoot.randomDirectionOffsetMax = 10;
    bool up = false, down = false;
    // Each cast draws a new deflection. If both signs are equally likely, 40 casts that all turn
    // the same way are practically impossible.
    for (int i = 0; i < 40; ++i) {
        ClearShots();
        shoot.Cast(*hero, 0);
        std::vector<Shot> shots = Shots();
        ASSERT_EQ(shots.size(), 2u);
        // Angles are brought back to -180..180 before averaging. A deflection of 7 gives 17 and
        // 357, read as 17 and -3: still 20 apart, with a mean of 7. Left at 357, the mean would be
        // 187.
        float top = shots[0].angle > 180 ? shots[0].angle - 360 : shots[0].angle;
        float bottom = shots[1].angle > 180 ? shots[1].angle - 360 : shots[1].angle;
        EXPECT_NEAR(top - bottom, 20, 0.01f);
        const float deflection = (top + bottom) / 2;
        EXPECT_GE(std::fabs(deflection), 5 - 0.01f);
        EXPECT_LE(std::fabs(deflection), 10 + 0.01f);
        (deflection > 0 ? up : down) = true;
    }
    EXPECT_TRUE(up && down);
    ClearShots();
    // A count of zero is a valid cast that makes nothing. The shots are cleared first, so an empty
    // result speaks for this cast.
    shoot.projectileCount = 0;
    shoot.Cast(*hero, 0);
    EXPECT_TRUE(Shots().empty());
}

TEST_F(WeaponSkill, SummonsAreSpacedGrownAndTimed) {
    // Equal bounds fix the otherwise variable spawn count.
    summon.minSpawnCount = summon.maxSpawnCount = 3;
    summon.offsetPerSpawn = {2, 0};
    summon.sizeChangePerSpawn = 0.5f;
    summon.delayPerSpawn = 0.1f;
    summon.offset = {1, 0};
    hero->skillCastOffset = {0, 0};
    summon.Cast(*hero, 0);
    EXPECT_EQ(Pillars().size(), 1u) << "the first spawn comes in the cast";
    // Spawns fall at 0, 0.1 and 0.2 s, so each wait of one delay adds exactly one pillar.
    Seconds(0.1f);
    EXPECT_EQ(Pillars().size(), 2u);
    Seconds(0.1f);
    const std::vector<GameObject*> p = Pillars();
    ASSERT_EQ(p.size(), 3u);
    const float scales[] = {1, 1.5f, 2};
    for (size_t i = 0; i < 3; ++i) {
        // The skill's offset places the first pillar and each later one adds 2, giving x = 1, 3,
        // 5. The scale grows by 0.5 a spawn on z as well as x.
        EXPECT_NEAR(p[i]->transform().Position().x, 1 + 2.f * static_cast<float>(i), 1e-4f);
        EXPECT_NEAR(p[i]->transform().LocalScale().x, scales[i], 1e-4f);
        EXPECT_NEAR(p[i]->transform().LocalScale().z, scales[i], 1e-4f);
    }
}

TEST_F(WeaponSkill, ANewSummonCastDropsWhatTheLastStillOwed) {
    summon.minSpawnCount = summon.maxSpawnCount = 5;
    summon.delayPerSpawn = 0.1f;
    summon.Cast(*hero, 0);
    Seconds(0.1f);
    summon.Cast(*hero, 0);
    Seconds(1);
    // The first cast makes one pillar at once and one after 0.1 s, and its other three are
    // dropped. The second makes all five within 0.4 s. Had the first run on, there would be ten.
    EXPECT_EQ(Pillars().size(), 2u + 5u);
}

// On the hero's ground and at its x, wherever the caster stands.
TEST_F(WeaponSkill, SummonsCanStandUnderTheHero) {
    // Caster and hero differ in both x and y, so landing at (3, 2) can only come from the hero.
    Entities::Creature* boss = MakeCreature("Boss", {10, 6}, CombatTest::Camp::Plant);
    MoveTo(hero, {3, 2});
    summon.spawnToCharacterX = true;
    summon.spawnToLand = true;
    summon.Cast(*boss, 0);
    const std::vector<GameObject*> p = Pillars();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_NEAR(p[0]->transform().Position().x, 3, 1e-4f);
    EXPECT_NEAR(p[0]->transform().Position().y, 2, 1e-4f) << "no land: the hero's own height";
}

}  // namespace
}  // namespace SkillTest
