// Health, the damage rule, the hit flash, death, and where a boss places its skills.
#include <gtest/gtest.h>

#include <type_traits>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Data/Settings.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/VisualEffects/ChangeHSV.h"
#include "Scripts/VisualEffects/HitReaction.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;
using Entities::Boss;
using Entities::Creature;

namespace {

// Counts what the damage rule calls.
class CountingCreature : public Creature {
    RR_TYPE(CountingCreature)
public:
    // healthAtInjury is read inside the injury call, which lets a test tell whether the call came
    // before or after the health was lowered.
    int injuries = 0, deaths = 0;
    float lastInjury = 0, healthAtInjury = 0;
    void OnInjury(float damage) override {
        ++injuries;
        lastInjury = damage;
        healthAtInjury = Health();
    }
    // Counts without calling the base class. The death effect and the delayed removal still work
    // for this class in the tests below, so they do not depend on the base OnDeath being reached.
    void OnDeath() override { ++deaths; }
};
RR_REGISTER(CountingCreature, Creature) {}

// Blood and DeathEffect are inactive templates that creatures copy. Tests count the copies to see
// whether an effect was made, and the templates themselves must be left out of that count.
class CreatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hit flash reads the player's options: a store of the test's own, never the user's.
        ASSERT_TRUE(Settings::Main().Open(dir.File("settings.json")));
        blood = world.CreateObject("Blood");
        blood->SetActive(false);
        effect = world.CreateObject("DeathEffect");
        effect->SetActive(false);
    }
    // Fields are set on an inactive object, so the creation step sees them.
    template <class T = CountingCreature>
    T* Make(std::type_identity_t<void (*)(T&)> setup = nullptr) {
        GameObject* go = world.CreateObject("Plant");
        go->SetActive(false);
        auto* box = go->AddComponent<BoxCollider2D>();
        // The box sits half a unit above the object's origin, so its centre differs from the
        // position. The centre point and blood tests rely on that difference.
        box->SetOffset({0, 0.5f});
        go->AddComponent<VisualEffects::ChangeHSV>();
        T* c = go->AddComponent<T>();
        c->blood = blood;
        c->deathEffect = effect;
        // Runs before activation, so values such as maxHealth are in place when the creation step
        // fills the health. The setup is a plain function pointer, so a lambda passed here cannot
        // capture anything.
        if (setup) setup(*c);
        go->SetActive(true);
        return c;
    }
    // A copy of an inactive template is inactive as well, which is why the count asks for inactive
    // roots of that name.
    int Copies(const char* name) const {
        int n = 0;
        for (GameObject* r : world.Roots())
            n += r->Name() == name && r->activeSelf() == false && r != blood && r != effect;
        return n;
    }
    // A frame is 0.02 s here, so 5 frames make a tenth of a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.02);
    }
    TestSupport::TempDir dir;
    World world;
    GameObject* blood = nullptr;
    GameObject* effect = nullptr;
};

}  // namespace

