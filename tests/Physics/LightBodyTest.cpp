// Bodies with only triggers on them (projectiles, trigger zones) are moved and paired by the physics layer
// instead of Box2D. They must end every step on the very numbers Box2D gives the same body, meet every
// other kind of collider, and keep their contacts when a change hands them to Box2D and back.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Core/Math.h"
#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

struct LightBodies : ::testing::Test, PhysicsWorldFixture {};

TEST_F(LightBodies, MoveOnTheNumbersBox2DGivesThem) {
    struct Case {
        const char* name;
        b2BodyType type;
        Vec2 velocity;
        float degreesPerSecond, gravityScale, linearDrag, angularDrag;
        bool pushed;  // a force every other step and an impulse once
    };
    for (const Case& c :
         {Case{"kinematic, turning", b2_kinematicBody, {3, -1.5f}, 75, 0, 0, 0, false},
          Case{"falling with drag", b2_dynamicBody, {2, 4}, 40, 2.5f, 0.3f, 0.05f, false},
          Case{"pushed", b2_dynamicBody, {-1, 0}, 0, 0, 0, 0.05f, true},
          Case{"faster than a step may go", b2_dynamicBody, {180, 20}, 2000, 0, 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        World w;
        PhysicsSystem physics(w);
        GameObject* go = w.CreateObject("Shot");
        go->transform().SetPosition({1, 2, 0});
        go->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(c.type == b2_kinematicBody ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
        rb->SetGravityScale(c.gravityScale);
        rb->SetLinearDrag(c.linearDrag);
        rb->SetAngularDrag(c.angularDrag);
        rb->SetVelocity(c.velocity);
        rb->SetAngularVelocity(c.degreesPerSecond);

        // The same body in a bare Box2D world, solved by Box2D.
        b2World bare(b2Vec2(0, -9.81f));
        b2BodyDef def;
        def.type = c.type;
        def.position.Set(1, 2);
        def.gravityScale = c.gravityScale;
        def.linearDamping = c.linearDrag;
        def.angularDamping = c.angularDrag;
        def.linearVelocity.Set(c.velocity.x, c.velocity.y);
        def.angularVelocity = c.degreesPerSecond * Mathf::Deg2Rad;
        b2Body* body = bare.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.density = 1;
        fixture.isSensor = true;
        body->CreateFixture(&fixture);
        b2MassData md;
        body->GetMassData(&md);
        if (c.type == b2_dynamicBody) {  // the body's mass of 1 in place of the shape's
            md.I *= 1 / md.mass;
            md.mass = 1;
            body->SetMassData(&md);
        }

        for (int i = 0; i < 150; ++i) {
            if (c.pushed && i % 2) {
                rb->AddForce({3, 1});
                body->ApplyForceToCenter({3, 1}, true);
            }
            if (c.pushed && i == 40) {
                rb->AddImpulse({0, 2});
                body->ApplyLinearImpulseToCenter({0, 2}, true);
            }
            w.Frame(0.02);
            bare.Step(0.02f, 8, 3);
            ASSERT_EQ(rb->Position().x, body->GetPosition().x) << "step " << i;
            ASSERT_EQ(rb->Position().y, body->GetPosition().y) << "step " << i;
            ASSERT_EQ(rb->Rotation(), body->GetAngle() * Mathf::Rad2Deg) << "step " << i;
            ASSERT_EQ(rb->Velocity().x, body->GetLinearVelocity().x) << "step " << i;
            ASSERT_EQ(rb->Velocity().y, body->GetLinearVelocity().y) << "step " << i;
        }
        EXPECT_EQ(go->transform().Position().x, body->GetPosition().x) << "written back";
    }
}

TEST_F(LightBodies, MeetEveryKindOfColliderOnce) {
    // A shot flying right through a static trigger, a wall, a shot coming the other way and a standing
    // dynamic body; a kinematic trigger zone rides along with it the whole time.
    GameObject* shot = Object("Shot", {-6, 0});
    shot->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    Body(shot, RigidbodyType2D::Dynamic, {5, 0});
    auto* log = shot->AddComponent<ContactLog>();
    Box("Coin", {-3, 0}, {0.5f, 0.5f}, true);
    Box("Wall", {-1, 0}, {0.5f, 2});
    BoxCollider2D* hero = Box("Hero", {1.5f, 0}, {0.8f, 1.5f});
    Body(hero->gameObject(), RigidbodyType2D::Dynamic);
    auto* heroLog = hero->gameObject()->AddComponent<ContactLog>();
    GameObject* other = Object("Other", {6, 0});
    other->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    Body(other, RigidbodyType2D::Kinematic, {-5, 0});
    BoxCollider2D* zone = Box("Zone", {-6, 0}, {3, 3}, true);
    Body(zone->gameObject(), RigidbodyType2D::Kinematic, {5, 0});

    Steps(150);
    // As Box2D reported them when it solved these bodies itself.
    EXPECT_EQ(
        log->Summary(),
        "Enter:Zone Enter:Coin Exit:Coin Enter:Wall Enter:Other Exit:Wall Exit:Other Enter:Hero Exit:Hero");
    EXPECT_EQ(heroLog->Summary(), "Enter:Other Exit:Other Enter:Zone Enter:Shot Exit:Shot Exit:Zone");
    EXPECT_TRUE(shot->GetComponent<Collider2D>()->IsTouching(*zone));
}

TEST_F(LightBodies, KeepTheirContactsWhenHandedToBox2DAndBack) {
    // Turning the shot's collider solid makes Box2D solve and pair it; turning it back hands it to this
    // layer again. Inside a large trigger all the while, it neither leaves nor enters it again, whether
    // the change comes between frames or from a contact callback while the queue is delivered.
    BoxCollider2D* coin = Box("Coin", {0, 0}, {6, 6}, true);
    GameObject* shot = Object("Shot", {-4, 0});
    auto* circle = shot->AddComponent<CircleCollider2D>();
    circle->SetIsTrigger(true);
    Body(shot, RigidbodyType2D::Dynamic, {2, 0});
    auto* log = shot->AddComponent<ContactLog>();
    Steps(25);
    ASSERT_EQ(log->Summary(), "Enter:Coin");
    for (int round = 0; round < 2; ++round) {
        circle->SetIsTrigger(false);
        Steps(10);
        EXPECT_TRUE(circle->IsTouching(*coin)) << round;
        circle->SetIsTrigger(true);
        Steps(5);
        EXPECT_TRUE(circle->IsTouching(*coin)) << round;
    }
    EXPECT_EQ(log->Summary(), "Enter:Coin");

    // Two small triggers on the way: entering the first turns the shot solid, the second back.
    Box("Solid", {0.5f, 0}, {0.2f, 0.2f}, true);
    Box("Light", {1.5f, 0}, {0.2f, 0.2f}, true);
    log->onTriggerEnter = [&](ContactLog&, Collider2D* other) {
        if (other->gameObject()->Name() == "Solid") circle->SetIsTrigger(false);
        if (other->gameObject()->Name() == "Light") circle->SetIsTrigger(true);
    };
    Steps(150);
    EXPECT_EQ(log->Summary(), "Enter:Coin Enter:Solid Enter:Light Exit:Solid Exit:Light Exit:Coin");
    EXPECT_TRUE(circle->IsTrigger());

    // Handed to Box2D and gone before it looks: the pair ends in that step.
    log->onTriggerEnter = nullptr;
    log->contacts.clear();
    shot->transform().SetPosition({-2, 0, 0});
    Steps(2);
    ASSERT_EQ(log->Summary(), "Enter:Coin");
    circle->SetIsTrigger(false);
    shot->transform().SetPosition({100, 0, 0});
    Steps(1);
    EXPECT_EQ(log->Summary(), "Enter:Coin Exit:Coin");
    EXPECT_FALSE(circle->IsTouching(*coin));
}

TEST_F(LightBodies, MeetOthersInTheStepAndOrderBox2DDoes) {
    // A runner comes up to a trigger zone whose edge its own reaches exactly, or a shot meets it. Box2D
    // calls such shapes touching once their distance is within its tolerance; a light zone must begin
    // in that very step, and tell the two sides in the order Box2D would (which decides, say, which of
    // two shots that destroy each other goes first). The zone is light when kinematic; made dynamic with
    // its collider off the body's origin, Box2D solves and pairs it as before.
    struct Case {
        const char* name;
        Vec2 runnerAt, runnerSize;
        float offsetY, edgeRadius;
        Vec2 velocity;
        bool circleRunner;
    };
    struct Met {
        int step = -1;
        std::string order;
    };
    auto meet = [](const Case& c, bool light) {
        World w;
        PhysicsSystem physics(w);
        GameObject* zone = w.CreateObject("Zone");
        zone->transform().SetPosition({6, 0, 0});
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->SetSize({1, 6});
        box->SetOffset({0, 3});
        box->SetIsTrigger(true);
        auto* zoneBody = zone->AddComponent<Rigidbody2D>();
        zoneBody->SetBodyType(light ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
        zoneBody->SetGravityScale(0);
        GameObject* runner = w.CreateObject("Runner");
        runner->transform().SetPosition({c.runnerAt.x, c.runnerAt.y, 0});
        if (c.circleRunner) {
            auto* circle = runner->AddComponent<CircleCollider2D>();
            circle->SetRadius(c.runnerSize.x);
            circle->SetIsTrigger(true);
        } else {
            auto* body = runner->AddComponent<BoxCollider2D>();
            body->SetSize(c.runnerSize);
            body->SetOffset({0, c.offsetY});
            body->SetEdgeRadius(c.edgeRadius);
        }
        auto* rb = runner->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Dynamic);
        rb->SetGravityScale(0);
        rb->SetVelocity(c.velocity);
        Met met;
        auto* zoneLog = zone->AddComponent<ContactLog>();
        auto* runnerLog = runner->AddComponent<ContactLog>();
        zoneLog->onTriggerEnter = [&](ContactLog&, Collider2D*) { met.order += "Zone "; };
        runnerLog->onTriggerEnter = [&](ContactLog&, Collider2D*) { met.order += "Runner "; };
        for (int step = 0; step < 100 && met.step < 0; ++step) {
            w.Frame(w.clock().fixedDeltaTime);
            if (!met.order.empty()) met.step = step;
        }
        return met;
    };
    for (const Case& c : {Case{"a runner whose edge meets the zone's",
                               {2, -0.005f},
                               {0.5f, 1.1f},
                               0.6f,
                               0.05f,
                               {10, 0},
                               false},
                          Case{"edge on edge", {4.9f, 0}, {1.2f, 1}, 0.5f, 0, {0.5f, 0}, false},
                          Case{"slowly", {4.7f, 0}, {0.6f, 1}, 0.5f, 0, {1, 0}, false},
                          Case{"a shot", {4.2f, 1.5f}, {0.4f, 0}, 0, 0, {7, 0}, true}}) {
        SCOPED_TRACE(c.name);
        const Met box2d = meet(c, false), own = meet(c, true);
        ASSERT_GE(box2d.step, 0);
        EXPECT_EQ(own.step, box2d.step);
        EXPECT_EQ(own.order, box2d.order);
    }
}

TEST_F(LightBodies, ComeAfterTheKinematicPassLikeBox2DsContacts) {
    // A coin meets a kinematic gate (always this layer's pair) and a shot (Box2D's pair while the shot
    // is not light) in the same step: Box2D's news came after this layer's, and the light shot's too.
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light ? "light shot" : "shot solved by Box2D");
        World w;
        PhysicsSystem physics(w);
        GameObject* shot = w.CreateObject("Shot");
        shot->transform().SetPosition({light ? 0.f : -1.f, 0, 0});
        auto* circle = shot->AddComponent<CircleCollider2D>();
        circle->SetIsTrigger(true);
        if (!light) circle->SetOffset({1, 0});  // its mass centre off the origin: Box2D solves it
        auto* rb = shot->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        GameObject* gate = w.CreateObject("Gate");
        gate->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        gate->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        GameObject* coin = w.CreateObject("Coin");
        coin->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        auto* log = coin->AddComponent<ContactLog>();
        w.Frame(w.clock().fixedDeltaTime);
        EXPECT_EQ(log->Summary(), "Enter:Gate Enter:Shot");
    }
}

TEST_F(LightBodies, AnEdgeMeetsNoEdgeAsInBox2D) {
    // Box2D has no contact of two edges; a light body's edge crossing a static one meets it no more than
    // a solved one did, while it still meets a box.
    GameObject* shot = Object("Shot", {0, 0});
    auto* edge = shot->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-1, 0}, {1, 0}});
    edge->SetIsTrigger(true);
    Body(shot, RigidbodyType2D::Dynamic);
    auto* log = shot->AddComponent<ContactLog>();
    GameObject* wire = Object("Wire", {0, 0});
    wire->AddComponent<EdgeCollider2D>()->SetPoints({{0, -1}, {0, 1}});
    Box("Crate", {0.5f, 0}, {0.4f, 0.4f});
    Steps(2);
    EXPECT_EQ(log->Summary(), "Enter:Crate");
}

}  // namespace

