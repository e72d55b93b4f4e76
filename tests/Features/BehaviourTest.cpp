// Movers, shooters and the stage's hazards and items at work: homing, fans, automatic shots, the
// attack-ball spawner's intervals, the lamp's box, and the hero's death stopping shots that kept pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Entities/AttackBall.h"
#include "Scripts/Entities/AttackBallSpawner.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Entities/DaveHead.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/ZombieLamp.h"
#include "Scripts/Features/AutoShoot.h"
#include "Scripts/Features/DropOnTouch.h"
#include "Scripts/Features/FloatingEffect.h"
#include "Scripts/Features/MoveController.h"
#include "Scripts/Features/RotateController.h"
#include "Scripts/Features/Shooter.h"
#include "tests/Features/CombatFixture.h"

using namespace Engine;
using Features::MoveController;

namespace CombatTest {
namespace {

// Measures with the mover's own SignedAngle, in degrees, so the tests read angles by the same
// convention as the code they check.
float AngleOf(Vec2 v) {
    return MoveController::SignedAngle(v);
}
// The unit vector at an angle in degrees, 0 to the right and 90 up. Comparing directions as
// vectors avoids false failures where one direction has two angles, such as 210 and -150.
Vec2 UnitAt(float degrees) {
    return {std::cos(degrees * Mathf::Deg2Rad), std::sin(degrees * Mathf::Deg2Rad)};
}

// Adds projectile helpers to the combat fixture: Projectile builds a template, Mover puts one in
// flight, and Movers finds the live ones by name. The names matter, because tests count "Pea",
// "Homing" and "Shot" separately.
class BehaviourTest : public CombatFixture {
protected:
    // A projectile template: a dynamic body without gravity, a small trigger circle, a mover and a
    // damage source.
    GameObject* Projectile(const char* name = "Pea", float speed = 5) {
        GameObject* t = MakeTemplate(name);
        // Without this, world gravity would bend the path and the velocities checked in the tests
        // would not be the mover's alone.
        t->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        auto* circle = t->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.1f);
        circle->SetIsTrigger(true);
        t->AddComponent<MoveController>()->speed = speed;
        t->AddComponent<Features::CollisionDamage>();
        return t;
    }
    MoveController* Mover(Vec2 at, Vec2 direction, float speed = 5) {
        // Speed is set on the template and direction on the instance, before any frame has run, as
        // a spawner would do it.
        GameObject* go = world.Instantiate(*Projectile("Shot", speed), Vec3(at, 0), 0);
        auto* m = go->GetComponent<MoveController>();
        m->SetDirection(direction);
        return m;
    }
    std::vector<MoveController*> Movers(const char* name) const {
        std::vector<MoveController*> all, named;
        world.FindObjectsOfType(all);
        // Objects already marked for destruction are left out, so shots a test has just destroyed
        // do not count in its next case even if they are still in the world. The order is that of
        // FindObjectsOfType; callers index into it and take the last entry as the newest shot.
        for (MoveController* m : all)
            if (m->gameObject()->Name() == name && !m->gameObject()->IsDestroying()) named.push_back(m);
        return named;
    }
};

// Homing does not wrap the difference of the two angles: across the ±180 line it turns the long way,
// through 0, at 360 degrees a second.
TEST_F(BehaviourTest, HomingTurnsByTheUnwrappedDifferenceAtMost360DegreesASecond) {
    struct Case {
        float flying, target, turnAfterOneStep;
    };
    // The largest turn in one fixed step of 0.02 s: 7.2 degrees.
    const float step = 360 * 0.02f;
    // From 170 to -170 the plain difference is -340, cut to -7.2, so the shot ends at 162.8. From
    // 0 to 3 the difference is below the limit, so the shot ends at exactly 3.
    const Case cases[] = {
        {170, -170, -step},  // the long way: clockwise through 0, not 20 degrees counter-clockwise
        {-170, 170, step},  {10, 60, step}, {60, 10, -step}, {0, 3, 3},  // a small difference is taken whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flying << " towards " << c.target);
        GameObject* target = world.CreateObject("Target");
        // At 1000 units the 0.1 unit flown in one step hardly changes the bearing, so the expected
        // turn can be worked out from the starting angles.
        target->transform().SetPosition(Vec3(UnitAt(c.target) * 1000, 0));
        MoveController* m = Mover({0, 0}, UnitAt(c.flying));
        m->autoRotate = false;
        m->SetTrackTarget(target);
        Frames(1);
        EXPECT_NEAR(AngleOf(m->Direction()), c.flying + c.turnAfterOneStep, 0.05f);
        EXPECT_NEAR(m->Velocity().Magnitude(), 5, 1e-3) << "the speed is kept";
        world.Destroy(m->gameObject());
        world.Destroy(target);
        Frames(1);
    }
    // Turning through -340 degrees takes 340 / 360 s.
    GameObject* target = world.CreateObject("Target");
    // Farther away and slower than in the cases above, because this shot flies for a whole second
    // and the bearing to the target must stay near -170 throughout.
    target->transform().SetPosition(Vec3(UnitAt(-170) * 10000, 0));
    MoveController* m = Mover({0, 0}, UnitAt(170), 1);
    m->SetTrackTarget(target);
    // Half a second at 360 degrees a second turns it by 180, from 170 to -10. The short way round
    // would already have reached -170 by now, so this midpoint tells the two apart.
    Seconds(0.5f);
    EXPECT_NEAR(AngleOf(m->Direction()), 170 - 180, 0.5f) << "half way round, pointing the other way";
    // The remaining 160 degrees take about 0.44 s, so the shot has arrived and must hold its
    // direction rather than turn past it.
    Seconds(0.5f);
    EXPECT_NEAR(AngleOf(m->Direction()), -170, 0.5f);
}

TEST_F(BehaviourTest, GravityWinsOverAccelerationAndTheTravelLimitStopsThenRemoves) {
    MoveController* falling = Mover({0, 0}, {1, 0});
    falling->gravity = 10;
    falling->acceleration = 5;
    // Had the acceleration of 5 applied as well, x would have grown from 5 to about 10; gravity
    // alone takes y to -10.
    Seconds(1);
    EXPECT_NEAR(falling->Velocity().x, 5, 1e-3) << "no speed gained along the direction";
    EXPECT_NEAR(falling->Velocity().y, -10, 0.05f);

    MoveController* limited = Mover({0, 5}, {1, 0}, 10);
    limited->maxMoveDistance = 8;
    limited->lifeAfterMaxMove = 0.5f;
    // The raw pointer `limited` dangles once the object is removed. The Ref turns false instead,
    // so it is what the later checks ask.
    Ref<GameObject> go = limited->gameObject();
    // Eight units at 10 a second take 0.8 s, and 0.84 s leaves two steps' margin for the stop. The
    // tolerance of 0.25 below allows for one step's travel of 0.2 beyond the limit.
    Seconds(0.84f);
    ASSERT_TRUE(go);
    EXPECT_EQ(limited->Velocity(), Vec2{}) << "stopped after 8 units";
    EXPECT_NEAR(go->transform().Position().x, 8, 0.25f);
    // Now at 1.24 s, short of the removal due at about 1.3 s; the next wait ends at 1.44 s, past
    // it.
    Seconds(0.4f);
    EXPECT_TRUE(go) << "still there during its half second";
    Seconds(0.2f);
    EXPECT_FALSE(go);
}

TEST_F(BehaviourTest, AnInitialVelocityOverridesTheDirectionASpawnerSet) {
    GameObject* t = Projectile();
    // Set on the template, so the instance starts out with it. The direction given afterwards and
    // the template's speed of 5 must both lose: the result is 3 units a second straight up.
    t->GetComponent<MoveController>()->initialVelocity = {0, 3};
    auto* m = world.Instantiate(*t, Vec3(0, 0, 0), 0)->GetComponent<MoveController>();
    m->SetDirection({1, 0});
    Frames(1);
    EXPECT_EQ(m->Velocity(), Vec2(0, 3));
    EXPECT_NEAR(m->transform().Rotation(), 90, 1e-3) << "turned to face the motion";
}

// A fan is centred on the facing plus the offset; a plant drawn facing left shoots with offset 180.
TEST_F(BehaviourTest, AShooterFansItsShotsAroundItsFacing) {
    struct Case {
        const char* what;
        float rotation, offset;
        int count;
        float angle;
        std::vector<float> expected;
    };
    // `angle` is the gap between neighbouring shots, not the width of the fan. Two shots 20 apart
    // around 180 leave at 170 and 190; three shots 30 apart around 0 leave at -30, 0 and 30.
    const Case cases[] = {
        {"three facing right", 0, 0, 3, 30, {-30, 0, 30}},
        {"three from a plant facing left", 0, 180, 3, 30, {150, 180, 210}},
        {"two facing left by rotation", 180, 0, 2, 20, {170, 190}},
        {"one goes straight whatever the angle", 0, 0, 1, 75, {0}},
        {"one, facing left", 0, 180, 1, 75, {180}},
        {"none", 0, 0, 0, 30, {}},
    };
    GameObject* pea = Projectile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* go = world.CreateObject("Plant");
        go->transform().SetRotation(c.rotation);
        auto* s = go->AddComponent<Features::Shooter>();
        s->projectile = pea;
        s->shootCount = c.count;
        s->shootAngle = c.angle;
        s->shootAngleOffset = c.offset;
        s->Event_Shoot();
        std::vector<MoveController*> shots = Movers("Pea");
        // Must stop the test on a mismatch, since the loop below indexes `expected` by shot
        // number.
        ASSERT_EQ(shots.size(), c.expected.size());
        for (size_t i = 0; i < shots.size(); ++i) {
            Vec2 expected = UnitAt(c.expected[i]);
            EXPECT_NEAR(shots[i]->Direction().x, expected.x, 1e-4) << "shot " << i;
            EXPECT_NEAR(shots[i]->Direction().y, expected.y, 1e-4) << "shot " << i;
            world.Destroy(shots[i]->gameObject());
        }
        world.Destroy(go);
        Frames(1);
    }
}

