// Contact damage between the camps: who hurts whom, meetings of sources decided by strength, the rage
// and goal counts a destroyed source gives, and the rules that keep a source from hurting twice.
#include <gtest/gtest.h>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Features/CollisionDamageReceptor.h"
#include "Scripts/Features/DropAnimation.h"
#include "tests/Features/CombatFixture.h"

using namespace Engine;
using namespace CombatTest;
using Features::CollisionDamage;

namespace {

// Runs damage sources, creatures and a hero through real physics frames and checks what is left:
// health, rage, recorder counts and which objects still exist. The tests place things with the
// fixture's makers, set flags before the first frame, step a few frames and then compare. Table
// tests keep one world for the whole loop and move along x for every case, so survivors of one
// case stay clear of the next. Sources are held by raw pointer, so a test that expects a
// destruction takes a Ref to the object first, or looks it up by name afterwards.
class CollisionDamageTest : public CombatFixture {};

// Gives a camp readable text for failure messages; the final "?" gives a value outside the three
// cases a result too.
const char* CampName(Camp c) {
    switch (c) {
        case Camp::Plant:
            return "Plant";
        case Camp::Zombie:
            return "Zombie";
        case Camp::Environment:
            return "Environment";
    }
    return "?";
}

}  // namespace

TEST_F(CollisionDamageTest, SourcesHurtCreaturesOfOtherCampsOnly) {
    struct Case {
        Camp source, creature;
        bool hurt;
    };
    // The full three by three matrix of camps: the expected result is false exactly where source
    // and creature share a camp.
    const Case cases[] = {
        {Camp::Plant, Camp::Plant, false},
        {Camp::Plant, Camp::Zombie, true},
        {Camp::Plant, Camp::Environment, true},
        {Camp::Zombie, Camp::Plant, true},
        {Camp::Zombie, Camp::Zombie, false},
        {Camp::Zombie, Camp::Environment, true},
        {Camp::Environment, Camp::Plant, true},
        {Camp::Environment, Camp::Zombie, true},
        {Camp::Environment, Camp::Environment, false},
    };
    // The boxes are 1 wide and the cases 10 apart, so a source left over from one case can't reach
    // the next victim.
    float x = 0;
    for (const Case& k : cases) {
        Entities::Creature* c = MakeCreature("Victim", {x, 0}, k.creature);
        CollisionDamage* d = MakeSource("Source", {x, 0}, k.source);
        d->damage = 15;
        // A source's collider is off until its first frame, so contact needs more than one frame
        // to show in the health.
        Frames(3);
        // A creature starts at 100, so one hit of 15 leaves 85; a second hit would show as 70.
        EXPECT_FLOAT_EQ(c->Health(), k.hurt ? 85.f : 100.f)
            << CampName(k.source) << " source against " << CampName(k.creature) << " creature";
        x += 10;
    }
}

