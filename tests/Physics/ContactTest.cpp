// Contacts on real Box2D worlds: what begins and ends, when, with what data, and to whom it goes.
#include <gtest/gtest.h>

#include "Engine/Core/Register.h"
#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

struct Contacts : ::testing::Test, PhysicsWorldFixture {};

TEST_F(Contacts, FallingBoxLandsWithOneBeginCarryingTheImpactVelocity) {
    BoxCollider2D* ground = Box("Ground", {0, 0}, {20, 1});
    auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
    BoxCollider2D* crate = Box("Crate", {0, 3}, {1, 1});
    auto* crateLog = crate->gameObject()->AddComponent<ContactLog>();
    Rigidbody2D* body = Body(crate->gameObject(), RigidbodyType2D::Dynamic, {1, -5});

    Steps(60);  // lands after about 0.4 s and rests

    ASSERT_EQ(crateLog->Summary(), "Begin:Ground");
    ASSERT_EQ(groundLog->Summary(), "Begin:Crate");
    const Collision2D& mine = crateLog->contacts[0].collision;
    EXPECT_EQ(mine.collider, ground);
    EXPECT_EQ(mine.otherCollider, crate);
    EXPECT_EQ(mine.rigidbody, nullptr);
    EXPECT_EQ(mine.otherRigidbody, body);
    // Own velocity minus the other's, at the moment of impact.
    EXPECT_NEAR(mine.relativeVelocity.x, 1, 1e-3);
    EXPECT_NEAR(mine.relativeVelocity.y, -5, 1e-3);
    ASSERT_GT(mine.contactCount, 0);
    EXPECT_NEAR(mine.contacts[0].normal.y, 1, 1e-3) << "normal points from the ground to the crate";
    const Collision2D& theirs = groundLog->contacts[0].collision;
    EXPECT_NEAR(theirs.relativeVelocity.y, 5, 1e-3);
    EXPECT_NEAR(theirs.contacts[0].normal.y, -1, 1e-3);
    // Resting on the ground, written back to the transform.
    EXPECT_NEAR(crate->transform().Position().y, 1.0, 0.02);
    EXPECT_TRUE(crate->IsTouching(*ground));
}

TEST_F(Contacts, PassingThroughATriggerEntersAndExitsOnce) {
    // A kinematic body against a static trigger is a pair Box2D never makes by itself.
    struct Case {
        const char* name;
        RigidbodyType2D type;
        bool moverIsTrigger;
        bool coinIsKinematic;
    };
    for (const Case& c : {Case{"dynamic", RigidbodyType2D::Dynamic, false, false},
                          Case{"kinematic", RigidbodyType2D::Kinematic, false, false},
                          Case{"kinematic trigger", RigidbodyType2D::Kinematic, true, false},
                          Case{"kinematic through kinematic", RigidbodyType2D::Kinematic, false, true}}) {
        World w;
        PhysicsSystem physics(w);
        GameObject* coin = w.CreateObject("Coin");
        coin->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        if (c.coinIsKinematic) coin->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* coinLog = coin->AddComponent<ContactLog>();
        GameObject* mover = w.CreateObject("Mover");
        mover->transform().SetPosition({-3, 0, 0});
        mover->AddComponent<BoxCollider2D>()->SetIsTrigger(c.moverIsTrigger);
        auto* rb = mover->AddComponent<Rigidbody2D>();
        rb->SetBodyType(c.type);
        rb->SetGravityScale(0);
        rb->SetVelocity({6, 0});
        auto* moverLog = mover->AddComponent<ContactLog>();
        for (int i = 0; i < 25 && physics.ContactCount() == 0; ++i) w.Frame(0.02);
        EXPECT_EQ(moverLog->Summary(), "Enter:Coin") << c.name;
        for (int i = 0; i < 50; ++i) w.Frame(0.02);
        EXPECT_EQ(moverLog->Summary(), "Enter:Coin Exit:Coin") << c.name;
        EXPECT_EQ(coinLog->Summary(), "Enter:Mover Exit:Mover") << c.name;
        EXPECT_GT(mover->transform().Position().x, 3) << c.name;
    }
}

TEST_F(Contacts, KinematicTriggersSeeStaticCollidersThatMoveComeAndGo) {
    // A slow kinematic shot keeps a list of the static colliders near it; changes to those must reach it.
    GameObject* shot = Object("Shot", {0, 0});
    shot->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    Body(shot, RigidbodyType2D::Kinematic, {0.01f, 0});
    auto* shotLog = shot->AddComponent<ContactLog>();
    BoxCollider2D* wall = Box("Wall", {3, 0}, {0.2f, 2});
    Steps(2);
    EXPECT_EQ(shotLog->Summary(), "");
    wall->transform().SetPosition({0.5f, 0, 0});
    Steps(2);
    EXPECT_EQ(shotLog->Summary(), "Enter:Wall") << "a static collider moved onto it";
    wall->transform().SetPosition({3, 0, 0});
    Steps(2);
    EXPECT_EQ(shotLog->Summary(), "Enter:Wall Exit:Wall");
    wall->SetOffset({-2.5f, 0});
    Steps(2);
    EXPECT_EQ(shotLog->Summary(), "Enter:Wall Exit:Wall Enter:Wall") << "its shape moved onto it";
    BoxCollider2D* coin = Box("Coin", {0.2f, 0.2f}, {0.3f, 0.3f}, true);
    Steps(2);
    EXPECT_EQ(shotLog->Summary(), "Enter:Wall Exit:Wall Enter:Wall Enter:Coin") << "a new static collider";
    world.Destroy(coin->gameObject());
    Steps(3);
    EXPECT_EQ(shotLog->Summary(), "Enter:Wall Exit:Wall Enter:Wall Enter:Coin Exit:Coin");
}