TEST_F(BehaviourTest, ADestroyedPlantFallingAwayShootsNoMore) {
    Features::CollisionDamage* plant = MakeSource("Plant", {0, 0}, Camp::Plant);
    // With a destroy animation the object outlives DestroySelf, so its shooter can still receive
    // the animation's shoot event. That is the situation under test.
    plant->hasDestroyAnimation = true;
    auto* s = plant->gameObject()->AddComponent<Features::Shooter>();
    s->projectile = Projectile();
    Frames(1);
    s->Event_Shoot();
    EXPECT_EQ(Movers("Pea").size(), 1u);
    plant->DestroySelf();
    s->Event_Shoot();
    EXPECT_EQ(Movers("Pea").size(), 1u) << "its animation still runs while it falls, but nothing comes out";
}

TEST_F(BehaviourTest, AShooterTurnedUpShootsFromAboveAndLendsItsOwnVelocity) {
    GameObject* go = world.CreateObject("Plant");
    go->transform().SetPosition({2, 3, 0});
    go->transform().SetRotation(90);
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({4, 0});
    auto* s = go->AddComponent<Features::Shooter>();
    s->projectile = Projectile();
    s->shootPoint = {1, 0};
    s->velocityToShoot = 0.5f;
    s->Awake();  // finds the body now that velocityToShoot is set
    // The quarter turn carries the shoot point (1, 0) to (0, 1), which added to the position (2,
    // 3) gives (2, 4).
    EXPECT_NEAR(s->ShootPoint().x, 2, 1e-5);
    EXPECT_NEAR(s->ShootPoint().y, 4, 1e-5);
    s->Event_Shoot();
    std::vector<MoveController*> shots = Movers("Pea");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->transform().Position().y, 4, 1e-5);
    // Half of the body's (4, 0) is (2, 0); added to the projectile's own (0, 5) it makes (2, 5).
    EXPECT_NEAR(shots[0]->Velocity().x, 2, 1e-4) << "half the shooter's velocity";
    EXPECT_NEAR(shots[0]->Velocity().y, 5, 1e-4) << "straight up at the projectile's speed";
}