TEST(LightBodyShapes, MeetATurnedBoxWhereBox2DSaysTheyDo) {
    // A light shot put at points in and around a turned trigger box, many of them on the rim within
    // Box2D's touching tolerance: it touches the box exactly where Box2D's own overlap test says so.
    World w;
    PhysicsSystem physics(w);
    const Vec2 boxAt{1, 0.5f}, half{1.2f, 0.4f};
    const float degrees = 30, radius = 0.3f;
    GameObject* zone = w.CreateObject("Zone");
    zone->transform().SetPosition({boxAt.x, boxAt.y, 0});
    zone->transform().SetRotation(degrees);
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->SetSize(half * 2);
    box->SetIsTrigger(true);
    GameObject* shot = w.CreateObject("Shot");
    auto* circle = shot->AddComponent<CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetIsTrigger(true);
    shot->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);

    b2PolygonShape bareBox;
    const b2Vec2 corners[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    bareBox.Set(corners, 4);
    bareBox.m_radius = 0;
    b2CircleShape bareCircle;
    bareCircle.m_radius = radius;
    b2Transform boxXf;
    boxXf.Set({boxAt.x, boxAt.y}, degrees * Mathf::Deg2Rad);

    std::vector<Vec2> points;
    for (float x = -1.5f; x <= 3.5f; x += 0.113f)
        for (float y = -1.5f; y <= 2.5f; y += 0.097f) points.push_back({x, y});
    // Along every side and round every corner, at the touching distance and just either side of it.
    for (const float gap : {-0.4f, -0.003f, -0.0008f, -0.0001f, 0.f, 0.0001f, 0.0008f, 0.003f})
        for (int i = 0; i < 64; ++i) {
            const float t = static_cast<float>(i) / 64 * 2 * Mathf::Pi;
            const b2Vec2 dir(std::cos(t), std::sin(t));
            // The nearest point of the box in that direction, then out along the direction.
            const b2Vec2 rim(std::clamp(dir.x * 2, -half.x, half.x), std::clamp(dir.y * 2, -half.y, half.y));
            const b2Vec2 p = b2Mul(boxXf, rim + (radius + gap) * dir);
            points.push_back({p.x, p.y});
        }
    int touching = 0;
    for (const Vec2 p : points) {
        shot->transform().SetPosition({p.x, p.y, 0});
        w.Frame(w.clock().fixedDeltaTime);
        b2Transform shotXf;
        shotXf.Set({p.x, p.y}, 0);
        const bool box2d = b2TestOverlap(&bareCircle, 0, &bareBox, 0, shotXf, boxXf);
        ASSERT_EQ(circle->IsTouching(*box), box2d) << "shot at " << p.x << ", " << p.y;
        touching += box2d;
    }
    EXPECT_GT(touching, 100);
    EXPECT_LT(touching, static_cast<int>(points.size()) - 100);
}