TEST_F(CollisionDamageTest, MeetingSourcesDestroyEachOtherByStrength) {
    // A row that names just camp and strength keeps both flags true, so rows spell the flags out
    // where they matter.
    struct Side {
        Camp camp;
        Strength strength;
        bool meets = true;      // collideWithSameType
        bool destroyed = true;  // destroysAfterCollideWithSameType
    };
    struct Case {
        const char* what;
        Side a, b;
        bool aGone, bGone;
    };
    // A side goes when the other is at least as strong and its own destroy flag is set. Normal
    // against High loses the Normal side alone; Weak against Weak loses both, unless one has the
    // flag off, and that one still destroys its opponent. Turning collideWithSameType off on one
    // side cancels the meeting for both.
    const Case cases[] = {
        {"equal strengths destroy both",
         {Camp::Plant, Strength::Normal},
         {Camp::Zombie, Strength::Normal},
         true,
         true},
        {"the stronger side survives",
         {Camp::Plant, Strength::Normal},
         {Camp::Zombie, Strength::High},
         true,
         false},
        {"weak against ultimate",
         {Camp::Zombie, Strength::Ultimate},
         {Camp::Plant, Strength::Weak},
         false,
         true},
        {"environment meets plants",
         {Camp::Environment, Strength::Low},
         {Camp::Plant, Strength::Low},
         true,
         true},
        {"environment meets zombies",
         {Camp::Environment, Strength::Low},
         {Camp::Zombie, Strength::High},
         true,
         false},
        {"one camp never meets",
         {Camp::Plant, Strength::Weak},
         {Camp::Plant, Strength::Ultimate},
         false,
         false},
        {"a source that cannot be destroyed stays",
         {Camp::Plant, Strength::Weak, true, false},
         {Camp::Zombie, Strength::Weak},
         false,
         true},
        {"a side out of meetings touches nothing",
         {Camp::Plant, Strength::Weak, false, true},
         {Camp::Zombie, Strength::Ultimate},
         false,
         false},
    };
    float x = 0;
    for (const Case& k : cases) {
        // A has a kinematic body and B has none. Half a unit between the centres makes the two 1 x
        // 1 boxes overlap from the start.
        CollisionDamage* a = MakeSource("A", {x, 0}, k.a.camp, k.a.strength, true);
        CollisionDamage* b = MakeSource("B", {x + 0.5f, 0}, k.b.camp, k.b.strength);
        a->collideWithSameType = k.a.meets;
        a->destroysAfterCollideWithSameType = k.a.destroyed;
        b->collideWithSameType = k.b.meets;
        b->destroysAfterCollideWithSameType = k.b.destroyed;
        // Taken while both objects are alive: after the frames a and b may point to freed
        // components, while an empty Ref tells that its object is gone.
        Ref<GameObject> ga = a->gameObject(), gb = b->gameObject();
        Frames(3);
        EXPECT_EQ(!ga, k.aGone) << k.what;
        EXPECT_EQ(!gb, k.bGone) << k.what;
        x += 10;
    }
}

TEST_F(CollisionDamageTest, DestroyedEnemySourcesGiveRageAndCountForGoals) {
    // The hero stands 50 units away from the first contact, so the rage below reaches it without
    // any touch.
    Character::ZombieCharacter* hero = MakeHero({-50, 0});
    CollisionDamage* pea = MakeSource("Pea", {0, 0}, Camp::Plant, Strength::Normal, true);
    pea->unitName = "豌豆";
    // Pea and shot are both Normal, so both go. Their different rage values, 2 and 7, show in the
    // sum which of them was counted.
    pea->destroysAfterCollideWithSameType = true;
    pea->destroyRage = 2;
    CollisionDamage* shot = MakeSource("Shot", {0.5f, 0}, Camp::Zombie, Strength::Normal);
    shot->destroysAfterCollideWithSameType = true;
    shot->destroyRage = 7;
    // It keeps the default destroyRage of 0.5 and an empty unit name, and loses to the stronger
    // wall.
    CollisionDamage* nameless = MakeSource("Nameless", {20, 0}, Camp::Environment, Strength::Normal, true);
    nameless->destroysAfterCollideWithSameType = true;
    MakeSource("Wall", {20.5f, 0}, Camp::Zombie, Strength::High);
    Frames(3);

    EXPECT_EQ(recorder->GetCollectCount("豌豆"), 1);
    EXPECT_EQ(recorder->GetCollectCount(""), 1) << "an empty unit name is counted under the empty name";
    // 2 from the pea plus 0.5 from the nameless environment source; counting the shot as well
    // would give 9.5.
    EXPECT_FLOAT_EQ(hero->Rage(), 2 + 0.5f) << "the zombie shot gives no rage when it is destroyed";
    // Proves the shot really was destroyed, so its missing 7 comes from its camp and not from its
    // survival.
    EXPECT_EQ(world.Find("Shot"), nullptr);

    // A hero's source that hurts a plant gives its damage rage.
    CollisionDamage* bite = MakeSource("Bite", {40, 0}, Camp::Zombie);
    // Damage rage is separate from destroy rage: the hit adds 3 to the 2.5 already earned, which
    // makes 5.5.
    bite->damageRage = 3;
    MakeCreature("Plant", {40, 0}, Camp::Plant);
    Frames(3);
    EXPECT_FLOAT_EQ(hero->Rage(), 5.5f);

    // Rage is not earned while the ultimate skill is locked; the count goes on.
    hero->InputModule()->UltimateSkillLocked = true;
    // Destroyed by a High shot, it would add its default 0.5 and bring the rage to 6 if the lock
    // didn't hold it at 5.5.
    CollisionDamage* pea2 = MakeSource("Pea2", {60, 0}, Camp::Plant, Strength::Normal, true);
    pea2->unitName = "豌豆";
    pea2->destroysAfterCollideWithSameType = true;
    MakeSource("Shot2", {60.5f, 0}, Camp::Zombie, Strength::High);
    Frames(3);
    EXPECT_EQ(recorder->GetCollectCount("豌豆"), 2);
    EXPECT_FLOAT_EQ(hero->Rage(), 5.5f);
}