// Shots at a target creature leave 45 degrees clockwise, then counter-clockwise, and so on, whichever
// side the target is on; after the tenth the shooter is gone.
TEST_F(BehaviourTest, AutomaticShotsAlternateAroundTheLineToTheTargetThenTheShooterGoes) {
    for (float side : {1.f, -1.f}) {
        SCOPED_TRACE(side > 0 ? "target on the right" : "target on the left");
        // The line to the target is at about 14 degrees on the right and 166 on the left. On the
        // left, adding 45 crosses 180, which is why the angles are compared as vectors below.
        Entities::Creature* target = MakeCreature("Boss", {side * 40, 10}, Camp::Plant);
        GameObject* go = world.CreateObject("Shooter");
        auto* shoot = go->AddComponent<Features::AutoShoot>();
        shoot->projectile = Projectile("Homing");
        shoot->camp = Camp::Zombie;
        shoot->autoShootInterval = 0.1f;
        shoot->maxAutoShootCount = 10;
        shoot->autoShootAngleOffset = 45;
        shoot->SetTargetCreature(target);
        Ref<GameObject> alive = go;
        const float line = AngleOf(target->transform().Position().XY());
        std::vector<float> angles;
        // Ten shots 0.1 s apart take about 0.9 s, and 60 frames give 1.2 s. The loop would accept
        // up to 12 shots, so a shooter that runs past its limit of 10 is caught by the count.
        for (int frame = 0; frame < 60 && angles.size() < 12; ++frame) {
            size_t before = Movers("Homing").size();
            Frames(1);
            std::vector<MoveController*> shots = Movers("Homing");
            // The direction is read in the frame the shot appears. The shot tracks its target and
            // can turn by 7.2 degrees a step, so a frame later the 45 degree offset would already
            // be shrinking.
            if (shots.size() > before) {
                EXPECT_EQ(shots.back()->GetComponent<Features::CollisionDamage>()->camp, Camp::Zombie);
                EXPECT_EQ(shots.back()->TrackTarget(), target->gameObject());
                angles.push_back(AngleOf(shots.back()->Direction()));
            }
            if (frame == 0) {
                EXPECT_EQ(angles.size(), 1u) << "the first shot comes at once";
            }
        }
        ASSERT_EQ(angles.size(), 10u);
        for (size_t i = 0; i < angles.size(); ++i) {
            // Even shots leave clockwise of the line and odd ones counter-clockwise, with the same
            // signs for both sides; the pattern is not mirrored for a target on the left.
            Vec2 expected = UnitAt(line + (i % 2 == 0 ? -45.f : 45.f)), got = UnitAt(angles[i]);
            EXPECT_NEAR(got.x, expected.x, 1e-4) << "shot " << i;
            EXPECT_NEAR(got.y, expected.y, 1e-4) << "shot " << i;
        }
        EXPECT_FALSE(alive);
        // The shots outlive their shooter, so they and the target are cleared away before the
        // other side is tried.
        for (MoveController* m : Movers("Homing")) world.Destroy(m->gameObject());
        world.Destroy(target->gameObject());
        Frames(1);
    }
}

