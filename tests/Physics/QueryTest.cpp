// Queries and transform sync on real Box2D worlds.
#include <gtest/gtest.h>

#include <algorithm>

#include "../Support/AllocationCounter.h"
#include "Engine/Physics/Physics2D.h"
#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// Joins a gtest fixture with the shared physics world, so each test starts with an empty world of
// its own. Names turns the first n results into sorted names, which lets a test compare what an
// overlap query found without depending on the order in which it was found.
struct Queries : ::testing::Test, PhysicsWorldFixture {
    std::vector<std::string> Names(Collider2D** found, int n) {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(found[i]->gameObject()->Name());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Queries, OverlapsRespectTheTriggerFilterAndTheBufferSize) {
    Box("A", {0, 0}, {1, 1});
    Box("B", {0.5f, 0.5f}, {1, 1}, true);
    Box("C", {-0.5f, 0}, {1, 1});
    Box("D", {0, -0.6f}, {1, 1}, true);
    Box("Far", {5, 0}, {1, 1});
    // The probe covers y from 0 to 0.4. A, B and C reach into that, while D's top side is at 0.6
    // below zero plus 0.5, so -0.1, and misses it.
    BoxCollider2D* probe = Box("Probe", {0, 0.2f}, {0.4f, 0.4f});

    Collider2D* found[8] = {};
    const ContactFilter2D all = ContactFilter2D::NoFilter(), solid = ContactFilter2D::WithoutTriggers();
    int n = physics.OverlapCollider(*probe, all, found, 8);
    EXPECT_EQ(Names(found, n), (std::vector<std::string>{"A", "B", "C"})) << "not itself, not the far box";
    n = probe->OverlapCollider(solid, found, 8);
    EXPECT_EQ(Names(found, n), (std::vector<std::string>{"A", "C"}));

    // The size is the full extent, so this box covers -1 to 1 on both axes and takes in D and the
    // probe as well.
    n = physics.OverlapBox({0, 0}, {2, 2}, 0, all, found, 8);
    EXPECT_EQ(Names(found, n), (std::vector<std::string>{"A", "B", "C", "D", "Probe"}));
    n = physics.OverlapBox({0, 0}, {2, 2}, 0, solid, found, 8);
    EXPECT_EQ(Names(found, n), (std::vector<std::string>{"A", "C", "Probe"}));
    // A thin box reaches the far box only when turned to lie along x.
    EXPECT_EQ(physics.OverlapBox({7, 0}, {0.2f, 3.4f}, 0, all, found, 8), 0);
    // Turned by 90 degrees the box covers x from 5.3 to 8.7 and passes Far's right side at 5.5;
    // upright it began at 6.9.
    n = physics.OverlapBox({7, 0}, {0.2f, 3.4f}, 90, all, found, 8);
    EXPECT_EQ(Names(found, n), (std::vector<std::string>{"Far"}));

    // B ends at 1 on both axes, while A ends at 0.5, so B alone holds this point.
    n = physics.OverlapPoint({0.8f, 0.8f}, all, found, 8);
    EXPECT_EQ(Names(found, n), (std::vector<std::string>{"B"}));
    EXPECT_EQ(physics.OverlapPoint({0.8f, 0.8f}, solid, found, 8), 0);
    // The circle reaches down to y = 0.4, just below Far's top side at 0.5.
    n = physics.OverlapCircle({5, 1}, 0.6f, all, found, 8);
    EXPECT_EQ(Names(found, n), (std::vector<std::string>{"Far"}));

    // A full buffer stops the query; nothing past the capacity is written.
    Collider2D* small[3] = {nullptr, nullptr, nullptr};
    // Five colliders match here, so a capacity of 2 really does cut the answer short.
    EXPECT_EQ(physics.OverlapBox({0, 0}, {2, 2}, 0, all, small, 2), 2);
    EXPECT_NE(small[1], nullptr);
    EXPECT_EQ(small[2], nullptr);
    EXPECT_EQ(physics.OverlapBox({0, 0}, {2, 2}, 0, all, small, 0), 0);

    // A disabled collider is neither found nor finds anything.
    probe->SetEnabled(false);
    EXPECT_EQ(physics.OverlapCollider(*probe, all, found, 8), 0);
    n = physics.OverlapBox({0, 0}, {2, 2}, 0, all, found, 8);
    EXPECT_EQ(std::count(found, found + n, probe), 0);
}

TEST_F(Queries, FindBodiesWithOnlyTriggersLikeAnyOther) {
    // Box2D does not hold these bodies (the physics layer moves them); every query must still see them.
    for (RigidbodyType2D type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
        SCOPED_TRACE(static_cast<int>(type));
        // Each body type gets its own world, so nothing from the first pass can show up in the
        // second.
        World w;
        PhysicsSystem ph(w);
        GameObject* shot = w.CreateObject("Shot");
        shot->transform().SetPosition({2, 0, 0});
        auto* circle = shot->AddComponent<CircleCollider2D>();
        circle->SetIsTrigger(true);
        auto* rb = shot->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(0);
        rb->SetVelocity({1, 0});
        GameObject* wall = w.CreateObject("Wall");
        // The wall covers x from 2.9 to 3.7, so the circle, once it has moved to cover 2 to 3,
        // overlaps it by 0.1.
        wall->transform().SetPosition({3.3f, 0, 0});
        wall->AddComponent<BoxCollider2D>()->SetSize({0.8f, 2});
        for (int i = 0; i < 25; ++i) w.Frame(0.02);  // moved to x = 2.5

        const ContactFilter2D all;
        Collider2D* found[4] = {};
        // This point is inside the moved circle but still left of the wall, so exactly one hit is
        // expected.
        ASSERT_EQ(ph.OverlapPoint({2.7f, 0}, all, found, 4), 1);
        EXPECT_EQ(found[0], circle);
        // The circle covered this point when its centre was at x = 2; a stale position would still
        // find it.
        EXPECT_EQ(ph.OverlapPoint({1.9f, 0}, all, found, 4), 0) << "where it was";
        EXPECT_EQ(ph.OverlapCircle({2.5f, 0.7f}, 0.3f, all, found, 4), 1);
        // The box lies wholly inside the trigger and away from the wall, so without triggers
        // nothing is left.
        EXPECT_EQ(ph.OverlapBox({2.5f, 0}, {0.2f, 0.2f}, 0, ContactFilter2D::WithoutTriggers(), found, 4), 0);
        ASSERT_EQ(ph.OverlapCollider(*circle, all, found, 4), 1) << "and it finds others";
        EXPECT_EQ(found[0]->gameObject(), wall);
        RaycastHit2D hits[4];
        ASSERT_EQ(ph.Linecast({0, 0}, {4, 0}, all, hits, 4), 2);
        EXPECT_EQ(hits[0].collider, circle);
        // The circle's left side is at 2.5 - 0.5 = 2, and the normal there points back towards the
        // start of the line.
        EXPECT_NEAR(hits[0].distance, 2, 1e-3);
        EXPECT_NEAR(hits[0].normal.x, -1, 1e-4);
        ASSERT_EQ(ph.Linecast({2.5f, 0}, {4, 0}, all, hits, 4), 2);
        EXPECT_EQ(hits[0].collider, circle) << "starting inside";
        EXPECT_EQ(hits[0].distance, 0);
    }
}

TEST_F(Queries, LinecastReturnsHitsNearestFirst) {
    // Made out of order, so the order of the answer is not the order of making.
    Box("Third", {8, 0}, {1, 1});
    Box("First", {2, 0}, {1, 1});
    Box("Second", {5, 0}, {1, 1}, true);
    GameObject* rope = Object("Rope", {3, -1});
    // The points are local to the object at (3, -1), so the rope stands upright from y = -1 to 1.
    rope->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {0, 2}});  // crossed at x = 3

    RaycastHit2D hits[8];
    int n = physics.Linecast({0, 0}, {10, 0}, ContactFilter2D::NoFilter(), hits, 8);
    ASSERT_EQ(n, 4);
    const char* names[] = {"First", "Rope", "Second", "Third"};
    // A box is hit at its near side, half a width before its centre: First at 2 - 0.5 = 1.5. The
    // rope has no width and is hit at 3. The line is 10 long, so the fractions are these values
    // divided by 10.
    const float distances[] = {1.5f, 3, 4.5f, 7.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hits[i].collider->gameObject()->Name(), names[i]) << i;
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3) << i;
        EXPECT_NEAR(hits[i].fraction, distances[i] / 10, 1e-4) << i;
        EXPECT_NEAR(hits[i].point.x, distances[i], 1e-3) << i;
    }
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4);

    // Second is a trigger and drops out, which moves Third up to index 2.
    EXPECT_EQ(physics.Linecast({0, 0}, {10, 0}, ContactFilter2D::WithoutTriggers(), hits, 8), 3);
    EXPECT_EQ(hits[2].collider->gameObject()->Name(), "Third");
    RaycastHit2D two[3];
    // A short buffer must keep the nearest hits, not the first ones met: Third was made first but
    // has to give way to First and Rope.
    EXPECT_EQ(physics.Linecast({0, 0}, {10, 0}, ContactFilter2D::NoFilter(), two, 2), 2);
    EXPECT_EQ(two[1].collider->gameObject()->Name(), "Rope");
    EXPECT_EQ(two[2].collider, nullptr);

    // Starting inside a box hits it at distance 0; the reverse cast sees the far side first.
    n = physics.Linecast({8, 0}, {0, 0}, ContactFilter2D::NoFilter(), hits, 8);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(hits[0].collider->gameObject()->Name(), "Third");
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].collider->gameObject()->Name(), "Second");
    // A ray takes a direction and a length instead of an end point. From y = 5 down to First's top
    // side at 0.5 is 4.5.
    n = physics.Raycast({2, 5}, {0, -1}, 10, ContactFilter2D::NoFilter(), hits, 8);
    ASSERT_EQ(n, 1);
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3);
    EXPECT_NEAR(hits[0].normal.y, 1, 1e-4);
}

