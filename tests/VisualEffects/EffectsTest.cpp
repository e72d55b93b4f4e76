// The hero's trails and afterimage, the trail colour, and the darkness of dark stages with its circle of
// light that a lamp bursts open.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Character/CharacterTrailController.h"
#include "Scripts/Entities/Land.h"
#include "Scripts/Entities/ZombieLamp.h"
#include "Scripts/Guide/PCGuideController.h"
#include "Scripts/VisualEffects/BlackMask.h"
#include "Scripts/VisualEffects/SpriteClip.h"
#include "Scripts/VisualEffects/Trail.h"
#include "Scripts/VisualEffects/WaveEffect.h"
#include "tests/Character/HeroFixture.h"
#include "tests/Support/AllocationCounter.h"

using namespace HeroTest;
using namespace Engine;
using Character::CharacterAnimation;
using VisualEffects::BlackMask;
using VisualEffects::Trail;

namespace {

struct Effects : ::testing::Test {
    // A trail picture carried by the hero, as the hero template holds them.
    Trail* MakeTrail(const char* name) {
        GameObject* g = w.world.CreateObject(name, &w.hero->transform());
        g->AddComponent<SpriteRenderer>();
        return g->AddComponent<Trail>();
    }
    // The land must exist before the hero can settle on it. The trails are added in index order,
    // which is also their order of delay, and the assertion at the end makes sure that each test
    // starts from a run on the ground.
    void SetUp() override {
        w.MakeLand({-5, 0}, 300);
        w.MakeHero({0, 0});
        trails = w.hero->GetComponent<Character::CharacterTrailController>();
        for (const char* name : {"Trail0", "Trail1", "Trail2"}) trails->trails.push_back(MakeTrail(name));
        trails->afterimage = MakeTrail("Afterimage");
        trails->offset = {0.25f, 0.5f};
        w.Settle();
        ASSERT_TRUE(w.States().IsStandingOnLand());
    }
    HeroWorld w;
    Character::CharacterTrailController* trails = nullptr;
};

Vec2 At(const Trail& t) {
    return t.transform().Position().XY();
}

}  // namespace

TEST_F(Effects, EachTrailSitsWhereTheHeroWasOneStepEarlierPerTrailWhileDiving) {
    for (auto& t : trails->trails) EXPECT_FALSE(t->Visible()) << "hidden while running";
    w.Action().Dive();
    ASSERT_EQ(w.Move(), CharacterAnimation::Dive);
    std::vector<Vec2> path;
    for (int i = 0; i < 6; ++i) {
        // Recorded before the step, so path[i] is where the hero stood when step i began.
        path.push_back(w.HeroAt());
        w.Steps(1);
    }
    // The positions below only mean something if the dive outlasted the six steps.
    ASSERT_EQ(w.Move(), CharacterAnimation::Dive);
    // The trails are placed before the step moves the hero: the last placing saw the hero at
    // path.back(), and trail k shows where it was k + 1 steps before that.
    for (size_t k = 0; k < 3; ++k) {
        const Trail& t = *trails->trails[k];
        EXPECT_TRUE(t.Visible()) << k;
        // With six recorded places path.size() - 2 is 4, so trail 0 is expected at path[4], trail
        // 1 at path[3] and trail 2 at path[2], each shifted by the controller's offset.
        const Vec2 expected = path[path.size() - 2 - k] + Vec2{0.25f, 0.5f};
        EXPECT_FLOAT_EQ(At(t).x, expected.x) << "trail " << k;
        EXPECT_FLOAT_EQ(At(t).y, expected.y) << "trail " << k;
    }
    // Takes the horizontal offset off again, so that the hero's place is compared with the hero's
    // earlier place.
    EXPECT_GT(w.HeroAt().x, At(*trails->trails[0]).x - 0.25f) << "the hero has moved on";
    w.StepUntil([&] { return w.Move() != CharacterAnimation::Dive; });
    // The trails are placed before a step moves the hero, so the end of the dive shows on them one
    // step later.
    w.Steps(1);
    for (auto& t : trails->trails) EXPECT_FALSE(t->Visible()) << "hidden once the dive ends";
}