TEST_F(BehaviourTest, ASearchingShooterAimsAtTheNearestSourceOfAnotherCampAndCountsEmptySearches) {
    GameObject* go = world.CreateObject("Tower");
    // This trigger box is the search area. It reaches 10 units each way from the tower, so the
    // three sources made later all lie inside it.
    go->AddComponent<BoxCollider2D>()->SetSize({20, 20});
    go->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* shoot = go->AddComponent<Features::AutoShoot>();
    shoot->projectile = Projectile("Homing");
    shoot->camp = Camp::Zombie;
    shoot->autoFind = true;
    shoot->autoShootInterval = 0.1f;
    shoot->triggerShootInterval = 100;  // no shots at newcomers in this test
    shoot->maxAutoShootCount = 3;
    Ref<GameObject> alive = go;
    Frames(2);
    EXPECT_EQ(Movers("Homing").size(), 0u);
    EXPECT_EQ(shoot->AutoShootCount(), 1) << "an empty search still counts";

    // Own is the closest but shares the shooter's camp, so it must be passed over. Of the other
    // two, Near at 4 units beats Far at 6, and its Environment camp counts as another camp just as
    // Plant does.
    MakeSource("Own", {1, 0}, Camp::Zombie);
    MakeSource("Far", {-6, 0}, Camp::Plant);
    Features::CollisionDamage* near = MakeSource("Near", {0, 4}, Camp::Environment);
    Seconds(0.1f);
    std::vector<MoveController*> shots = Movers("Homing");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]->TrackTarget(), near->gameObject());
    EXPECT_NEAR(AngleOf(shots[0]->Direction()), 90, 0.01f);
    // The empty search was the first of the three allowed, so the shot just seen was the second
    // and one more attempt uses up the limit.
    Seconds(0.2f);
    EXPECT_FALSE(alive) << "gone after three automatic shots";
}