TEST_F(Queries, TransformWritesMoveBodiesAndShapes) {
    Collider2D* found[4];
    const ContactFilter2D all;
    // A static collider follows its object and its object's parent.
    GameObject* map = Object("Map", {0, 0});
    // Land has no body, and moving its parent to x = 10 puts it at 10 + 1 = 11.
    GameObject* land = Object("Land", {1, 0}, &map->transform());
    land->AddComponent<BoxCollider2D>();
    map->transform().SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_EQ(physics.OverlapPoint({11, 0}, all, found, 4), 1);
    EXPECT_EQ(physics.OverlapPoint({1, 0}, all, found, 4), 0);
    // Scale and rotation reach the shape.
    land->transform().SetLocalScale({4, 1, 1});
    Steps(1);
    // Four times as wide, the box covers x from 9 to 13; unscaled it would end at 11.5.
    EXPECT_EQ(physics.OverlapPoint({12.8f, 0}, all, found, 4), 1);
    // The turn is about the map at (10, 0), so Land swings from (11, 0) to (10, 1) and its long
    // side now covers y from -1 to 3.
    map->transform().SetRotation(90);
    Steps(1);
    EXPECT_EQ(physics.OverlapPoint({10, 2.8f}, all, found, 4), 1);
    EXPECT_EQ(physics.OverlapPoint({12.8f, 0}, all, found, 4), 0);
    Bounds2D b = land->GetComponent<BoxCollider2D>()->Bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4);
    EXPECT_NEAR(b.center.y, 1, 1e-4);
    // The bounds are aligned to the world axes, so the turn swaps width and height.
    EXPECT_NEAR(b.size.x, 1, 1e-4);
    EXPECT_NEAR(b.size.y, 4, 1e-4);

    // A dynamic body is teleported by a write, keeps its velocity, and is written back after steps.
    GameObject* hero = Object("Hero", {0, 0});
    hero->AddComponent<CircleCollider2D>();
    Rigidbody2D* rb = Body(hero, RigidbodyType2D::Dynamic, {2, 0});
    Steps(5);
    // Five steps of 0.02 at 2 units per second give 0.2.
    EXPECT_NEAR(hero->transform().Position().x, 0.2f, 1e-4);
    hero->transform().SetPosition({-20, 7, 3});
    // The asking collider's own query already sees where it was put.
    EXPECT_EQ(physics.OverlapCollider(*hero->GetComponent<Collider2D>(), all, found, 4), 0);
    Steps(5);
    // The body goes on from the written position at its old velocity: -20 + 0.2 = -19.8.
    EXPECT_NEAR(hero->transform().Position().x, -19.8f, 1e-4);
    EXPECT_NEAR(hero->transform().Position().y, 7, 1e-4);
    EXPECT_NEAR(hero->transform().Position().z, 3, 1e-6) << "z is left alone";
    EXPECT_NEAR(rb->Velocity().x, 2, 1e-4);
    EXPECT_NEAR(rb->Position().x, -19.8f, 1e-4);
}