TEST_F(CreatureTest, TheDamageRule) {
    struct Case {
        const char* what;
        float reduction;
        bool locked;
        float health, damage;
        int injuries, deaths, bloods;
        float after;
    };
    // The health lost is damage * (1 - reduction): 30 at half reduction takes 15 and leaves 85.
    // When the result is zero or negative nothing happens at all, neither injury nor blood nor
    // healing, as with a reduction of 1.5. Overkill stops at 0 and does not go below it.
    const Case cases[] = {
        {"plain hit", 0, false, 100, 30, 1, 0, 1, 70},
        {"half reduced", 0.5f, false, 100, 30, 1, 0, 1, 85},
        {"fully reduced", 1, false, 100, 30, 0, 0, 0, 100},
        {"over-reduced", 1.5f, false, 100, 30, 0, 0, 0, 100},
        {"locked", 0, true, 100, 30, 0, 0, 0, 100},
        {"no damage", 0, false, 100, 0, 0, 0, 0, 100},
        {"negative damage heals nothing", 0, false, 50, -10, 0, 0, 0, 50},
        {"overkill", 0, false, 20, 500, 1, 1, 1, 0},
        {"already dead", 0, false, 0, 10, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountingCreature* cr = Make();
        cr->damageReduction = c.reduction;
        cr->SetLockHealth(c.locked);
        // For the "already dead" row this sets the health to 0 without a death call, so the
        // expected count of 0 deaths holds.
        cr->SetHealth(c.health);
        // The rows share one world and the blood of earlier rows is still there, so each row
        // compares the count with its own starting value.
        int bloodBefore = Copies("Blood");
        cr->GetDamage(c.damage);
        EXPECT_EQ(cr->injuries, c.injuries);
        EXPECT_EQ(cr->deaths, c.deaths);
        EXPECT_EQ(Copies("Blood") - bloodBefore, c.bloods);
        EXPECT_FLOAT_EQ(cr->Health(), c.after);
        if (c.injuries) {
            EXPECT_FLOAT_EQ(cr->healthAtInjury, c.health) << "the injury call comes first";
        }
        auto* hsv = cr->GetComponent<VisualEffects::ChangeHSV>();
        EXPECT_FLOAT_EQ(hsv->Value(), c.injuries ? 0.75f : 0) << "flash only on an injury";
    }
}

// From 100 health the first hit leaves 40, the second kills and the third meets a dead creature,
// so three hits give one death. The flash is still on after 4 frames (0.08 s) and off after the
// fifth.
TEST_F(CreatureTest, DeathRunsOnceAndTheFlashFadesAfterATenthOfASecond) {
    CountingCreature* c = Make();
    c->GetDamage(60);
    auto* hsv = c->GetComponent<VisualEffects::ChangeHSV>();
    Frames(4);
    EXPECT_FLOAT_EQ(hsv->Value(), 0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(hsv->Value(), 0);
    c->GetDamage(60);
    c->GetDamage(60);
    EXPECT_EQ(c->deaths, 1);
    EXPECT_FALSE(c->IsAlive());
    EXPECT_EQ(c->Health(), 0);
    // The blood appears at the middle of the collider's box.
    GameObject* last = nullptr;
    // Later copies come after earlier ones among the roots, so the loop ends with the newest
    // blood.
    for (GameObject* r : world.Roots())
        if (r->Name() == "Blood" && r != blood) last = r;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->transform().Position(), c->Collider()->Bounds().center);
}

TEST_F(CreatureTest, TheDeathEffectComesATenthBeforeADelayedRemoval) {
    struct Case {
        float delay;
        int framesToEffect;
    };
    // The effect is due at the delay minus 0.1 s, and at once if that is not positive. For a delay
    // of 2 s that is 1.9 s, or 95 frames of 0.02 s; for 0.05 and 0.1 it appears within the damage
    // call itself.
    const Case cases[] = {{0.05f, 0}, {0.1f, 0}, {2, 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        CountingCreature* cr = Make();
        cr->destroyOnDeath = true;
        cr->destroyDelay = c.delay;
        GameObject* go = cr->gameObject();
        int before = Copies("DeathEffect");
        cr->GetDamage(1000);
        int frames = 0;
        // The limit of 200 frames (4 s) lets the test fail instead of looping forever when no
        // effect appears.
        while (Copies("DeathEffect") == before && frames < 200) {
            Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames, c.framesToEffect, 1);
        // A Ref turns false once its object is destroyed, whereas the plain pointer would be left
        // dangling and could not be tested.
        Ref<GameObject> ref = go;
        Frames(static_cast<int>(c.delay / 0.02f) + 2);
        EXPECT_FALSE(ref) << "removed after its delay";
    }
}

TEST_F(CreatureTest, WritingHealthSkipsTheInjuryAndDeathSteps) {
    CountingCreature* c = Make([](CountingCreature& cr) { cr.maxHealth = 80; });
    EXPECT_FLOAT_EQ(c->Health(), 80) << "full on creation";
    // Health is clamped to maxHealth, so 500 is stored as 80. A negative maxHealth, tried at the
    // end, gives a creature with 0 health and not a negative one.
    c->SetHealth(500);
    EXPECT_FLOAT_EQ(c->Health(), 80);
    c->SetHealth(0);
    EXPECT_FALSE(c->IsAlive());
    EXPECT_EQ(c->deaths, 0);
    EXPECT_EQ(Copies("DeathEffect"), 0);
    c->GetDamage(5);
    EXPECT_EQ(c->injuries, 0) << "a dead creature takes no more damage";
    CountingCreature* none = Make([](CountingCreature& cr) { cr.maxHealth = -5; });
    EXPECT_FLOAT_EQ(none->Health(), 0);
}

TEST_F(CreatureTest, RegenerationWhileAliveAndADrainStopsAtZeroWithoutDying) {
    CountingCreature* healer = Make([](CountingCreature& c) { c.healSpeed = 10; });
    healer->SetHealth(99);
    // 10 health a second over 0.06 s adds 0.6. The ten frames after that would add 2 more, but
    // healing stops at the maximum of 100.
    Frames(3);
    EXPECT_NEAR(healer->Health(), 99.6f, 1e-4);
    Frames(10);
    EXPECT_FLOAT_EQ(healer->Health(), 100);
    // A negative speed drains 20 health a frame, so 100 is gone after 5 frames. The sixth shows
    // that the value stops at 0, and no death call follows.
    CountingCreature* drained = Make([](CountingCreature& c) { c.healSpeed = -1000; });
    Frames(6);
    EXPECT_EQ(drained->Health(), 0);
    EXPECT_EQ(drained->deaths, 0);
    drained->healSpeed = 1000;
    Frames(2);
    EXPECT_EQ(drained->Health(), 0) << "the dead do not regenerate";
}

TEST_F(CreatureTest, CentreAndSkillPointsOfAPlainCreature) {
    CountingCreature* c = Make();
    c->transform().SetPosition({2, 3, 0});
    EXPECT_EQ(c->CenterPoint(), Vec2(2, 3.5f));
    EXPECT_EQ(c->SkillCastPoint(), Vec2(2, 3));
    EXPECT_EQ(c->SkillEffectPoint(), Vec2(2, 3));
    EXPECT_EQ(c->AttackAngle(), 0);
}

TEST_F(CreatureTest, ABossFacesLeftUnlessMirrored) {
    struct Case {
        float scaleX;
        float angle;
        Vec2 multi, cast;
    };
    // With a scale of 1 the boss faces left: the point (1, 2) is mirrored in x and added to the
    // position (10, 4), giving (9, 6). With -1 it faces right and the sum is (11, 6). A scale of 0
    // counts as unmirrored.
    const Case cases[] = {{1, 180, {-1, 1}, {9, 6}}, {-1, 0, {1, 1}, {11, 6}}, {0, 0, {-1, 1}, {9, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleX);
        Boss* b = Make<Boss>([](Boss& boss) {
            boss.skillCastPoint = {1, 2};
            boss.skillEffectPoint = {-1, 0};
            boss.useHealthBar = false;
        });
        b->transform().SetPosition({10, 4, 0});
        b->transform().SetLocalScale({c.scaleX, 1, 1});
        EXPECT_EQ(b->AttackAngle(), c.angle);
        EXPECT_EQ(b->DirectionMulti(), c.multi);
        EXPECT_EQ(b->SkillCastPoint(), c.cast);
        // The effect point is (-1, 0), so the mirrored offset is minus the multiplier: x is 11
        // facing left and 9 facing right.
        EXPECT_EQ(b->SkillEffectPoint(), Vec2(10 - c.multi.x, 4));
    }
}

TEST_F(CreatureTest, ABossDeathStopsItsPendingCastsAndCallsItsEvent) {
    Boss* b = Make<Boss>([](Boss& boss) { boss.useHealthBar = false; });
    int called = 0, casts = 0;
    b->onDeath.AddListener([&] { ++called; });
    // The counter is a parameter and not a capture. The lambda object is gone after this
    // statement, and a coroutine resumed later would read its captures from freed storage, while
    // casts lives to the end of the test.
    b->StartRoutine([](int& n) -> Routine {
        co_await Wait::Seconds(0.1f);
        ++n;
    }(casts));
    b->GetDamage(1000);
    EXPECT_EQ(called, 1);
    // 0.2 s is twice the routine's wait, so a cast that survived the death would have been counted
    // by now.
    Frames(10);
    EXPECT_EQ(casts, 0) << "a cast pending at death never comes";
}

// 减弱闪烁: the hit's flash at a third of its brightness, no second flash, and the picture's jolt a third
// as far; the body itself never moves either way.
TEST_F(CreatureTest, ReducedFlashesAreSofterWithoutASecondFlashAndJoltLess) {
    struct Case {
        bool reduced;
        // The reduced row is the normal one divided by three: 0.75 becomes 0.25 and -0.22 becomes
        // about -0.073. The second flash is dropped entirely, not softened.
        float flash, secondFlash, joltX;
    } cases[] = {{false, 0.75f, VisualEffects::HitReaction::SecondFlashValue, -0.22f},
                 {true, 0.25f, 0, -0.22f / 3}};
    for (const Case& k : cases) {
        GameObject* go = world.CreateObject("Plant");
        go->SetActive(false);
        // The picture is a child object, so the reaction can move it while the creature's own
        // position, and with it the collider's, stays where it was.
        GameObject* picture = world.CreateObject("Picture", &go->transform());
        auto* hsv = go->AddComponent<VisualEffects::ChangeHSV>();
        go->AddComponent<VisualEffects::HitReaction>()->picture = picture;
        auto* c = go->AddComponent<CountingCreature>();
        go->SetActive(true);
        // Set before the hit, because the flash is read right after GetDamage with no frame in
        // between.
        Player::GameSettings::SetReduceFlashes(k.reduced);
        c->GetDamage(1);
        EXPECT_FLOAT_EQ(hsv->Value(), k.flash) << k.reduced;
        world.Frame(VisualEffects::HitReaction::KickTime);
        EXPECT_NEAR(picture->transform().LocalPosition().x, k.joltX, 1e-4f) << k.reduced;
        EXPECT_EQ(c->transform().Position().x, 0);
        Frames(6);  // 0.17 s into the reaction: the creature's flash is over, the second one on
        EXPECT_FLOAT_EQ(hsv->Value(), k.secondFlash) << k.reduced;
        world.Destroy(c->gameObject());
        // Destruction is completed by a frame, so the first creature is gone before the next row
        // builds its own.
        world.Frame(0.02);
    }
}