TEST(LightBodyShapes, TurnWithTheirBodies) {
    // A light blade turning on its centre sweeps through a post; it touches the post in the very steps
    // the same blade turned by bare Box2D overlaps it. A light shot far off comes first in the bodies'
    // list, so the blade's place is this layer's own.
    World w;
    PhysicsSystem physics(w);
    GameObject* shot = w.CreateObject("Shot");
    shot->transform().SetPosition({-50, 0, 0});
    shot->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    shot->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    GameObject* blade = w.CreateObject("Blade");
    auto* box = blade->AddComponent<BoxCollider2D>();
    box->SetSize({3, 0.2f});
    box->SetIsTrigger(true);
    auto* rb = blade->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    rb->SetAngularVelocity(97);
    GameObject* post = w.CreateObject("Post");
    post->transform().SetPosition({1.1f, 0.9f, 0});
    auto* postBox = post->AddComponent<BoxCollider2D>();
    postBox->SetSize({0.4f, 0.4f});

    b2World bare(b2Vec2(0, -9.81f));
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.angularVelocity = 97 * Mathf::Deg2Rad;
    b2Body* bareBlade = bare.CreateBody(&def);
    b2PolygonShape bladeShape, postShape;
    const b2Vec2 bladeCorners[4] = {{-1.5f, -0.1f}, {1.5f, -0.1f}, {1.5f, 0.1f}, {-1.5f, 0.1f}};
    bladeShape.Set(bladeCorners, 4);
    bladeShape.m_radius = 0;
    b2FixtureDef fixture;
    fixture.shape = &bladeShape;
    fixture.isSensor = true;
    bareBlade->CreateFixture(&fixture);
    const b2Vec2 postCorners[4] = {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}};
    postShape.Set(postCorners, 4);
    postShape.m_radius = 0;
    b2Transform postXf;
    postXf.Set({1.1f, 0.9f}, 0);

    int touching = 0, changes = 0;
    bool was = false;
    for (int step = 0; step < 250; ++step) {
        // The pass looks before the step moves anything, as Box2D's own contact update does.
        const bool box2d = b2TestOverlap(&bladeShape, 0, &postShape, 0, bareBlade->GetTransform(), postXf);
        w.Frame(w.clock().fixedDeltaTime);
        bare.Step(w.clock().fixedDeltaTime, 8, 3);
        ASSERT_EQ(box->IsTouching(*postBox), box2d) << "step " << step;
        touching += box2d;
        changes += box2d != was;
        was = box2d;
    }
    EXPECT_GT(touching, 5);
    EXPECT_GE(changes, 4);  // met and left more than once
}