TEST_F(BehaviourTest, EnemiesEnteringTheShootersAreaTogetherGetOneTriggerShot) {
    GameObject* go = world.CreateObject("Tower");
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize({4, 4});
    box->SetIsTrigger(true);
    auto* shoot = go->AddComponent<Features::AutoShoot>();
    shoot->projectile = Projectile("Homing");
    shoot->camp = Camp::Zombie;
    shoot->triggerShootInterval = 0.1f;
    Frames(1);
    // Both creatures start at x = 10, well outside the box, which reaches 2 units from the tower.
    // Each entry is therefore caused by a MoveTo and its frame is known.
    MakeCreature("Walker", {10, 0}, Camp::Plant)->gameObject()->AddComponent<Features::CollisionDamage>();
    Entities::Creature* second = MakeCreature("Second", {10, 0}, Camp::Plant);
    second->gameObject()->AddComponent<Features::CollisionDamage>();
    Frames(1);
    MoveTo(world.Find("Walker")->GetComponent<Entities::Creature>(), {0, 0});
    Frames(2);
    MoveTo(second, {0, 1});
    Frames(2);
    EXPECT_EQ(Movers("Homing").size(), 1u) << "0.04 s later: dropped";
    // Going out and back in makes a fresh entry. The five frames outside last 0.1 s, so with the
    // frames before them the trigger interval since the first shot has passed.
    MoveTo(second, {10, 0});
    Frames(5);
    MoveTo(second, {0, 1});
    Frames(2);
    EXPECT_EQ(Movers("Homing").size(), 2u) << "after the interval: shot";
}

// The spawner's first ball comes 5 s after its first frame; the next nine intervals are 1.0 to 5.0 in
// steps of 0.5, each once, in shuffled order, 23 units ahead of the hero within the spawn band.
TEST_F(BehaviourTest, TheAttackBallSpawnerUsesEachIntervalOncePerCycle) {
    MakeHero({0, 0});
    GameObject* ball = MakeTemplate("Ball");
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    GameObject* go = world.CreateObject("Spawner");
    auto* spawner = go->AddComponent<Entities::AttackBallSpawner>();
    spawner->attackBall = ball;
    spawner->Baseline = 2;
    std::vector<float> times;
    std::vector<float> heights;
    const float dt = world.clock().fixedDeltaTime;
    // The expected run is 5 s plus the nine intervals, which add up to 27 s, so 32 s in all. The
    // bound of 3000 frames is 60 s and keeps a spawner that stalls from hanging the test.
    for (int frame = 1; frame <= 60 * 50 && times.size() < 10; ++frame) {
        Frames(1);
        // A ball moves off at 3 units a second, so its x is exactly 23 only in the frame it
        // appears. The exact comparison thus counts each ball once, without keeping a list of
        // those seen.
        for (const GameObject* r : world.Roots())
            if (r->Name() == "Ball" && r->transform().Position().x == 23.f) {
                times.push_back(frame * dt);
                heights.push_back(r->transform().Position().y);
                EXPECT_EQ(r->GetComponent<Rigidbody2D>()->Velocity(), Vec2(3, 0));
            }
    }
    ASSERT_EQ(times.size(), 10u);
    EXPECT_NEAR(times[0], 5, 2 * dt);
    std::vector<float> intervals;
    // Spawns fall on whole steps, so a measured gap can be slightly off. Rounding to the nearest
    // half second removes that: 1.52 doubles to 3.04, rounds to 3 and halves to 1.5.
    for (size_t i = 1; i < times.size(); ++i)
        intervals.push_back(std::round((times[i] - times[i - 1]) * 2) / 2);
    std::vector<float> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<float>{1, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5}));
    EXPECT_NE(intervals, sorted) << "shuffled (this seed does not give them in order)";
    for (float h : heights) {
        // With Baseline at 2 the band runs from 1 to 8: one unit below the baseline and six above
        // it.
        EXPECT_GE(h, 2 - 1.f);
        EXPECT_LE(h, 2 + 6.f);
    }
}