TEST_F(Queries, SteadyStepsAndQueriesAllocateNothing) {
    // Boxes 2 wide and 2 apart touch end to end, making a floor with its top at y = 0.5 and a seam
    // at every odd x.
    for (int i = 0; i < 40; ++i) Box("Land", {i * 2.f, 0}, {2, 1});
    for (int i = 0; i < 20; ++i) Box("Coin", {i * 4.f + 1, 1.5f}, {0.5f, 0.5f}, true);
    // Half the height is 0.75, so the hero's lower side starts at 0.55, just above the floor, and
    // its body is tall enough to meet the coins centred at 1.5.
    BoxCollider2D* hero = Box("Hero", {0, 1.3f}, {0.8f, 1.5f});
    hero->SetEdgeRadius(0.05f);
    Rigidbody2D* rb = Body(hero->gameObject(), RigidbodyType2D::Dynamic, {}, 1);
    // Room is reserved up front so that growth of the log's own list is not counted as an
    // allocation by the physics.
    hero->gameObject()->AddComponent<ContactLog>()->contacts.reserve(1000);
    GameObject* shot = Object("Shot", {0, 3});
    shot->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    Body(shot, RigidbodyType2D::Kinematic, {6, 0});
    Collider2D* found[20];
    RaycastHit2D hits[20];
    auto frame = [&] {
        // Just the horizontal speed is renewed; the vertical part is passed back as it was, so
        // gravity and the floor keep their effect.
        rb->SetVelocity({5, rb->Velocity().y});
        // A transform write in each frame brings the sync from transform to body into the measured
        // frames too.
        hero->transform().SetLocalScale({1, 1, 1});
        Steps(1);
        physics.OverlapCollider(*hero, ContactFilter2D::WithoutTriggers(), found, 20);
        physics.Linecast(hero->transform().Position().XY() + Vec2{0, 30},
                         hero->transform().Position().XY() - Vec2{0, 30}, ContactFilter2D::NoFilter(), hits,
                         20);
    };
    for (int i = 0; i < 30; ++i) frame();  // scratch storage grows to its size
    // Counting starts after the warm-up, so storage that grows once and is then reused does not
    // fail the test.
    size_t before = TestSupport::AllocationCount();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);
    // 30 + 60 frames of 0.02 at 5 units per second give 9 units when nothing holds the hero up, so
    // catching on a seam for more than about five frames would fail this.
    EXPECT_GT(hero->transform().Position().x, 8.5f) << "the hero ran across the seams of the lands";
    // Coins stand at x = 1, 5, 9 and so on, so the run passes at least two; this shows that
    // contacts were really being reported while allocations were counted.
    EXPECT_GT(hero->gameObject()->GetComponent<ContactLog>()->Count("Enter", "Coin"), 1);
}

}  // namespace
