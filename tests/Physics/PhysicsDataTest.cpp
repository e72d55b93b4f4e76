// Bodies and colliders made from data files.
#include <gtest/gtest.h>

#include "../Support/TestSupport.h"
#include "Engine/Data/AssetDatabase.h"
#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {

// The asset database is reached through static calls, so it is cleared before and after each test
// to keep one test's assets from reaching the next. SetUp runs once the members are built, so the
// temporary folder already exists when it becomes the root.
struct PhysicsData : ::testing::Test {
    void SetUp() override {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(dir.Path());
        world.SetSceneLoader(&AssetDatabase::BuildScene);
    }
    void TearDown() override { AssetDatabase::Clear(); }

    TestSupport::TempDir dir;
    World world;
    // Declared after the world because it is built from it; members are destroyed in reverse, so
    // it also goes first.
    PhysicsSystem physics{world};
};

TEST_F(PhysicsData, TemplateWithBodyAndCollidersLoadsAndSimulates) {
    dir.Write("Templates/Shot.json", R"({"object": {
      "name": "Shot",
      "components": [
        {"component": "Rigidbody2D", "bodyType": "Kinematic", "velocity": [4, 0], "gravityScale": 0},
        {"component": "CircleCollider2D", "radius": 0.25, "isTrigger": true, "offset": [0.1, 0]}
      ],
      "children": [{"name": "Tail", "position": [-1, 0],
        "components": [{"component": "EdgeCollider2D", "points": [[0, 0], [0.5, 0], [0.5, 0.5]]}]}]
    }})");
    dir.Write("Scenes/Stage.json", R"({"objects": [
      {"name": "Ground", "position": [0, -2], "rotation": 10,
       "components": [{"component": "BoxCollider2D", "size": [30, 1], "edgeRadius": 0.05, "friction": 0}]},
      {"template": "Shot", "position": [0, 1]}
    ]})");
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("Stage", error)) << error;

    GameObject* shot = world.Find("Shot");
    ASSERT_NE(shot, nullptr);
    auto* rb = shot->GetComponent<Rigidbody2D>();
    auto* circle = shot->GetComponent<CircleCollider2D>();
    // Tail has no Rigidbody2D of its own, so its collider must attach to the one on its parent.
    auto* tail = shot->transform().Find("Tail")->gameObject()->GetComponent<EdgeCollider2D>();
    ASSERT_TRUE(rb && circle && tail);
    EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(circle->IsTrigger());
    EXPECT_FLOAT_EQ(circle->Radius(), 0.25f);
    EXPECT_EQ(tail->PointCount(), 3);
    EXPECT_EQ(tail->AttachedRigidbody(), rb);
    auto* ground = world.Find("Ground")->GetComponent<BoxCollider2D>();
    EXPECT_FLOAT_EQ(ground->EdgeRadius(), 0.05f);
    EXPECT_FLOAT_EQ(ground->Friction(), 0);
    EXPECT_EQ(physics.ColliderCount(), 3);
    // Ground has a collider but no Rigidbody2D and still counts as a body; Shot is the other, and
    // Tail adds none.
    EXPECT_EQ(physics.BodyCount(), 2);

    // 50 frames of 0.02 make one second, which at 4 units per second carries the shot from x = 0
    // to 4.
    for (int i = 0; i < 50; ++i) world.Frame(0.02);
    EXPECT_NEAR(shot->transform().Position().x, 4, 1e-3);
    // The tail's bend sits at the body's x - 0.5 and 0.5 up.
    Collider2D* found[4];
    // The tail is now at (3, 1), so its last segment runs from (3.5, 1) to (3.5, 1.5). The point
    // lies right on it, yet an edge has no area to contain a point.
    EXPECT_EQ(physics.OverlapPoint({3.5f, 1.25f}, ContactFilter2D::NoFilter(), found, 4), 0);
    Bounds2D tb = tail->Bounds();
    EXPECT_NEAR(tb.Max().x, 3.5f, 1e-3);
    EXPECT_NEAR(tb.Max().y, 1.5f, 1e-3);

    // A copy of the live shot is a second body with its own colliders.
    GameObject* copy = world.Instantiate(*shot, Vec3{0, 5, 0}, 0);
    // The copy brings a circle and a tail edge: 3 + 2 = 5.
    EXPECT_EQ(physics.ColliderCount(), 5);
    EXPECT_NE(copy->GetComponent<Rigidbody2D>(), rb);
    // The copied tail must belong to the copied body; a link left to the original would make it
    // move with the wrong shot.
    EXPECT_EQ(
        copy->transform().Find("Tail")->gameObject()->GetComponent<EdgeCollider2D>()->AttachedRigidbody(),
        copy->GetComponent<Rigidbody2D>());
}

TEST_F(PhysicsData, BadBodyDataNamesFileObjectAndField) {
    dir.Write("Scenes/Bad.json", R"({"objects": [{"name": "Hero",
      "components": [{"component": "Rigidbody2D", "bodyType": "Flying"}]}]})");
    std::string error;
    EXPECT_FALSE(world.LoadSceneNow("Bad", error));
    // The message has to give the file, object, component and field, and also a value that would
    // have been accepted.
    for (const char* piece : {"Scenes/Bad.json", "\"Hero\"", "Rigidbody2D", "bodyType", "Kinematic"})
        EXPECT_NE(error.find(piece), std::string::npos) << piece << " not in: " << error;
    EXPECT_EQ(physics.BodyCount(), 0) << "nothing of the bad scene reached the physics";
}

}  // namespace