// The lamp clears every source that is not the hero's within 15 units left and right and 5 up and down.
TEST_F(BehaviourTest, TheLampClearsA30By10BoxOfEnemySourcesOnly) {
    struct Case {
        Vec2 at;
        Camp camp;
        bool cleared;
    };
    // The points straddle each edge of a box centred on the lamp at the origin. The hero touches
    // the lamp from x = -0.5, and a box centred there would clear the source at -15.2 and miss the
    // one at 14.9, so the table also settles whose position counts.
    const Case cases[] = {
        {{14.9f, 0}, Camp::Plant, true},        {{-14.9f, 4.9f}, Camp::Plant, true},
        {{0, -4.9f}, Camp::Environment, true},  {{15.2f, 0}, Camp::Plant, false},
        {{-15.2f, 0}, Camp::Plant, false},      {{0, 5.2f}, Camp::Plant, false},
        {{0, -5.2f}, Camp::Environment, false}, {{2, 1}, Camp::Zombie, false},
    };
    std::vector<Ref<Features::CollisionDamage>> sources;
    for (const Case& c : cases) {
        Features::CollisionDamage* d = MakeSource("Source", c.at, c.camp);
        // Kept tiny so that each source lies wholly on one side of the edge: at 14.9 it ends at
        // 14.95, and at 15.2 it begins at 15.15.
        d->GetComponent<BoxCollider2D>()->SetSize({0.1f, 0.1f});
        sources.push_back(d);
    }
    GameObject* lamp = world.CreateObject("Lamp");
    lamp->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* l = lamp->AddComponent<Entities::ZombieLamp>();
    l->explosion = MakeTemplate("Blast");
    Ref<GameObject> alive = lamp;
    Frames(2);
    // Starts far off so that the touch comes from the MoveTo below, after the sources and the lamp
    // have been through their first frames.
    Character::ZombieCharacter* hero = MakeHero({-20, 0});
    Frames(1);
    MoveTo(hero, {-0.5f, 0});
    Frames(2);
    EXPECT_FALSE(alive);
    ASSERT_EQ(hero->transform().ChildCount(), 1u);
    EXPECT_EQ(hero->transform().GetChild(0)->LocalPosition(), Vec3(0, 0.5f, 0)) << "the blast on the hero";
    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(!sources[i], cases[i].cleared)
            << "source at " << cases[i].at.x << ", " << cases[i].at.y;
    // Three sources in the table are cleared, at 0.5 rage each. Those out of range and the one of
    // the hero's own camp add nothing.
    EXPECT_FLOAT_EQ(hero->Rage(), 3 * 0.5f) << "rage for each cleared source";
}

