// The story ZombieKun: its script in order, the waits and wind-ups before its shots, the charge that aims
// once, and the data check of its script.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Scripts/BossAI/StoryZombieKun.h"
#include "Scripts/Features/BehaviourDataCheck.h"
#include "tests/BossAI/BossFixture.h"

using namespace Engine;
using BossAI::StoryZombieKun;

namespace {

// Every test drives the boss from its shipped template frame by frame and reads the phase that
// ChoosePhase picks and the times logged in shot. The fatal assert in SetUp makes gtest skip the
// test body when the boss could not be made, so the bodies use kun without a check.
class StoryZombieKunTest : public BossTest::BossWorld {
protected:
    void SetUp() override {
        kun = MakeBoss<StoryZombieKun>("Bosses/StoryZombieKun");
        ASSERT_NE(kun, nullptr);
        // The template's skill is replaced by the log, so a shot shows up only as an entry in
        // shot.times.
        kun->skill = &shot;
    }
    StoryZombieKun* kun = nullptr;
};

TEST_F(StoryZombieKunTest, TheScriptRunsOnceInOrderAndEndsInTheCharge) {
    // The expected counts come from the template's own lists, so adding or removing a point does
    // not break the test; the two asserts below keep it from passing on empty lists.
    const size_t points = kun->phase1.shootPoints.size();
    size_t pathPoints = 0;
    for (const Utils::Path& p : kun->phase2.shootPaths) pathPoints += p.points.size();
    ASSERT_GT(points, 0u);
    ASSERT_GT(pathPoints, 0u);
    // Phases are told apart by address: ChoosePhase returns a reference to one of the boss's own
    // phase members.
    EXPECT_EQ(&kun->ChoosePhase(), &kun->phase0);
    ASSERT_GT(w.StepUntil([&] { return &kun->ChoosePhase() == &kun->phase1; }, 1000), 0);
    ASSERT_GT(w.StepUntil([&] { return &kun->ChoosePhase() == &kun->phase2; }, 3000), 0);
    Frames(60);  // the last point's shot leaves mouthOpenTime after the boss got there
    EXPECT_EQ(shot.times.size(), points) << "one shot from each point";
    ASSERT_GT(w.StepUntil([&] { return &kun->ChoosePhase() == &kun->phase3; }, 3000), 0);
    EXPECT_EQ(shot.times.size(), points + pathPoints) << "one shot at each point of each path";
    // The charge goes on for good; the health does not matter to the script (kept here past the death
    // that the stage's template answers by removing the boss).
    kun->GetBoss()->destroyOnDeath = false;
    kun->GetBoss()->GetDamage(100000);
    Frames(300);
    EXPECT_EQ(&kun->ChoosePhase(), &kun->phase3);
    EXPECT_EQ(shot.times.size(), points + pathPoints);
}

TEST_F(StoryZombieKunTest, EmptyListsSkipStraightOnToTheCharge) {
    kun->phase1.shootPoints.clear();
    kun->phase2.shootPaths.clear();
    // The opening's stay point is put where the boss already is, so there is no flight to wait for
    // and two frames are enough to pass three phases.
    kun->phase0.firstStayPoint = kun->RelativePosition();
    Frames(2);
    EXPECT_EQ(&kun->ChoosePhase(), &kun->phase3);
    EXPECT_TRUE(shot.times.empty());
}

TEST_F(StoryZombieKunTest, EachShotWaitsItsStayAndTheMouthsWindUp) {
    auto& p1 = kun->phase1;
    p1.shootPoints = {{6, 2}, {8, 3}};
    p1.stayTimeAfterOneShoot = 1;
    kun->phase0.firstStayPoint = kun->RelativePosition();
    Frames(1);
    const float start = Clock();
    std::vector<float> arrivals;
    size_t next = 0;
    // Only the next expected point is compared, so arrivals are recorded in script order and
    // arrivals[i] pairs with shot.times[i] below.
    for (int i = 0; i < 400 && next < p1.shootPoints.size(); ++i) {
        Frames(1);
        if (BossAI::SamePoint(kun->RelativePosition(), p1.shootPoints[next])) {
            arrivals.push_back(Clock());
            ++next;
        }
    }
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_GE(arrivals[0] - start, 1.f) << "it waits before the first flight too";
    Frames(60);
    ASSERT_EQ(shot.times.size(), 2u);
    // Both times are read on whole frames, so they can be off by a step; one and a half steps
    // allow for that and no more.
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(shot.times[i] - arrivals[i], kun->mouthOpenTime, Step * 1.5f);
}

TEST_F(StoryZombieKunTest, TheChargeAimsOnceAtTheEndOfTheHowl) {
    kun->phase1.shootPoints.clear();
    kun->phase2.shootPaths.clear();
    auto& p3 = kun->phase3;
    kun->phase0.firstStayPoint = kun->RelativePosition();
    p3.chargeStayPoint = kun->RelativePosition();
    p3.stayTimeHowling = 2;
    kun->mouthOpenTime = 0.5f;
    Frames(3);
    ASSERT_TRUE(p3.howlEffect->activeSelf()) << "the howl starts at the charge spot";
    const float reached = Clock();
    float closed = -1;
    // The condition also works as a probe: while waiting for the aim it notes the first frame in
    // which the mouth layer is closing. If that never happens, closed stays -1 and the check for 2
    // - 0.5 = 1.5 s fails.
    ASSERT_GT(w.StepUntil(
                  [&] {
                      if (closed < 0 && InState(*kun, "MouthClose", StoryZombieKun::MouthLayer))
                          closed = Clock() - reached;
                      // A zero direction means that the charge has not aimed yet.
                      return !BossAI::SamePoint(p3.ChargeDirection(), {});
                  },
                  500),
              0);
    EXPECT_NEAR(closed, 1.5f, Step * 1.5f) << "the mouth closes mouthOpenTime before the howl's end";
    EXPECT_TRUE(p3.redEyeEffect->activeSelf());
    const Vec2 aim = p3.ChargeDirection();
    const Vec2 heroCentre = w.hero->CenterPoint();
    const Vec2 bossAt = kun->transform().Position().XY();
    // The unit vector from the boss to the hero's centre: a difference of (-3, 4) has length 5 and
    // gives (-0.6, 0.8). The positions are read after the frame that aimed, hence the loose
    // tolerance.
    const Vec2 expected = (heroCentre - bossAt) * (1 / (heroCentre - bossAt).Magnitude());
    EXPECT_NEAR(aim.x, expected.x, 0.02f);
    EXPECT_NEAR(aim.y, expected.y, 0.02f);
    ASSERT_GT(w.StepUntil([&] { return p3.chargeEffect->activeSelf(); }, 200), 0);
    // The hero goes high up; the charge keeps its line.
    const Vec2 before = kun->RelativePosition();
    // The height is set again before each frame, so a charge that still followed the hero would
    // bend upwards and fail the direction checks.
    for (int i = 0; i < 10; ++i) {
        const Vec3 at = w.hero->transform().Position();
        w.hero->transform().SetPosition(Vec3(at.x, 4, 0));
        Frames(1);
    }
    const Vec2 moved = kun->RelativePosition() - before;
    // Ten frames at chargeSpeed cover chargeSpeed * 10 * Step; dividing the move by its length
    // then leaves the direction to compare with the aim.
    EXPECT_NEAR(moved.Magnitude(), p3.chargeSpeed * 10 * Step, 0.01f);
    EXPECT_NEAR(moved.x / moved.Magnitude(), aim.x, 1e-4f);
    EXPECT_NEAR(moved.y / moved.Magnitude(), aim.y, 1e-4f);
    EXPECT_TRUE(BossAI::SamePoint(p3.ChargeDirection(), aim));
}

// With the boss exactly on the hero's centre the difference has no length and so gives no
// direction; the boss must stay put and try again.
TEST_F(StoryZombieKunTest, AHeroOnTheBossAtTheAimLeavesItAimingAgainNextFrame) {
    kun->phase1.shootPoints.clear();
    kun->phase2.shootPaths.clear();
    auto& p3 = kun->phase3;
    // The hero settles on the flat land first; its centre then stays at one height while it runs.
    kun->SetEnabled(false);
    Frames(20);
    const Vec2 centre = w.hero->CenterPoint();
    // The centre relative to the hero's position: with the hero at x 10 and its centre at 10.2,
    // offset.x is 0.2, which serves directly as the boss's relative x. The height has to be taken
    // from the anchor instead.
    const Vec2 offset = centre - w.hero->transform().Position().XY();
    // The charge spot on the hero's centre (the boss keeps the hero's x plus its relative x).
    p3.chargeStayPoint = {offset.x, centre.y - kun->AnchorPoint().y};
    p3.stayTimeHowling = 0.1f;
    kun->phase0.firstStayPoint = kun->RelativePosition();
    // Enabled only now, so the script starts with the hero settled and the charge spot already in
    // place.
    kun->SetEnabled(true);
    // The red eyes come on even though no direction was found, so they mark the end of the howl
    // here; the ten frames after it are all failed aims.
    ASSERT_GT(w.StepUntil([&] { return p3.redEyeEffect->activeSelf(); }, 400), 0);
    Frames(10);
    EXPECT_TRUE(BossAI::SamePoint(p3.ChargeDirection(), {})) << "still aiming";
    EXPECT_FALSE(p3.chargeEffect->activeSelf()) << "no charge without a direction";
    EXPECT_TRUE(BossAI::SamePoint(kun->RelativePosition(), p3.chargeStayPoint)) << "it waits where it is";
    // Two units up, the difference points almost straight upwards, so its normalised y is close to
    // 1.
    w.hero->transform().SetPosition(w.hero->transform().Position() + Vec3(0, 2, 0));
    Frames(1);
    EXPECT_FALSE(BossAI::SamePoint(p3.ChargeDirection(), {})) << "aimed on the next update";
    EXPECT_GT(p3.ChargeDirection().y, 0.9f) << "up at the hero";
}

TEST_F(StoryZombieKunTest, AScriptThatCannotRunIsRefusedNamingTheBossAndPhase) {
    std::string problem;
    // The untouched template has to pass first; otherwise a refusal below could come from
    // something other than the row's own edit.
    ASSERT_TRUE(Features::BehaviourDataCheck::Check(*kun->gameObject(), problem)) << problem;
    BossRig::ExpectEachRefused<StoryZombieKun>(
        "Bosses/StoryZombieKun", "僵尸君",
        {{"phase1", "skill", [](StoryZombieKun& k) { k.skill = nullptr; }, "no skill"},
         {"phase2", "path 1", [](StoryZombieKun& k) { k.phase2.shootPaths[1].points.clear(); },
          "an empty path"},
         {"phase2", "point 1 of path 0",
          [](StoryZombieKun& k) {
              auto& pts = k.phase2.shootPaths[0].points;
              // Points A, B become A, A, B: the copy at index 1 leaves a leg of zero length, which
              // is why the refusal names point 1.
              pts.insert(pts.begin() + 1, pts[0]);
          },
          "a path point where the boss already is"},
         {"phase2", "point 0 of path 0",
          [](StoryZombieKun& k) { k.phase2.shootPaths[0].points[0] = k.phase1.shootPoints.back(); },
          "a first path point on the last shoot point"},
         {"phase3", "chargeSpeed", [](StoryZombieKun& k) { k.phase3.chargeSpeed = 0; },
          "a charge that never moves"}},
        "StoryZombieKun");
}

}  // namespace