TEST_F(Contacts, TurningRoundKeepsTheContactsGoingOn) {
    // Flipping the x scale (facing) reshapes the collider in place: no end and no new begin.
    BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1});
    BoxCollider2D* hero = Box("Hero", {0, 1.3f}, {0.8f, 1.5f});
    hero->SetOffset({0.1f, 0});
    Body(hero->gameObject(), RigidbodyType2D::Dynamic, {}, 1);
    auto* log = hero->gameObject()->AddComponent<ContactLog>();
    Steps(20);
    ASSERT_EQ(log->Summary(), "Begin:Ground");
    for (int i = 0; i < 6; ++i) {
        hero->transform().SetLocalScale({i % 2 ? 1.f : -1.f, 1, 1});
        Steps(3);
    }
    EXPECT_EQ(log->Summary(), "Begin:Ground");
    EXPECT_TRUE(hero->IsTouching(*ground));
    Collider2D* found[2];
    hero->transform().SetLocalScale({-1, 1, 1});
    Steps(1);
    // The offset is mirrored with the object: the box now reaches 0.5 left of the centre.
    EXPECT_EQ(physics.OverlapPoint(hero->transform().Position().XY() + Vec2{-0.45f, 0}, {}, found, 2), 1);
    EXPECT_EQ(physics.OverlapPoint(hero->transform().Position().XY() + Vec2{0.45f, 0}, {}, found, 2), 0);
}

TEST_F(Contacts, TriggerTurnedSolidAndRefreshedBeginsACollision) {
    // A floating board: the hero enters it as a trigger, the board turns solid and the hero's collider
    // is refreshed inside the callback; the next step reports the overlap as a collision.
    BoxCollider2D* board = Box("Board", {0, 0}, {4, 0.5f}, true);
    BoxCollider2D* hero = Box("Hero", {0, 0.6f}, {1, 1.5f});
    Rigidbody2D* rb = Body(hero->gameObject(), RigidbodyType2D::Dynamic, {0, -2});
    auto* heroLog = hero->gameObject()->AddComponent<ContactLog>();
    int refreshes = 0;
    heroLog->onTriggerEnter = [&](ContactLog&, Collider2D* other) {
        if (other != board) return;
        ++refreshes;
        board->SetIsTrigger(false);
        hero->SetEnabled(false);
        hero->SetEnabled(true);
    };
    Steps(1);
    EXPECT_EQ(heroLog->Summary(), "Enter:Board Exit:Board") << "the refresh reports the exit at once";
    Steps(1);
    EXPECT_EQ(heroLog->Summary(), "Enter:Board Exit:Board Begin:Board");
    EXPECT_EQ(refreshes, 1);
    Steps(30);
    EXPECT_EQ(heroLog->Count("Begin"), 1);
    EXPECT_GT(hero->transform().Position().y, 0.95f) << "the solid board holds the hero up";

    // Switching back without a refresh keeps the contact as the kind it began as.
    board->SetIsTrigger(true);
    rb->SetVelocity({0, -3});
    Steps(60);
    EXPECT_EQ(heroLog->Summary(), "Enter:Board Exit:Board Begin:Board End:Board");
}