TEST_F(BehaviourTest, AnAttackBallGivesTheHeroTenHomingShotsAtTheBoss) {
    Character::ZombieCharacter* hero = MakeHero({0, 0});
    GameObject* bossObject = world.CreateObject("Boss");
    bossObject->transform().SetPosition({30, 0, 0});
    bossObject->AddComponent<BoxCollider2D>();
    bossObject->AddComponent<Entities::Boss>()->useHealthBar = false;
    GameObject* ballGo = world.CreateObject("AttackBall");
    ballGo->transform().SetPosition({4, 0, 0});
    ballGo->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    auto* ball = ballGo->AddComponent<Entities::AttackBall>();
    ball->projectile = Projectile("Homing", 20);
    ball->collectEffect = MakeTemplate("Burst");
    Frames(2);
    MoveTo(hero, {4, 0});
    int shots = 0;
    // Counts the frames in which the number of live shots rises, over two seconds. Two shots in
    // one frame would count as one, so the total of 10 also requires them to come out one at a
    // time.
    for (int i = 0; i < 100; ++i) {
        size_t before = Movers("Homing").size();
        Frames(1);
        if (Movers("Homing").size() > before) ++shots;
    }
    EXPECT_EQ(CountNamed("AttackBall"), 0);
    EXPECT_EQ(CountNamed("Burst"), 1);
    EXPECT_EQ(shots, 10);
    EXPECT_EQ(CountNamed("Shooter"), 0) << "the shooter removed itself";
}

// The head rolls right along a land; off its end it drifts on at 1 unit a second under its own gravity and
// is removed once it falls faster than 30. Dropping onto a slope, it lands on the surface where it
// meets it: the land's left-end height would bury it in the slope (or leave it hanging over it).
TEST_F(BehaviourTest, TheHeadRollsAlongLandsDropsOffTheirEndsAndIsRemovedFallingFast) {
    // The box is shifted by half its length and down by half its height, which puts the object's
    // position at the left end of the top surface. `left` is therefore the point where the surface
    // starts, and the rotation pivots around it.
    auto makeLand = [&](Vec2 left, float length, float angle) {
        GameObject* go = world.CreateObject("Land");
        go->transform().SetPosition(Vec3(left, 0));
        go->transform().SetRotation(angle);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({length, 1});
        box->SetOffset({length / 2, -0.5f});
        return go->AddComponent<Entities::Land>();
    };
    Entities::Land* flat = makeLand({0, 0}, 10, 0);
    // Starts at x = 8, under the flat land that ends at x = 10, so a head leaving the flat land
    // comes down part of the way up the slope and not at its left end.
    Entities::Land* slope = makeLand({8, -5}, 12, 25);
    GameObject* go = world.CreateObject("Head");
    go->transform().SetPosition({1, 0, 0});
    go->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.5f);
    // The circle's lowest point is 0.45 - 0.5 = -0.05, so when the head's position is on a surface
    // the circle still overlaps the land by 0.05.
    circle->SetOffset({0, 0.45f});
    circle->SetIsTrigger(true);
    auto* head = go->AddComponent<Entities::DaveHead>();
    auto* body = go->GetComponent<Rigidbody2D>();
    Ref<GameObject> alive = go;
    Frames(2);
    EXPECT_EQ(body->Velocity(), Vec2{}) << "asleep until its animation starts the roll";
    head->Event_StartRoll();
    // Twenty frames at 11.5 units a second cover 4.6 units, from x = 1 to about 5.6, still on the
    // flat land. The 22 frames after that take it to about 10.7, just past the end at 10.
    Frames(20);
    EXPECT_NEAR(body->Velocity().x, 11.5f, 1e-3) << "rolling along the flat land";
    EXPECT_NEAR(go->transform().Position().y, 0, 1e-3);
    Frames(22);
    ASSERT_GT(go->transform().Position().x, flat->Right());
    EXPECT_FLOAT_EQ(body->Velocity().x, 1) << "off the end it drifts";
    // It falls onto the slope some way past its left end.
    bool landed = false;
    for (int i = 0; i < 200 && alive && !landed; ++i) {
        Frames(1);
        // A falling head has a negative y velocity, while rolling up the 25 degree slope makes it
        // positive, so the change of sign marks the landing.
        landed = body->Velocity().y > 0;
    }
    ASSERT_TRUE(landed);
    const float x = go->transform().Position().x;
    EXPECT_GT(x, slope->Left() + 0.5f);
    // The surface at this x is what counts. Two units past the slope's left end, for example, it
    // is already about 0.93 higher than the end itself.
    EXPECT_NEAR(go->transform().Position().y, slope->GetBreakY(x), 0.3f) << "on the slope's surface there";
    EXPECT_NEAR(body->Velocity().Magnitude(), 11.5f, 1e-3);
    // Off the slope's end with nothing below: gone once it falls faster than 30.
    for (int i = 0; i < 300 && alive; ++i) Frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(BehaviourTest, TheHerosDeathStopsEveryShotKeepingPaceWithIt) {
    Character::ZombieCharacter* hero = MakeHero({0, 0});
    MoveController* a = Mover({5, 5}, {1, 0});
    MoveController* b = Mover({5, 8}, {1, 0});
    a->ExtraVelocity = {10, 0};
    b->ExtraVelocity = {10, 2};
    Frames(1);
    // The two checks follow with no frame in between, so the shots must lose their extra velocity
    // within the GetDamage call itself. The y part of `b` must go as well as the x part.
    hero->GetDamage(1000);
    EXPECT_EQ(a->ExtraVelocity, Vec2{});
    EXPECT_EQ(b->ExtraVelocity, Vec2{});
}