TEST_F(Effects, AnAfterimageStaysWhereItWasLeftAndFadesOutInAQuarterSecond) {
    Trail& a = *trails->afterimage;
    EXPECT_FALSE(a.Visible());
    trails->SpawnAfterimage();
    const Vec2 left = At(a);
    EXPECT_FLOAT_EQ(left.x, w.HeroAt().x + 0.25f);
    EXPECT_FLOAT_EQ(trails->AfterimageAlpha(), 0.5f);
    EXPECT_TRUE(a.Visible());
    // The number of steps that cover a quarter second, rounded up. The small subtraction keeps
    // float noise from adding a step: 15.00001 gives 15, while 12.5 still gives 13.
    const int quarter = static_cast<int>(std::ceil(0.25f / w.StepLength() - 1e-3f));
    w.Steps(quarter - 1);
    EXPECT_TRUE(a.Visible());
    // The alpha falls by 2 per second, so 0.5 lasts a quarter second. With steps of 1/60 s, 14
    // steps would leave 0.5 - 28/60, about 0.033.
    EXPECT_NEAR(a.Alpha(), 0.5f - 2 * w.StepLength() * static_cast<float>(quarter - 1), 1e-4f)
        << "the colour's alpha follows";
    // The picture is a child of the hero, so staying put means that its world position is held
    // against the parent's movement.
    EXPECT_FLOAT_EQ(At(a).x, left.x) << "not carried along by the hero";
    w.Steps(1);
    EXPECT_LT(trails->AfterimageAlpha(), 1e-4f);
    // The alpha has already reached zero; the picture is hidden in the step after that.
    w.Steps(1);
    EXPECT_FALSE(a.Visible());

    // A second afterimage before the first has gone moves it and starts again at 0.5.
    trails->SpawnAfterimage();
    // About half the fade, so the first afterimage is still showing when the second is asked for.
    w.Steps(quarter / 2);
    trails->SpawnAfterimage();
    EXPECT_FLOAT_EQ(trails->AfterimageAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(At(a).x, w.HeroAt().x + 0.25f);
    EXPECT_GT(At(a).x, left.x);
}

TEST_F(Effects, ATrailGivesItsColourToItsRendererEvenWhenChangedFromOutside) {
    Trail& t = *trails->trails[0];
    const SpriteRenderer& r = *t.Renderer();
    EXPECT_EQ(r.PropertyBlock().GetColor("_Color"), t.color) << "applied on the first frame";
    t.color = {0.2f, 0.4f, 0.6f, 0.8f};  // as an animation writes it
    w.Steps(1);
    EXPECT_EQ(r.PropertyBlock().GetColor("_Color"), (Color{0.2f, 0.4f, 0.6f, 0.8f}));
    // SetAlpha clamps to 0 to 1, and the renderer has the new alpha without a step in between,
    // unlike a colour written directly to the field.
    for (auto [set, stored] : {std::pair{1.5f, 1.f}, {-0.5f, 0.f}, {0.3f, 0.3f}}) {
        t.SetAlpha(set);
        EXPECT_FLOAT_EQ(t.Alpha(), stored);
        EXPECT_FLOAT_EQ(r.PropertyBlock().GetColor("_Color").a, stored);
    }
}

namespace {
struct Darkness : ::testing::Test {
    void SetUp() override {
        w.MakeLand({-5, 0}, 1000);
        w.MakeHero({0, 0});
        GameObject* g = w.world.CreateObject("Darkness");
        renderer = g->AddComponent<SpriteRenderer>();
        mask = g->AddComponent<BlackMask>();
        // The light is already closing in this step, which is why the expected radii below are
        // smaller by one step's worth.
        w.Steps(1);
    }
    // Steps for `seconds` of game time.
    void Run(float seconds) { w.Steps(static_cast<int>(std::lround(seconds / w.StepLength()))); }
    HeroWorld w;
    SpriteRenderer* renderer = nullptr;
    BlackMask* mask = nullptr;
};
}  // namespace

TEST_F(Darkness, TheCircleOfLightClosesFrom16To1InThreeSecondsAroundTheHero) {
    // Closing from 16 to 1 in 3 seconds is 15 / 3 = 5 units per second.
    EXPECT_NEAR(mask->CircleRadius(), 16 - 5 * w.StepLength(), 1e-4f);
    Run(1.5f);
    EXPECT_NEAR(mask->CircleRadius(), 16 - 5 * 1.5f - 5 * w.StepLength(), 1e-3f);
    Run(1.5f);
    // With the step from SetUp slightly more than 3 seconds have passed, so the plain formula
    // would give a little less than 1; the radius stops at 1 exactly.
    EXPECT_FLOAT_EQ(mask->CircleRadius(), 1);
    Run(1);
    EXPECT_FLOAT_EQ(mask->CircleRadius(), 1) << "never below one unit";
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat("_CircleRadius"), 1);
    const Vec3 hero = w.hero->transform().Position();
    // Makes sure the hero has left its start, so a circle fixed there could not pass the checks
    // below.
    EXPECT_GT(hero.x, 5) << "the hero has run on";
    const Vec4 centre = renderer->PropertyBlock().GetVector("_Center");
    EXPECT_FLOAT_EQ(centre.x, hero.x);
    EXPECT_FLOAT_EQ(centre.y, hero.y + 0.5f);
    EXPECT_FLOAT_EQ(centre.w, 0);
}

