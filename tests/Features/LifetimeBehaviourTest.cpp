// Behaviours that decide when an object exists, is switched on or is seen: lifetimes, the ground and
// shield destroyers, waking near the hero, fading near the hero, scattered decoration, leaves, sprite
// colours and the map change after the boss.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/Rope.h"
#include "Scripts/Features/ChangeMapAfterKillBoss.h"
#include "Scripts/Features/DestroyAfter.h"
#include "Scripts/Features/DestroyCollidedDestroyables.h"
#include "Scripts/Features/DestroyOnCollideEnvironment.h"
#include "Scripts/Features/InvisibleWhenCloseToCharacter.h"
#include "Scripts/Features/Leaf.h"
#include "Scripts/Features/OnlyActiveWhenCharacterClose.h"
#include "Scripts/Features/RandomizeAnimation.h"
#include "Scripts/Features/RandomizeTransform.h"
#include "Scripts/Features/SpriteColorController.h"
#include "tests/Features/CombatFixture.h"

using namespace Engine;
using namespace CombatTest;

namespace {

// The using lines publish these members as public. Several tests work on a local Scene, and C++
// refuses protected access through an object whose class is not derived from the test's own class,
// so calls such as w.Frames would not compile without them.
class Lifetime : public CombatFixture {
public:
    using CombatFixture::CountNamed;
    using CombatFixture::Frames;
    using CombatFixture::MakeHero;
    using CombatFixture::MakeTemplate;
    using CombatFixture::Seconds;
    using CombatFixture::world;

    // A moving thing on a kinematic body with a small trigger box.
    GameObject* MakeMover(const char* name, Vec2 at, Vec2 velocity) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition({at.x, at.y, 0});
        auto* body = go->AddComponent<Rigidbody2D>();
        // Kinematic, so gravity and contacts leave the velocity alone and the mover keeps to a
        // straight line.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        body->SetVelocity(velocity);
        go->AddComponent<BoxCollider2D>()->SetSize({0.4f, 0.4f});
        // A trigger reports touches without being stopped by them, so a mover that nothing
        // destroys flies on through what it meets.
        go->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        return go;
    }
};

// One fresh world per case of a table.
class Scene : public Lifetime {
public:
    // testing::Test leaves TestBody pure virtual, so a Scene could not be made as a local variable
    // without this empty one. gtest calls no SetUp or TearDown on such a local.
    void TestBody() override {}
};

}  // namespace

TEST_F(Lifetime, DestroyAfterEndsTheObjectWithinItsLifetime) {
    // The fixed seed gives the same twenty lifetimes on each run. The count at 0.98 s below
    // depends on them, so another seed or an extra draw before the loop can change the result.
    world.random().Seed(5);
    for (int i = 0; i < 20; ++i) {
        auto* d = world.CreateObject("Spark")->AddComponent<Features::DestroyAfter>();
        d->minLife = 0.5f;
        d->maxLife = 1;
    }
    // Just under minLife, so no spark may have ended yet.
    Seconds(0.48f);
    EXPECT_EQ(CountNamed("Spark"), 20);
    // Now at 0.98 s, just under maxLife: the check for survivors needs at least one lifetime drawn
    // close to 1, the check for fewer than 20 needs one that was clearly shorter.
    Seconds(0.5f);
    int left = CountNamed("Spark");
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 20) << "lifetimes drawn between the bounds, not all the same";
    // Now at 1.04 s, past the longest lifetime that can be drawn.
    Seconds(0.06f);
    EXPECT_EQ(CountNamed("Spark"), 0);
}

