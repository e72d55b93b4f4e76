// The follow camera: hero on screen at a fixed offset, ground height followed, offset, zoom and focus
// eased; ground layers moving with it.
#include <gtest/gtest.h>

#include "Engine/Render/Camera.h"
#include "Scripts/Entities/GroundLayer.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Engine::Vec3;

namespace {
// The hero stands still at x = 10 on ground of height 0 and the camera has come to rest before a
// test begins, so the tests can compare with fixed numbers: 14 across and 2.3 up. Tests that need
// motion set a run speed themselves.
struct CameraOnFlatGround : ::testing::Test {
    void SetUp() override {
        w.MakeLand({-20, 0}, 500);
        w.MakeHero({10, 0});
        camera = w.MakeCamera();
        w.hero->MovementModule()->SetRunSpeed(0);
        w.Settle();
    }
    Vec3 At() const { return camera->transform().Position(); }
    HeroWorld w;
    Entities::FollowCamera* camera = nullptr;
};
}  // namespace

TEST_F(CameraOnFlatGround, SettlesWithTheHeroFourLeftOfCentreAndTheGround2Point3Below) {
    EXPECT_NEAR(At().x, 14, 1e-3);
    EXPECT_NEAR(At().y, 2.3f, 1e-3);
    EXPECT_FLOAT_EQ(At().z, -10);
    EXPECT_FLOAT_EQ(camera->Scale(), 1);
}

TEST_F(CameraOnFlatGround, AJumpDoesNotMoveItsHeight) {
    w.hero->MovementModule()->SetRunSpeed(10);
    w.Action().Jump();
    for (int i = 0; i < 30; ++i) {
        w.Steps(1);
        ASSERT_NEAR(At().y, 2.3f, 1e-3) << i;
        // Placed in the physics step before the world moves the hero: one step's run behind.
        ASSERT_NEAR(At().x, w.HeroAt().x - 10 * w.StepLength() + 4, 1e-3) << "follows x exactly";
    }
}

TEST_F(CameraOnFlatGround, FocusLockEasesAtTwentyUnitsASecond) {
    camera->FocusLockY = 5;
    w.Steps(5);
    // Five steps of 0.02 s at 20 units per second cover 2 units, from 2.3 to 4.3. The target is 5
    // + 2.3 = 7.3, so the other 3 units need 8 steps of the 20 that follow.
    EXPECT_NEAR(At().y, 2.3f + 5 * 0.02f * 20, 1e-3);
    w.Steps(20);
    EXPECT_NEAR(At().y, 7.3f, 1e-3);
    // With the lock empty the height is taken from the ground again: 5 units back at 0.4 per step
    // is 13 steps.
    camera->FocusLockY.reset();
    w.Steps(20);
    EXPECT_NEAR(At().y, 2.3f, 1e-3);
}

TEST_F(CameraOnFlatGround, FollowsAFastFallWithoutLag) {
    // With no land remembered as stood on, the camera follows the hero's own height. Focusing at
    // once removes the jump from 0 to 40, which would otherwise count as lag.
    w.States().ClearRecentlyStand();
    w.hero->transform().SetPosition({10, 40, 0});
    w.Movement().SetVelocity({0, -30});
    camera->FocusImmediately();
    float lag = 0;
    for (int i = 0; i < 30; ++i) {
        w.Steps(1);
        lag = std::fmax(lag, std::fabs(At().y - 2.3f - w.HeroAt().y));
    }
    // One step at 30 units per second is 0.6; the limit leaves a tenth over.
    EXPECT_LT(lag, 0.7f) << "at most one step of 30 units per second behind";
}

TEST_F(CameraOnFlatGround, OffsetAndZoomEaseToTheirTargets) {
    // The default x offset is -4, so the target is 4: the hero goes from left of the centre to
    // right of it.
    camera->TargetOffset = Entities::FollowCamera::DefaultOffset + Engine::Vec2{8, 0};
    camera->OffsetSpeed = 16;
    camera->TargetScale = 2;
    w.Steps(10);
    // Ten steps are 0.2 s: the offset moves 3.2, from -4 to -0.8, while the scale moves 0.2, a
    // rate of 1 per second. Sixty more steps outlast both, as the offset needs 0.5 s and the scale
    // 1 s in all.
    EXPECT_NEAR(camera->Offset().x, -4 + 16 * 0.2f, 1e-3);
    EXPECT_NEAR(camera->Scale(), 1.2f, 1e-3);
    w.Steps(60);
    EXPECT_NEAR(camera->Offset().x, 4, 1e-4);
    EXPECT_NEAR(camera->Scale(), 2, 1e-4);
    EXPECT_NEAR(camera->GetComponent<Engine::Camera>()->orthographicSize, 2.5f, 1e-4);
    EXPECT_NEAR(At().x, w.HeroAt().x - 4, 1e-3);
}