TEST_F(Contacts, ColliderGoingAwayReportsItsExits) {
    struct Case {
        const char* name;
        std::function<void(PhysicsWorldFixture&, GameObject*, BoxCollider2D*)> remove;
        bool heroHearsIt;  // the leaving side's own components
    };
    const std::vector<Case> cases = {
        {"collider disabled", [](auto&, GameObject*, BoxCollider2D* c) { c->SetEnabled(false); }, true},
        {"object deactivated", [](auto&, GameObject* g, BoxCollider2D*) { g->SetActive(false); }, false},
        {"body disabled",
         [](auto&, GameObject* g, BoxCollider2D*) { g->GetComponent<Rigidbody2D>()->SetEnabled(false); },
         true},
        {"object destroyed",
         [](auto& f, GameObject* g, BoxCollider2D*) {
             f.world.Destroy(g);
             f.world.Frame(0);
         },
         false},
    };
    for (const Case& c : cases) {
        PhysicsWorldFixture f;
        BoxCollider2D* ground = f.Box("Ground", {0, 0}, {10, 1});
        auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
        BoxCollider2D* coin = f.Box("Coin", {0, 1.2f}, {0.5f, 0.5f}, true);
        auto* coinLog = coin->gameObject()->AddComponent<ContactLog>();
        BoxCollider2D* hero = f.Box("Hero", {0, 1.2f}, {1, 1.5f});
        f.Body(hero->gameObject(), RigidbodyType2D::Dynamic, {}, 1);
        auto* heroLog = hero->gameObject()->AddComponent<ContactLog>();
        Ref<ContactLog> heroRef = heroLog;
        f.Steps(20);
        ASSERT_EQ(heroLog->Count("Begin", "Ground"), 1) << c.name;
        ASSERT_EQ(heroLog->Count("Enter", "Coin"), 1) << c.name;

        c.remove(f, hero->gameObject(), hero);
        EXPECT_EQ(groundLog->Summary(), "Begin:Hero End:Hero") << c.name;
        EXPECT_EQ(coinLog->Summary(), "Enter:Hero Exit:Hero") << c.name;
        // A destroyed hero's log is gone with it.
        int heard = heroRef ? heroRef->Count("End") + heroRef->Count("Exit") : 0;
        EXPECT_EQ(heard, c.heroHearsIt ? 2 : 0) << c.name;
        EXPECT_EQ(f.physics.ContactCount(), 0) << c.name;
        f.Steps(5);
        EXPECT_EQ(groundLog->contacts.size(), 2u) << c.name << ": " << groundLog->Summary();
    }
}

TEST_F(Contacts, GoToTheColliderObjectAndTheBodyObject) {
    // Body on the parent, collider on a child: both objects hear the contact, the collider's first.
    GameObject* hero = Object("Hero", {0, 3});
    Rigidbody2D* rb = Body(hero, RigidbodyType2D::Dynamic, {0, -4});
    auto* heroLog = hero->AddComponent<ContactLog>();
    GameObject* feet = Object("Feet", {0, -1}, &hero->transform());
    auto* feetBox = feet->AddComponent<BoxCollider2D>();
    feetBox->SetSize({1, 0.5f});
    auto* feetLog = feet->AddComponent<ContactLog>();
    std::vector<std::string> order;
    feetLog->onCollisionEnter = [&](ContactLog&, const Collision2D&) { order.push_back("feet"); };
    heroLog->onCollisionEnter = [&](ContactLog&, const Collision2D&) { order.push_back("hero"); };
    BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1});

    EXPECT_EQ(feetBox->AttachedRigidbody(), rb);
    EXPECT_EQ(physics.BodyCount(), 2) << "the child's collider has no body of its own";
    Steps(60);
    EXPECT_EQ(order, (std::vector<std::string>{"feet", "hero"}));
    EXPECT_EQ(heroLog->contacts[0].collision.otherCollider, feetBox);
    EXPECT_EQ(heroLog->contacts[0].collision.collider, ground);
    // The body rests with its child's box on the ground: feet centre 0.5 + 0.25 up, body 1 above that.
    EXPECT_NEAR(hero->transform().Position().y, 1.75, 0.02);
}

TEST_F(Contacts, CollidersFollowBodiesThatComeAndGo) {
    BoxCollider2D* ground = Box("Ground", {0, 0}, {10, 1});
    GameObject* crate = Object("Crate", {0, 2});
    auto* box = crate->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    Steps(10);
    EXPECT_NEAR(crate->transform().Position().y, 2, 1e-5) << "static without a body";
    Rigidbody2D* rb = Body(crate, RigidbodyType2D::Dynamic, {}, 1);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    Steps(60);
    EXPECT_NEAR(crate->transform().Position().y, 1, 0.02) << "falls once it has a body";
    EXPECT_TRUE(box->IsTouching(*ground));
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetVelocity({0, 1});
    Steps(50);
    EXPECT_NEAR(crate->transform().Position().y, 2, 0.05) << "kinematic: moves by its velocity only";
}

// A kinematic body at rest under a moving one (a sensor riding on the hero) goes where its parent takes
// it, and its trigger meets what lies on the way.
TEST_F(Contacts, AKinematicChildAtRestRidesWithItsMovingParent) {
    GameObject* carrier = Object("Carrier", {0, 0});
    Body(carrier, RigidbodyType2D::Dynamic, {10, 0});
    GameObject* rider = Object("Rider", {0, 2}, &carrier->transform());
    Body(rider, RigidbodyType2D::Kinematic);
    auto* sensor = rider->AddComponent<BoxCollider2D>();
    sensor->SetIsTrigger(true);
    auto* log = rider->AddComponent<ContactLog>();
    Box("Post", {5, 2}, {0.5f, 0.5f});
    Steps(60);
    const float x = carrier->transform().Position().x;
    EXPECT_GT(x, 10);
    EXPECT_NEAR(rider->transform().Position().x, x, 1e-4) << "left behind where it started";
    EXPECT_NEAR(rider->transform().LocalPosition().x, 0, 1e-4);
    EXPECT_EQ(log->Count("Enter", "Post"), 1);
}

}  // namespace