TEST_F(Darkness, ALampBurstsTheLightTo61InFourSecondsThenItClosesAgain) {
    // Longer than the 3 seconds of closing, so the burst starts from exactly 1.
    Run(3.5f);
    ASSERT_FLOAT_EQ(mask->CircleRadius(), 1);
    GameObject* lamp = w.world.CreateObject("Lamp");
    lamp->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    // Calls the handler directly with the hero's collider, so the test needs no real contact and
    // the lamp's position does not matter.
    lamp->AddComponent<Entities::ZombieLamp>()->OnTriggerEnter2D(w.hero->GetComponent<BoxCollider2D>());
    EXPECT_TRUE(mask->Dispersing());
    // Growing from 1 to 61 in 4 seconds is 60 / 4 = 15 units per second. The limit of 1000 steps
    // keeps a burst that never ends from hanging the test.
    const int steps = w.StepUntil([&] { return !mask->Dispersing(); }, 1000);
    EXPECT_NEAR(steps * w.StepLength(), 4, w.StepLength() * 1.01f) << "from 1 to 61 in four seconds";
    // The burst ends with the radius still at 61; the drop to 16 belongs to the next step, so
    // these two checks must stay on either side of it.
    EXPECT_FLOAT_EQ(mask->CircleRadius(), 61);
    w.Steps(1);
    EXPECT_FLOAT_EQ(mask->CircleRadius(), 16) << "back to 16 at once";
    Run(3);
    EXPECT_FLOAT_EQ(mask->CircleRadius(), 1);
}

TEST_F(Effects, TrailsAfterimagesTheDarknessTheReflectionAndAGuideAllocateNothingPerFrame) {
    GameObject* g = w.world.CreateObject("Darkness");
    g->AddComponent<SpriteRenderer>();
    g->AddComponent<BlackMask>();
    GameObject* water = w.world.CreateObject("Water");
    water->AddComponent<SpriteRenderer>();
    water->AddComponent<VisualEffects::WaveEffect>();
    water->AddComponent<VisualEffects::SpriteClip>();
    // The hero on a land that mirrors it, and a guide waiting for its key.
    w.States().StandingLand()->receivesReflection = true;
    w.world.CreateObject("Guide")->AddComponent<Guide::PCGuideController>()->StartGuide(
        Enumerations::GuideType::Jump, false, false);
    w.Steps(5);
    // A first round grows the lists (renderers shown, objects going) to size; the second is measured.
    size_t before = 0;
    for (int round = 0; round < 2; ++round) {
        w.Action().Dive();
        trails->SpawnAfterimage();
        w.Steps(2);
        // Counting starts two steps into the second round, after its dive and first afterimage.
        // The window then covers 20 steps and one more afterimage started while the dive's trails
        // show.
        if (round == 1) before = TestSupport::AllocationCount();
        w.Steps(15);
        trails->SpawnAfterimage();
        w.Steps(5);
    }
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);
    // Guards the measurement: zero allocations would prove little if the dive had ended and the
    // trails were hidden.
    EXPECT_TRUE(trails->trails[0]->Visible()) << "measured while the trails show";
    EXPECT_TRUE(w.hero->transform().Find("Reflection")->gameObject()->activeInHierarchy())
        << "and the reflection";
}

TEST(Reflection, TheHeroIsMirroredInWaterUnderItsFeetAndOnlyThere) {
    HeroWorld w;
    // The mirroring land starts at -5 and is 12 long, so it ends at -5 + 12 = 7, where the plain
    // land begins. The hero therefore runs from one to the other without a gap.
    Entities::Land* water = w.MakeLand({-5, 0}, 12);
    water->receivesReflection = true;
    w.MakeLand({7, 0}, 200);
    w.MakeHero({0, 0});
    w.Settle(3);
    Transform* found = w.hero->transform().Find("Reflection");
    ASSERT_TRUE(found) << "the hero's template carries its reflection";
    GameObject* reflection = found->gameObject();
    auto* picture = reflection->GetComponentInChildren<SpriteRenderer>(true);
    const GameObject* body = w.Anim().body.Get();
    ASSERT_TRUE(picture && body);
    ASSERT_TRUE(reflection->activeInHierarchy()) << "standing in water";
    int frames = 0;
    // Stops at 5, short of the seam at 7, so that the jump below still starts over the water.
    while (w.HeroAt().x < 5) {
        w.Steps(1);
        ++frames;
        const float feet = w.HeroAt().y;
        const auto* shown = body->GetComponent<SpriteRenderer>();
        EXPECT_EQ(picture->sprite, shown->sprite) << "the body's picture of this very frame";
        // Mirrored about the feet: as far below them as the body is above.
        const Vec2 up = body->transform().TransformPoint({0, 1});
        const Vec2 down = picture->transform().TransformPoint({0, 1});
        EXPECT_NEAR(down.x, up.x, 1e-4);
        EXPECT_NEAR(down.y - feet, -(up.y - feet), 1e-4);
        MaterialPropertyBlock block;
        picture->GetPropertyBlock(block);
        // The fourth number of the range is the top edge of the clipping rectangle, which has to
        // follow the feet in each frame.
        EXPECT_NEAR(block.GetVector("_Range").w, feet, 1e-4) << "nothing of it above the water";
        ASSERT_LT(frames, 100);
    }
    w.Input().CommandJump();
    w.Steps(3);
    EXPECT_FALSE(reflection->activeInHierarchy()) << "in the air";
    // Beyond x = 10 the hero is well past the seam at 7, so the land it stands on is the plain
    // one.
    ASSERT_GT(w.StepUntil([&] { return w.HeroAt().x > 10 && w.States().IsStandingOnLand(); }), 0);
    w.Steps(2);
    EXPECT_FALSE(reflection->activeInHierarchy()) << "on a land that does not mirror";
}
