// The hero and its ground made from data, as the stage files make them: every field the content sets
// loads under its name, and references between lands, ropes and the camera resolve.
#include <gtest/gtest.h>

#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/SpriteRenderer.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Character::CharacterAnimation;

// Writes a hero template and a scene to a temporary folder, loads both through the asset database,
// and checks the loaded values before letting the hero run. The run then has to use the board, the
// rope and the gate, which it can do only if their components and references came through.
TEST(HeroData, AStageMadeFromFilesPlays) {
    TestSupport::TempDir assets;
    // Clearing first keeps assets loaded by earlier tests from standing in for the files written
    // below.
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetRoot(assets.Path());
    // The values are picked to be recognised after loading, such as 80 health and 3 jumps. The
    // weapon and body are given as paths that start at the hero's own name.
    assets.Write("Templates/TestHero.json", R"({"object": {
      "name": "Hero",
      "components": [
        {"component": "Rigidbody2D", "gravityScale": 0, "fixedRotation": true},
        {"component": "BoxCollider2D", "size": [0.5, 1.1], "offset": [0, 0.6], "edgeRadius": 0.05, "friction": 0},
        {"component": "ZombieCharacter", "maxHealth": 80, "maxMana": 40, "maxJumps": 3,
         "skillCastOffset": [0.5, 0.8], "skillEffectOffset": [0.2, 0.4], "weapon": "Hero/Body/Weapon"},
        {"component": "CharacterStateController"},
        {"component": "CharacterMovementController"},
        {"component": "CharacterActionController"},
        {"component": "CharacterInputController", "UltimateSkillLocked": true},
        {"component": "CharacterAnimationController", "body": "Hero/Body"},
        {"component": "CharacterEffectController"},
        {"component": "CharacterTrailController", "offset": [0, 0.5]},
        {"component": "CharacterWeaponSkillController"},
        {"component": "CharacterUltimateSkillController"}
      ],
      "children": [{"name": "Body", "scale": [-1, 1],
                    "children": [{"name": "Weapon", "components": [{"component": "SpriteRenderer"}]}]}]
    }})");
    // Ground names Slope before Slope has been made, so references can only be resolved once the
    // objects exist. Ground ends at x = 20, where Slope begins; from there the surface falls by
    // about 0.18 per unit, passing under the wire at 30 to 38 and reaching about -4.4 below the
    // gate at 45.
    assets.Write("Scenes/Course.json", R"({"objects": [
      {"name": "Ground", "components": [
        {"component": "BoxCollider2D", "size": [20, 1], "offset": [10, -0.5]},
        {"component": "Land", "rightConnectLand": "Slope", "receivesReflection": true}]},
      {"name": "Slope", "position": [20, 0], "rotation": 350, "components": [
        {"component": "BoxCollider2D", "size": [30, 1], "offset": [15, -0.5]},
        {"component": "Land", "leftConnectLand": "Ground"}]},
      {"name": "Board", "position": [4, 2.5], "components": [
        {"component": "BoxCollider2D", "size": [4, 0.3], "offset": [2, -0.15], "isTrigger": true},
        {"component": "FloatingBoard"}]},
      {"name": "Wire", "position": [30, 3], "components": [
        {"component": "EdgeCollider2D", "points": [[0, 0], [8, 0]], "isTrigger": true},
        {"component": "Rope"}]},
      {"name": "Gate", "position": [45, -3], "rotation": 60, "components": [
        {"component": "BoxCollider2D", "size": [1, 2], "isTrigger": true},
        {"component": "BounceGate", "bounceSpeed": 25, "lockVelocityTime": 0.3, "focusLand": "Slope"}]},
      {"name": "Far", "components": [{"component": "GroundLayer", "moveScale": [0.8, 1], "ignoreY": true}]}
    ]})");
    HeroWorld w;
    // The world builds scenes through this loader, so it has to be set before the scene is asked
    // for.
    w.world.SetSceneLoader(&Engine::AssetDatabase::BuildScene);
    std::string error;
    ASSERT_TRUE(w.world.LoadSceneNow("Course", error)) << error;
    Engine::GameObject* tpl = Engine::AssetDatabase::LoadTemplate("TestHero", error);
    ASSERT_NE(tpl, nullptr) << error;
    w.hero =
        w.world.Instantiate(*tpl, Engine::Vec3(0, 0.5f, 0), 0)->GetComponent<Character::ZombieCharacter>();
    ASSERT_NE(w.hero, nullptr);
    Engine::GameObject* cam = w.world.CreateObject("Camera");
    cam->AddComponent<Engine::Camera>();
    auto* camera = cam->AddComponent<Entities::FollowCamera>();

    EXPECT_EQ(w.hero->maxJumps, 3);
    EXPECT_FLOAT_EQ(w.hero->Health(), 80);
    EXPECT_TRUE(w.hero->ShowWeapon());
    // Hiding the weapon must switch off the renderer that the path in the template led to, which
    // proves the reference as well as the setter.
    w.hero->SetShowWeapon(false);
    EXPECT_FALSE(w.hero->weapon->enabled());
    EXPECT_TRUE(w.Input().UltimateSkillLocked);
    EXPECT_EQ(w.Anim().body->Name(), "Body");
    auto* ground = w.world.Find("Ground")->GetComponent<Entities::Land>();
    auto* slope = w.world.Find("Slope")->GetComponent<Entities::Land>();
    EXPECT_EQ(ground->rightConnectLand.Get(), slope);
    // The file says 350 degrees and the land reports the same slope as -10, in the signed form.
    EXPECT_NEAR(slope->Inclination(), -10, 1e-4);

    bool boarded = false, roped = false, bounced = false;
    // Each contact lasts only part of the run, so the flags remember that it happened at some
    // point. The loop also ends if the hero dies, and the flags not yet set then fail below.
    for (int i = 0; i < 400 && w.hero->IsAlive(); ++i) {
        // The jump is timed to bring the hero up to the board, which hangs 2.5 above the ground
        // between x = 4 and 8.
        if (i == 10) w.Input().CommandJump();
        w.Steps(1);
        boarded = boarded || w.States().TouchingFloatingBoard();
        roped = roped || w.States().IsStandingOnRope();
        bounced = bounced || w.Move() == CharacterAnimation::Bounce;
    }
    EXPECT_TRUE(boarded);
    EXPECT_TRUE(roped);
    EXPECT_TRUE(bounced);
    // The camera keeps 4 units ahead of the hero; the tolerance of 1 allows for it trailing a
    // little.
    EXPECT_NEAR(camera->transform().Position().x, w.HeroAt().x + 4, 1);
    // Drops the assets made from the temporary folder, so that they are not handed to later tests.
    Engine::AssetDatabase::Clear();
}