// A shot flies down into a land and one into a rope; each breaks only on the ground it is set to break on.
TEST_F(Lifetime, GroundBreakableEndsOnTheGroundItIsSetForAndLeavesItsExplosion) {
    // The two flags are set alike on both shots, so a case with one flag expects one shot to break
    // and the other to fly through. With both flags off the expected explosion count is 0, which
    // also shows that the Boom template itself is not counted.
    struct Case {
        bool land, rope;
        int shotsLeft, explosions;  // of two shots: one into the land, one into the rope
    };
    for (Case c : {Case{true, false, 1, 1}, Case{false, true, 1, 1}, Case{true, true, 0, 2},
                   Case{false, false, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.land << c.rope);
        Scene w;
        GameObject* land = w.world.CreateObject("Land");
        land->transform().SetPosition({0, 0, 0});
        land->AddComponent<BoxCollider2D>()->SetSize({4, 1});
        land->AddComponent<Entities::Land>();
        GameObject* rope = w.world.CreateObject("Rope");
        // The rope spans x 8 to 12 and the land x -2 to 2, so neither shot can touch both grounds.
        rope->transform().SetPosition({10, 0, 0});
        auto* edge = rope->AddComponent<EdgeCollider2D>();
        edge->SetPoints({{-2, 0}, {2, 0}});
        // The rope is a trigger while the land is a solid box, so the shots are tried against both
        // kinds of collider.
        edge->SetIsTrigger(true);
        rope->AddComponent<Entities::Rope>();
        GameObject* boom = w.MakeTemplate("Boom");
        // Each shot's lower edge starts at y 2.8 and falls at 10 per second: it meets the land's
        // top at y 0.5 after 0.23 s and the rope at y 0 after 0.28 s.
        for (float x : {0.f, 10.f}) {
            auto* shot =
                w.MakeMover("Shot", {x, 3}, {0, -10})->AddComponent<Features::DestroyOnCollideEnvironment>();
            shot->collidesWithLand = c.land;
            shot->collidesWithRope = c.rope;
            shot->explosion = boom;
        }
        // Long enough for an unbroken shot to reach y -3, well past either ground, so a shot that
        // is still counted really went through.
        w.Seconds(0.6f);
        EXPECT_EQ(w.CountNamed("Shot"), c.shotsLeft);
        EXPECT_EQ(w.CountNamed("Boom"), c.explosions);
        // The explosions appeared about 0.25 s into the scene and it is now at 5.6 s, so their 5 s
        // have run out.
        w.Seconds(5);
        EXPECT_EQ(w.CountNamed("Boom"), 0) << "explosions go after 5 s";
    }
}

TEST_F(Lifetime, ShieldSwallowsBreakablesWithoutTheirExplosion) {
    GameObject* shield = MakeMover("Shield", {0, 0}, {0, 0});
    // Replaces the mover's small box with one that reaches 1 unit to each side.
    shield->GetComponent<BoxCollider2D>()->SetSize({2, 2});
    shield->AddComponent<Features::DestroyCollidedDestroyables>();
    GameObject* boom = MakeTemplate("Boom");
    auto* shot = MakeMover("Shot", {3, 0}, {-10, 0})->AddComponent<Features::DestroyOnCollideEnvironment>();
    // The shot is given an explosion so that a Boom count of 0 means the shield suppressed it, not
    // that there was none to leave.
    shot->explosion = boom;
    // A mover without the breakable component comes from the other side. Both movers reach the
    // shield after about 0.18 s, since each has 1.8 units to go at 10 per second.
    MakeMover("Other", {-3, 0}, {10, 0});
    Seconds(0.5f);
    EXPECT_EQ(CountNamed("Shot"), 0);
    EXPECT_EQ(CountNamed("Boom"), 0);
    EXPECT_EQ(CountNamed("Other"), 1) << "only breakables are swallowed";
    EXPECT_EQ(CountNamed("Shield"), 1);
}

// The piece stands at (100, 10) with the default box of 20 units each way.
TEST_F(Lifetime, PieceIsSwitchedOnExactlyWhileTheHeroIsInsideItsBox) {
    Character::ZombieCharacter* hero = MakeHero({0, 10});
    GameObject* piece = world.CreateObject("Chaser");
    piece->transform().SetPosition({100, 10, 0});
    piece->AddComponent<Features::OnlyActiveWhenCharacterClose>();
    // The executor is created by running a frame. It is an object apart from the piece, so it can
    // switch the piece on again while the piece is inactive.
    Frames(1);
    ASSERT_EQ(CountNamed("ActiveExecutor<Chaser>"), 1);
    struct Case {
        Vec2 hero;
        bool active;
    };
    // Exactly 20 units away on an axis counts as outside, as x 80, x 120 and y 30 show. The case
    // (119.9, -9.9) is 19.9 off on both axes, about 28 in a straight line, and is still inside:
    // the limit is a box, not a circle. The order of the cases switches the piece on and off more
    // than once.
    for (Case c : {Case{{79.9f, 10}, false}, Case{{80.1f, 10}, true}, Case{{100, 29.9f}, true},
                   Case{{100, 30}, false}, Case{{119.9f, -9.9f}, true}, Case{{120, 10}, false},
                   Case{{80, 10}, false}, Case{{140, 10}, false}}) {
        MoveTo(hero, c.hero);
        Frames(1);
        EXPECT_EQ(piece->activeSelf(), c.active) << c.hero.x << ", " << c.hero.y;
    }
    // The hero then goes to where the piece stood, a place that would switch a living target on,
    // so the executor has to cope with a target that is gone.
    world.Destroy(piece);
    Frames(2);
    MoveTo(hero, {100, 10});
    Frames(1);
    EXPECT_EQ(CountNamed("ActiveExecutor<Chaser>"), 1) << "the executor outlives its target, doing nothing";
}

TEST_F(Lifetime, PropFadesByItsDistanceToTheHero) {
    Character::ZombieCharacter* hero = MakeHero({0, 0});
    GameObject* prop = world.CreateObject("Tombstone");
    prop->transform().SetPosition({10, 0, 0});
    auto* sprite = prop->AddComponent<SpriteRenderer>();
    // The starting alpha is 0.8 and not 1, so the checks can tell a share of the original alpha
    // from an alpha that is simply overwritten.
    sprite->color = {1, 0.5f, 0.25f, 0.8f};
    auto* fade = prop->AddComponent<Features::InvisibleWhenCloseToCharacter>();
    fade->sprites = {sprite};
    struct Case {
        float offset, heroX, alphaShare;
    };
    // The expected shares follow (d - 1) / 5, held between 0 and 1, where d is the distance to the
    // prop at x 10. Hero x 6.5 and 13.5 both give d 3.5 and 2.5 / 5 = 0.5; x 8.5 gives 0.5 / 5 =
    // 0.1. With offset 2, hero x 4.5 is 5.5 away but counts as 3.5, again half.
    for (Case c : {Case{0, 0, 1}, Case{0, 4, 1}, Case{0, 6.5f, 0.5f}, Case{0, 13.5f, 0.5f}, Case{0, 9, 0},
                   Case{0, 10, 0}, Case{0, 11, 0}, Case{0, 8.5f, 0.1f}, Case{2, 4.5f, 0.5f}}) {
        fade->offset = c.offset;
        MoveTo(hero, {c.heroX, 0});
        Frames(1);
        // The share applies to the alpha the sprite began with. Were it multiplied onto the last
        // frame's alpha, the cases at 0 would leave the sprite invisible for good and the later
        // 0.1 and 0.5 could not come back.
        EXPECT_NEAR(sprite->color.a, 0.8f * c.alphaShare, 1e-5f) << c.offset << " " << c.heroX;
        EXPECT_EQ(sprite->color.r, 1);
        EXPECT_EQ(sprite->color.b, 0.25f);
    }
    // No fading distance: seen or gone at the 1-unit line, never a colour that is not a number.
    fade->offset = 0;
    fade->invisibleDistance = 0;
    // Hero x 9 is exactly 1 unit away, where the fade formula would come to 0 / 0. NaN equals
    // nothing, so EXPECT_EQ fails on it.
    for (auto [heroX, alpha] : {std::pair{8.f, 0.8f}, {9.f, 0.f}, {9.5f, 0.f}, {10.f, 0.f}}) {
        MoveTo(hero, {heroX, 0});
        Frames(1);
        EXPECT_EQ(sprite->color.a, alpha) << heroX;
    }
}

TEST_F(Lifetime, ScatteredScaleKeepsItsProportionsUnlessAxesAreIndependent) {
    world.random().Seed(11);
    // Collected over the whole loop, because one independent draw could give x and y the same
    // value by chance.
    bool axesDiffered = false;
    for (int i = 0; i < 50; ++i) {
        for (bool independent : {false, true}) {
            GameObject* g = world.CreateObject("Bush");
            auto* r = g->AddComponent<Features::RandomizeTransform>();
            r->minScale = {1, 1, 1};
            r->maxScale = {2, 2, 2};
            r->independentScaleAxis = independent;
            // The component acts on a frame after its fields are set, so the scale is read after
            // one frame.
            Frames(1);
            Vec3 s = g->transform().LocalScale();
            EXPECT_GE(s.x, 1);
            EXPECT_LE(s.x, 2);
            if (!independent) {
                // One factor has to serve the three axes: a bush drawn at 1.4 is 1.4 on x, y and
                // z.
                EXPECT_EQ(s.x, s.y);
                EXPECT_EQ(s.x, s.z);
            } else {
                axesDiffered |= s.x != s.y;
            }
        }
    }
    EXPECT_TRUE(axesDiffered);
}

TEST_F(Lifetime, ScatteredPositionLiesOnTheLineBetweenTheOffsets) {
    world.random().Seed(3);
    for (int i = 0; i < 30; ++i) {
        GameObject* g = world.CreateObject("Stone");
        g->transform().SetPosition({5, 5, 0});
        auto* r = g->AddComponent<Features::RandomizeTransform>();
        // One draw t has to serve both axes, giving x = 3 + 4t and y = 5 + t. For t = 0.25 the
        // stone lies at (4, 5.25), and (4 - 3) / 4 equals 5.25 - 5. Separate draws per axis would
        // leave the line.
        r->minPositionOffset = {-2, 0, 0};
        r->maxPositionOffset = {2, 1, 0};
        Frames(1);
        Vec3 p = g->transform().Position();
        // On the segment from (3, 5) to (7, 6).
        EXPECT_NEAR((p.x - 3) / 4, p.y - 5, 1e-4f);
        EXPECT_GE(p.x, 3);
        EXPECT_LE(p.x, 7);
    }
}

TEST_F(Lifetime, LeafReactsToTheFirstTouchOnly) {
    Character::ZombieCharacter* hero = MakeHero({-5, 0});
    GameObject* effect = MakeTemplate("Fluff");
    GameObject* leaf = world.CreateObject("Leaf");
    leaf->transform().SetPosition({0, 0, 0});
    leaf->AddComponent<SpriteRenderer>();
    leaf->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* l = leaf->AddComponent<Features::Leaf>();
    l->touchEffect = effect;
    // The leaf picks its layer and grey while the hero is still 5 units away, so no touch is mixed
    // into these values.
    Frames(2);
    float z = leaf->transform().Position().z;
    const std::string layer = leaf->GetComponent<SpriteRenderer>()->sortingLayerName;
    // No seed is set in this test, so either layer is accepted and the grey bounds below depend on
    // the one drawn: 0.7 to 1 for Mask, 0.4 to 0.7 for Plant. The depth is the negated grey, so a
    // leaf with grey 0.8 lies at z -0.8.
    EXPECT_TRUE(layer == "Mask" || layer == "Plant") << layer;
    float grey = leaf->GetComponent<SpriteRenderer>()->color.r;
    EXPECT_FLOAT_EQ(z, -grey);
    EXPECT_GE(grey, layer == "Mask" ? 0.7f : 0.4f);
    EXPECT_LE(grey, layer == "Mask" ? 1.f : 0.7f);

    MoveTo(hero, {0, 0});
    Frames(2);
    EXPECT_EQ(CountNamed("Fluff"), 1);
    EXPECT_EQ(leaf->GetComponent<BoxCollider2D>(), nullptr) << "the box goes after the first touch";
    // Taken two frames after the touch, while the shake is still under way; the position after 0.6
    // s more is the one later checks compare with.
    Vec3 shaken = leaf->transform().Position();
    Seconds(0.6f);
    Vec3 rest = leaf->transform().Position();
    EXPECT_NE(rest.y, shaken.y) << "shaken down a little";
    // The hero leaves and comes back so that a new touch would begin. The same 0.6 s wait follows,
    // so a second shake would have had time to move the leaf.
    MoveTo(hero, {-5, 0});
    Frames(2);
    MoveTo(hero, {0, 0});
    Frames(2);
    Seconds(0.6f);
    EXPECT_EQ(CountNamed("Fluff"), 1) << "a second touch does nothing";
    EXPECT_EQ(leaf->transform().Position().y, rest.y);
}

TEST_F(Lifetime, LeafSwaysOnlyNearTheHero) {
    Character::ZombieCharacter* hero = MakeHero({-20, 0});
    GameObject* leaf = world.CreateObject("Leaf");
    // Turned before the component is added: 30 degrees is the resting angle that the swing is
    // measured around.
    leaf->transform().SetLocalEulerAngles({0, 0, 30});
    auto* l = leaf->AddComponent<Features::Leaf>();
    // This leaf has no SpriteRenderer, and the test needs nothing from the random look.
    l->randomizesLayerAndColor = false;
    l->swingAmplitude = 5;
    float lo = 30, hi = 30;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lo = std::min(lo, leaf->transform().LocalEulerAngles().z);
        hi = std::max(hi, leaf->transform().LocalEulerAngles().z);
    }
    EXPECT_EQ(lo, 30);
    EXPECT_EQ(hi, 30) << "still while the hero is more than 10 units off";
    // Now 9 units off, inside the 10-unit range. The 60 frames that follow last 1.2 s, enough to
    // reach both ends of the swing, 30 - 5 and 30 + 5. The bounds carry over from the first loop,
    // where both stayed at 30.
    MoveTo(hero, {-9, 0});
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lo = std::min(lo, leaf->transform().LocalEulerAngles().z);
        hi = std::max(hi, leaf->transform().LocalEulerAngles().z);
    }
    EXPECT_NEAR(lo, 25, 0.2f);
    EXPECT_NEAR(hi, 35, 0.2f);
}