TEST_F(BehaviourTest, PropsSpinFloatAndDropOnTouch) {
    GameObject* spinner = world.CreateObject("Spinner");
    auto* spin = spinner->AddComponent<Features::RotateController>();
    // Speed is in turns a second, so 0.5 means 180 degrees a second.
    spin->speed = 0.5f;
    spin->useAbsoluteRotation = true;
    spin->ignoreTimeScale = true;
    spin->delay = 0.2f;
    GameObject* floater = world.CreateObject("Floater");
    floater->transform().SetPosition({0, 1, 0});
    auto* bob = floater->AddComponent<Features::FloatingEffect>();
    // A random starting phase would make the heights below unpredictable.
    bob->useRandomOffset = false;
    Frames(1);
    EXPECT_NEAR(floater->transform().Position().y, 1.2f, 1e-3) << "at the top of its swing at time 0";
    // Together with the first frame this makes one second, half of the swing's period, which takes
    // the floater from 0.2 above its starting height of 1 to 0.2 below it.
    Seconds(0.98f);
    EXPECT_NEAR(floater->transform().Position().y, 0.8f, 1e-3) << "at the bottom a second later";
    // 0.8 s of turning at 180 degrees a second is 144 degrees. One step is 3.6 degrees, so the
    // tolerance of 4 allows the delay to end a step early or late.
    EXPECT_NEAR(spin->RotationAngle(), (1 - 0.2f) * 180, 4) << "half a turn a second, after the delay";

    // Paused: it keeps turning with ignoreTimeScale, but a delay would not run down.
    const float before = spin->RotationAngle();
    // The time scale is global, so it goes back to 1 right after the paused frame; the plank below
    // needs running time to fall. Half a second at 180 degrees a second gives the 90 degrees
    // expected.
    Time::SetTimeScale(0);
    world.Frame(0.5);
    Time::SetTimeScale(1);
    EXPECT_NEAR(spin->RotationAngle(), before + 90, 1);

    Character::ZombieCharacter* hero = MakeHero({-10, 0});
    GameObject* plank = world.CreateObject("Plank");
    plank->transform().SetPosition({0, 0, 0});
    plank->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    plank->AddComponent<Features::DropOnTouch>();
    Ref<GameObject> alive = plank;
    Frames(1);
    // The hero goes fully away between the touches, so the second is a new contact and not the
    // first one continuing. Rage must still be granted once.
    for (int touch = 0; touch < 2; ++touch) {
        MoveTo(hero, {0, 0});
        Frames(2);
        MoveTo(hero, {-10, 0});
        Frames(2);
    }
    EXPECT_FLOAT_EQ(hero->Rage(), 0.5f) << "touched twice, rage once";
    EXPECT_LT(plank->transform().Position().y, -0.05f) << "falling";
    Seconds(1);
    EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace CombatTest