TEST_F(CollisionDamageTest, DestroySelfRunsOnceAndHurtAndMeetingMayBothHappen) {
    // The template lives outside the world, so CountNamed sees its copies and not the template
    // itself.
    GameObject* spark = MakeTemplate("Spark");
    // Hurts the hero's ally and meets the ally's stronger body source in the same contact.
    CollisionDamage* thorn = MakeSource("Thorn", {0, 0}, Camp::Plant, Strength::Low, true);
    thorn->unitName = "刺";
    // Both destroy flags are on, so a single contact gives two reasons to go. One count and one
    // spark show that the work of destruction was done once.
    thorn->destroysAfterCauseDamage = true;
    thorn->destroysAfterCollideWithSameType = true;
    thorn->destroyEffect = spark;
    Entities::Creature* ally = MakeCreature("Ally", {0.5f, 0}, Camp::Zombie);
    // This source shares the ally's object and collider, so touching the ally's box is a hurt and
    // a meeting at the same time.
    auto* allyBody = ally->gameObject()->AddComponent<CollisionDamage>();
    allyBody->camp = Camp::Zombie;
    allyBody->strength = Strength::High;
    allyBody->collideWithSameType = true;
    Frames(3);

    EXPECT_LT(ally->Health(), 100.f);
    EXPECT_EQ(world.Find("Thorn"), nullptr);
    EXPECT_EQ(recorder->GetCollectCount("刺"), 1);
    EXPECT_EQ(CountNamed("Spark"), 1);

    CollisionDamage* lamp = MakeSource("Lamp", {30, 0}, Camp::Plant);
    lamp->unitName = "灯";
    // Called directly, without contact. No frame runs before the checks, so lamp can still be
    // read, and the count is already recorded.
    lamp->DestroySelf();
    lamp->DestroySelf();
    EXPECT_TRUE(lamp->Destroyed());
    EXPECT_EQ(recorder->GetCollectCount("灯"), 1);
}