TEST_F(CameraOnFlatGround, ADisabledCameraStaysPut) {
    Vec3 before = At();
    // Offset, zoom, focus and the hero's run are all changed while the camera is off, so any one
    // of them still being followed would show in the position or the scale.
    camera->SetEnabled(false);
    camera->TargetOffset = {0, 0};
    camera->TargetScale = 3;
    camera->FocusLockY = 9;
    w.hero->MovementModule()->SetRunSpeed(10);
    w.Steps(30);
    EXPECT_EQ(At(), before);
    EXPECT_FLOAT_EQ(camera->Scale(), 1);
    camera->SetEnabled(true);
    w.Steps(1);
    EXPECT_NE(At(), before);
}

TEST_F(CameraOnFlatGround, AtTheEndItStopsSidewaysButStillSettlesOnTheGround) {
    // A win in mid-air: the hero high above the ground, followed by its own height, then stopped.
    w.States().ClearRecentlyStand();
    w.hero->transform().SetPosition({10, 6, 0});
    camera->FocusImmediately();
    w.Steps(1);
    // The hero's own height plus 2.3; the tolerance covers what it falls in the one step.
    ASSERT_NEAR(At().y, 8.3f, 0.05f);
    camera->StopFollowing();
    const float x = At().x;
    w.hero->MovementModule()->SetRunSpeed(10);
    for (int i = 0; i < 100 && !w.States().IsStandingOnLand(); ++i) w.Steps(1);
    ASSERT_TRUE(w.States().IsStandingOnLand()) << "the hero never landed";
    w.Steps(40);
    EXPECT_FLOAT_EQ(At().x, x) << "the hero runs out of the picture";
    // The camera stood 4 ahead of the hero when it stopped, so x - 4 is where the hero was then.
    // It must have run more than 2 units since.
    EXPECT_GT(w.HeroAt().x, x - 4 + 2);
    EXPECT_NEAR(At().y, 2.3f, 1e-3) << "framed on the ground the hero runs on, not where it won";
}

TEST_F(CameraOnFlatGround, GroundLayersMoveByTheirShare) {
    struct Case {
        Engine::Vec2 moveScale;
        bool ignoreY;
        Engine::Vec2 start;
    };
    // A share of 0 moves the layer with the camera, a share of 1 leaves it fixed in the world, and
    // values between blend the two. The last case also takes the camera's height out of y.
    for (Case c : {Case{{0, 0}, false, {3, 4}}, Case{{1, 1}, false, {3, 4}},
                   Case{{0.5f, 0.25f}, false, {3, 4}}, Case{{0.5f, 0.5f}, true, {3, 4}}}) {
        Engine::GameObject* g = w.world.CreateObject("Layer");
        g->transform().SetPosition({c.start.x, c.start.y, 7});
        auto* layer = g->AddComponent<Entities::GroundLayer>();
        layer->moveScale = c.moveScale;
        layer->ignoreY = c.ignoreY;
        w.Steps(3);
        Vec3 cam = At();
        // With the camera at (14, 2.3) and the start at (3, 4), the shares (0.5, 0.25) give x = 7
        // + 1.5 = 8.5 and y = 1.725 + 1 - 2.3 = 0.425.
        float x = cam.x * (1 - c.moveScale.x) + c.moveScale.x * c.start.x;
        float y = c.ignoreY ? c.start.y : cam.y * (1 - c.moveScale.y) + c.moveScale.y * c.start.y;
        // The drop of 2.3 also applies when y is ignored, giving 4 - 2.3 = 1.7, but not to a layer
        // whose share is zero on both axes.
        if (c.moveScale.x != 0 || c.moveScale.y != 0) y -= 2.3f;
        // The camera moved after the layer in the last step only if the hero moved; it stands still here.
        EXPECT_NEAR(g->transform().Position().x, x, 1e-3) << c.moveScale.x;
        EXPECT_NEAR(g->transform().Position().y, y, 1e-3) << c.moveScale.x;
        EXPECT_FLOAT_EQ(g->transform().Position().z, 7);
        w.world.Destroy(g);
    }
}

TEST_F(CameraOnFlatGround, AKeepSizeLayerShrinksAsTheCameraZoomsIn) {
    Engine::GameObject* g = w.world.CreateObject("Layer");
    g->transform().SetLocalScale({2, 3, 1});
    auto* layer = g->AddComponent<Entities::GroundLayer>();
    layer->keepSize = true;
    w.Steps(1);
    // Setting the scale jumps there; the target must be set as well, or the camera would ease back
    // towards 1 in the next step. At scale 2 the layer's size is halved on both axes, from (2, 3)
    // to (1, 1.5).
    camera->SetScale(2);
    camera->TargetScale = 2;
    w.Steps(1);
    EXPECT_NEAR(g->transform().LocalScale().x, 1, 1e-4);
    EXPECT_NEAR(g->transform().LocalScale().y, 1.5f, 1e-4);
}