TEST_F(Lifetime, SpriteColoursSwitchAndResetExceptThoseKeptSwitched) {
    GameObject* g = world.CreateObject("Lamp");
    auto* a = world.CreateObject("A")->AddComponent<SpriteRenderer>();
    auto* b = world.CreateObject("B")->AddComponent<SpriteRenderer>();
    a->color = {1, 1, 1, 1};
    // Grey differs from the blue it is switched to, so an unwanted reset of this sprite would
    // show.
    b->color = {0.5f, 0.5f, 0.5f, 1};
    auto* c = g->AddComponent<Features::SpriteColorController>();
    Features::SpriteColorController::SpriteColor ra, rb;
    ra.sprite = a;
    ra.color = {1, 0, 0, 1};
    rb.sprite = b;
    rb.color = {0, 0, 1, 1};
    rb.notResetColor = true;
    c->spriteColors = {ra, rb};
    c->Awake();  // the records were set after creation
    // Awake has to run before this call: it records the colours to go back to, and after the
    // switch the original ones could no longer be read from the sprites.
    c->ChangeColor();
    EXPECT_EQ(a->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(b->color, (Color{0, 0, 1, 1}));
    c->ResetColor();
    EXPECT_EQ(a->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(b->color, (Color{0, 0, 1, 1}));
}

TEST_F(Lifetime, MapChangesOnlyAfterAnActiveBossDied) {
    for (bool bossActive : {false, true}) {
        SCOPED_TRACE(bossActive);
        Scene w;
        // The hero is placed in the world and never handed to the component, yet its x decides how
        // far the rope is stretched.
        Character::ZombieCharacter* hero = w.MakeHero({40, 2});
        GameObject* rope = w.world.CreateObject("Rope");
        rope->transform().SetPosition({10, 3, 0});
        auto* sprite = rope->AddComponent<SpriteRenderer>();
        sprite->size = {5, 0.2f};
        auto* edge = rope->AddComponent<EdgeCollider2D>();
        edge->SetPoints({{0, 0}, {5, 0}});
        edge->SetIsTrigger(true);
        auto* r = rope->AddComponent<Entities::Rope>();
        GameObject* land = w.world.CreateObject("Land");
        land->AddComponent<BoxCollider2D>()->SetSize({10, 1});
        auto* l = land->AddComponent<Entities::Land>();
        GameObject* bossObject = w.world.CreateObject("Boss");
        auto* boss = bossObject->AddComponent<Entities::Boss>();
        // Switched off before the first frame, so in the first case the component never sees an
        // active boss. The health goes to 0 in both cases, which leaves the active state as the
        // one difference.
        bossObject->SetActive(bossActive);
        auto* change = w.world.CreateObject("Change")->AddComponent<Features::ChangeMapAfterKillBoss>();
        change->boss = boss;
        change->rope = r;
        change->land = l;
        w.Frames(2);
        boss->SetHealth(0);
        w.Seconds(4.9f);
        EXPECT_EQ(edge->Points()[1].x, 5) << "not before the delay";
        // Brings the time since the boss's death to 5.1 s, just past the delay of 5 s.
        w.Seconds(0.2f);
        // 25 units past the hero at x 40: the rope from x 10 reaches 65.
        EXPECT_EQ(edge->Points()[1].x, bossActive ? 55 : 5);
        // The sprite grows along with the collider so that the rope looks as long as it is; its
        // thickness stays. Points and size are lengths from the rope's own x: 40 + 25 - 10 = 55.
        EXPECT_EQ(sprite->size.x, bossActive ? 55 : 5);
        EXPECT_EQ(sprite->size.y, 0.2f);
        if (bossActive) {
            // The land moves to the rope's new far end, x 10 + 55, at the rope's height of 3.
            EXPECT_NEAR(land->transform().Position().x, 65, 1e-4f);
            EXPECT_NEAR(land->transform().Position().y, 3, 1e-4f);
        }
        (void)hero;
    }
}

// Copies of animated decoration do not move in step: an animator gets its own speed and starting point,
// a simple clip player starts after its own delay of up to a second.
TEST_F(Lifetime, ScatteredAnimationsStartOutOfStep) {
    world.random().Seed(9);
    AnimationClip clip;
    clip.length = 2;
    clip.loop = true;
    AnimatorController controller;
    AnimatorLayer layer;
    layer.name = "Base";
    // Still comes first, so finding an animator in Sway shows that the named state was played and
    // not just the first in the list.
    for (const char* name : {"Still", "Sway"}) {
        AnimatorState st;
        st.name = name;
        st.clip = &clip;
        layer.states.push_back(st);
    }
    controller.layers.push_back(layer);
    std::string error;
    ASSERT_TRUE(controller.Prepare(error)) << error;

    std::vector<Animator*> animators;
    std::vector<Animation*> players;
    for (int i = 0; i < 8; ++i) {
        GameObject* g = world.CreateObject("Grass");
        auto* a = g->AddComponent<Animator>();
        a->SetController(&controller);
        g->AddComponent<Features::RandomizeAnimation>()->animationName = "Sway";
        animators.push_back(a);
        GameObject* h = world.CreateObject("Flower");
        auto* p = h->AddComponent<Animation>();
        p->clip = &clip;
        // No animation name here: the flower has an Animation and no Animator, and its single clip
        // is what gets delayed.
        h->AddComponent<Features::RandomizeAnimation>();
        players.push_back(p);
    }
    Frames(1);
    // Start values outside the expected range, so the first animator read replaces both.
    float lo = 2, hi = -1;
    for (Animator* a : animators) {
        EXPECT_EQ(a->CurrentStateName(0), "Sway");
        EXPECT_GE(a->speed, 0.8f);
        EXPECT_LE(a->speed, 1.2f);
        lo = std::min(lo, a->CurrentStateTime(0));
        hi = std::max(hi, a->CurrentStateTime(0));
    }
    // After one frame of 0.02 s, speeds between 0.8 and 1.2 can part two animators by 0.008 s at
    // most, so a spread of 0.2 has to come from different starting points.
    EXPECT_GT(hi - lo, 0.2f) << "started at different points of the clip";
    int started = 0;
    for (Animation* p : players) started += p->enabled();
    // Not an exact 0, since a delay shorter than the first frame lets a player start at once.
    EXPECT_LT(started, 8) << "the clip players wait first";
    // With the first frame this makes 1.04 s, past the longest delay of 1 s, so the last player
    // has started too.
    Seconds(1.02f);
    for (Animation* p : players) {
        EXPECT_TRUE(p->enabled());
        EXPECT_TRUE(p->IsPlaying());
    }
}