TEST_F(CollisionDamageTest, ACreatureIsHurtOncePerEntryAndNotTwiceInARow) {
    CollisionDamage* spike = MakeSource("Spike", {0, 0}, Camp::Environment);
    spike->damage = 10;
    Entities::Creature* a = MakeCreature("A", {0, 0}, Camp::Plant);
    Entities::Creature* b = MakeCreature("B", {10, 0}, Camp::Plant);
    // Ten frames of unbroken overlap must cost the same as one entry.
    Frames(10);
    EXPECT_FLOAT_EQ(a->Health(), 90) << "staying inside hurts once";

    // Takes a creature out of the spike, back onto it and out again, with two frames after every
    // move so that leaving and entering are both noticed. At the end b is parked at 10 and a at
    // 15, so they don't rest on the same spot.
    auto reenter = [&](Entities::Creature* c) {
        MoveTo(c, {c->transform().Position().x + 5, 0});
        Frames(2);
        MoveTo(c, {0, 0});
        Frames(2);
        MoveTo(c, {10 + (c == b ? 0.f : 5.f), 0});
        Frames(2);
    };
    // The spike remembers one victim, its latest. Here that is still a, so a stays at 90; hurting
    // b replaces it, and the next entry of a counts again, from 90 to 80.
    reenter(a);
    EXPECT_FLOAT_EQ(a->Health(), 90) << "the last victim is not hurt again";
    reenter(b);
    EXPECT_FLOAT_EQ(b->Health(), 90);
    reenter(a);
    EXPECT_FLOAT_EQ(a->Health(), 80) << "after another victim the first can be hurt again";

    // A source that may hurt the same creature again never remembers a victim.
    CollisionDamage* thorns = MakeSource("Thorns", {30, 0}, Camp::Environment);
    thorns->damage = 10;
    // With this flag the first contact and the return both hurt: 100 - 10 - 10 = 80, with no other
    // victim in between.
    thorns->damageSingleTargetMultiTimes = true;
    Entities::Creature* c = MakeCreature("C", {30, 0}, Camp::Plant);
    Frames(2);
    MoveTo(c, {35, 0});
    Frames(2);
    MoveTo(c, {30, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(c->Health(), 80);
    EXPECT_EQ(thorns->LastDamagedCreature(), nullptr);

    // A locked creature is neither hurt nor remembered.
    Entities::Creature* locked = MakeCreature("Locked", {20, 0}, Camp::Zombie);
    // The lock is set before the first frame, so the very first contact already meets a locked
    // creature.
    locked->SetLockHealth(true);
    CollisionDamage* pea = MakeSource("Pea", {20, 0}, Camp::Plant);
    Frames(3);
    EXPECT_FLOAT_EQ(locked->Health(), 100);
    EXPECT_EQ(pea->LastDamagedCreature(), nullptr);
}

TEST_F(CollisionDamageTest, RefusedVictimsAreNotHurtAndDoNotDestroyTheSource) {
    // creatureY is the victim's height relative to a source at y 0; above and below are copied to
    // the source's two refusal flags.
    struct Case {
        const char* what;
        float creatureY;
        bool above, below;
        bool hurt;
    };
    // The comparison is strict: at height 0 the victim is neither above nor below, so both flags
    // let the hit through. An offset of 0.3 still leaves the boxes overlapping, so a refusal comes
    // from the rule and not from a missed contact.
    const Case cases[] = {
        {"above, refused", 0.3f, true, false, false},
        {"level counts as not above", 0, true, false, true},
        {"below, refused", -0.3f, false, true, false},
        {"level counts as not below", 0, false, true, true},
        {"above is fine for a source that only spares below", 0.3f, false, true, true},
    };
    float x = 0;
    for (const Case& k : cases) {
        CollisionDamage* d = MakeSource("Source", {x, 0}, Camp::Plant, Strength::Weak);
        d->dontDamageAbove = k.above;
        d->dontDamageBelow = k.below;
        // An accepted contact costs this Weak source its life against the High shield, which is
        // why one expected value, hurt, serves for both the victim's health and the source's end.
        d->destroysAfterCollideWithSameType = true;
        // The victim also carries a stronger source: a refused contact must not destroy ours either.
        Entities::Creature* c = MakeCreature("Victim", {x, k.creatureY}, Camp::Zombie);
        auto* shield = c->gameObject()->AddComponent<CollisionDamage>();
        shield->camp = Camp::Zombie;
        shield->strength = Strength::High;
        Ref<GameObject> source = d->gameObject();
        Frames(3);
        EXPECT_EQ(c->Health() < 100, k.hurt) << k.what;
        EXPECT_EQ(!source, k.hurt) << k.what;
        x += 10;
    }
}

TEST_F(CollisionDamageTest, SourcesThatSpareTheHeroUnderARope) {
    Character::ZombieCharacter* hero = MakeHero({0, 0});
    // The animation state is what puts the hero under a rope for this rule; no rope object is
    // needed.
    hero->AnimationModule()->SetAnimation(Character::CharacterAnimation::RunDown);
    CollisionDamage* vine = MakeSource("Vine", {0, 0}, Camp::Plant);
    vine->dontDamageCharacterBelowRope = true;
    Frames(3);
    EXPECT_FLOAT_EQ(hero->Health(), 100);

    // Placed on the same spot with the flag left alone, it proves that the hero can be touched
    // there and that the vine's rule spared it.
    CollisionDamage* pea = MakeSource("Pea", {0, 0}, Camp::Plant);
    Frames(3);
    EXPECT_FLOAT_EQ(hero->Health(), 100 - pea->damage) << "other sources still hurt it there";
}

TEST_F(CollisionDamageTest, TheColliderWaitsForTheFirstFrameSoASpawnerCanSetTheCamp) {
    Entities::Creature* plant = MakeCreature("Plant", {0, 0}, Camp::Plant);
    CollisionDamage* shot = MakeSource("Shot", {0, 0}, Camp::Plant);
    auto* collider = shot->GetComponent<Collider2D>();
    // Were the collider on at once, the shot could meet the plant while it still carried the
    // plant's own camp.
    EXPECT_FALSE(collider->enabled());
    shot->camp = Camp::Zombie;  // the spawner's word comes after the copy
    Frames(1);
    EXPECT_TRUE(collider->enabled());
    Frames(2);
    // The default damage of 20 lands, which would not happen if the source still acted as a plant.
    EXPECT_FLOAT_EQ(plant->Health(), 80);
}

TEST_F(CollisionDamageTest, AReceptorTakesMeetingsForItsParent) {
    struct Case {
        const char* what;
        Strength parent, incoming;
        bool gone;
    };
    const Case cases[] = {
        {"a stronger source destroys the parent", Strength::Normal, Strength::High, true},
        {"an equal one too", Strength::Normal, Strength::Normal, true},
        {"a weaker one does not", Strength::High, Strength::Normal, false},
    };
    float x = 0;
    for (const Case& k : cases) {
        // The parent's own collider is far away; only the weak spot is touched.
        CollisionDamage* boss = MakeSource("Shell", {x, 5}, Camp::Plant, k.parent);
        boss->unitName = "壳";
        GameObject* spot = world.CreateObject("WeakSpot", &boss->transform());
        // Sets a world position after parenting, because the parent sits at y 5 and the spot must
        // lie at y 0, on the shot.
        spot->transform().SetPosition({x, 0, 0});
        spot->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        auto* receptor = spot->AddComponent<Features::CollisionDamageReceptor>();
        // The receptor has found the source on its parent as soon as it is added, before any
        // frame.
        EXPECT_EQ(receptor->Source(), boss);
        // With collideWithSameType off a shot takes no part in meetings between two sources, yet
        // through the receptor it still destroys a parent of equal or lower strength.
        MakeSource("Shot", {x, 0}, Camp::Zombie, k.incoming, true)->collideWithSameType = false;
        Ref<GameObject> shell = boss->gameObject();
        // The recorder and the unit name are shared by the whole loop, so the check uses the
        // difference: the second case already starts at 1.
        int before = recorder->GetCollectCount("壳");
        Frames(3);
        EXPECT_EQ(!shell, k.gone) << k.what << " (the parent takes no meetings itself)";
        EXPECT_EQ(recorder->GetCollectCount("壳") - before, k.gone ? 1 : 0) << k.what;
        x += 10;
    }
}

TEST_F(CollisionDamageTest, ADestroyAnimationDropsAndFadesTheSource) {
    CollisionDamage* pea = MakeSource("Pea", {0, 0}, Camp::Plant, Strength::Normal);
    pea->hasDestroyAnimation = true;
    pea->destroysAfterCollideWithSameType = true;
    auto* sprite = pea->gameObject()->AddComponent<SpriteRenderer>();
    // A child with its own collider, to check that the clean-up reaches below the source's own
    // object.
    GameObject* leaf = world.CreateObject("Leaf", &pea->transform());
    leaf->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    MakeSource("Shot", {0.5f, 0}, Camp::Zombie, Strength::Normal, true);
    // Long enough for the meeting to start the drop, and short enough that pea still exists to be
    // inspected.
    Frames(2);

    auto* drop = pea->GetComponent<Features::DropAnimation>();
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(pea->GetComponent<Collider2D>(), nullptr) << "every collider goes";
    EXPECT_EQ(leaf->GetComponent<Collider2D>(), nullptr);
    auto* body = pea->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr) << "a source without a body gets one to fall with";
    EXPECT_EQ(body->BodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FLOAT_EQ(body->GravityScale(), 5);
    EXPECT_GE(body->Velocity().y, 0);

    // The object goes during the waits below, so the last checks ask the Ref instead of pea.
    Ref<GameObject> go = pea->gameObject();
    Seconds(0.3f);
    // Partly transparent after 0.3 s shows a gradual fade, not a jump from 1 to 0. The waits then
    // add up to 0.6 s, before the end, and 0.8 s, after it.
    EXPECT_GT(sprite->color.a, 0);
    EXPECT_LT(sprite->color.a, 1);
    Seconds(0.3f);
    EXPECT_TRUE(go) << "still fading after 0.6 s";
    Seconds(0.2f);
    EXPECT_FALSE(go) << "gone after about 0.69 s";
}

TEST_F(CollisionDamageTest, HitAndDestroyEffectsAppearAtTheColliderCentreForFiveSeconds) {
    struct Case {
        const char* what;
        bool byHit;  // else destroyed in a meeting
    };
    // The two cases differ in place and in template name, so counting by name can't mix their
    // effects.
    for (Case c : {Case{"hit", true}, Case{"destroyed", false}}) {
        SCOPED_TRACE(c.what);
        const float x = c.byHit ? 0.f : 40.f;
        GameObject* effect = MakeTemplate(c.byHit ? "Splash" : "Burst");
        effect->transform().SetLocalEulerAngles({0, 0, 30});
        // The collider sits off the source's own position: the effect goes where the collider is.
        CollisionDamage* source = MakeSource("Source", {x, 0}, Camp::Environment);
        // Moves the box centre to (x + 1.5, 0.5), away from the object's own position, so the two
        // possible places for the effect can be told apart.
        source->GetComponent<BoxCollider2D>()->SetOffset({1.5f, 0.5f});
        if (c.byHit) {
            source->damageEffect = effect;
            MakeCreature("Victim", {x + 1.5f, 0.5f}, Camp::Plant);
        } else {
            source->destroyEffect = effect;
            source->DestroySelf();
        }
        // Stops at the first frame that shows the copy, so the five seconds are measured from
        // close to its birth. DestroySelf may have made it already, and then no frame runs.
        for (int i = 0; i < 5 && CountNamed(effect->Name().c_str()) == 0; ++i) Frames(1);
        ASSERT_EQ(CountNamed(effect->Name().c_str()), 1);
        GameObject* copy = nullptr;
        for (GameObject* r : world.Roots())
            if (r->Name() == effect->Name() && !r->IsDestroying()) copy = r;
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform().Position(), Vec3(x + 1.5f, 0.5f, 0));
        EXPECT_FLOAT_EQ(copy->transform().LocalEulerAngles().z, 30) << "the template's own rotation";
        // 4.9 s and then 0.2 s more bracket the lifetime of 5 s with a tenth of a second on either
        // side.
        Seconds(4.9f);
        EXPECT_EQ(CountNamed(effect->Name().c_str()), 1);
        Seconds(0.2f);
        EXPECT_EQ(CountNamed(effect->Name().c_str()), 0) << "gone after 5 s";
    }
}
