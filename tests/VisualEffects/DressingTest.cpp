// The small components that dress the world: clipping rectangles, the wave's parameters, effects spawned
// by animations, the shadow shown only at ground level, sorting from data and the tint's encoding.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Animation/Animation.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/VisualEffects/AnimationEffect.h"
#include "Scripts/VisualEffects/ChangeHSV.h"
#include "Scripts/VisualEffects/EnterGameMask.h"
#include "Scripts/VisualEffects/OnlyShowShadowOnLand.h"
#include "Scripts/VisualEffects/RendererSorter.h"
#include "Scripts/VisualEffects/SpriteClip.h"
#include "Scripts/VisualEffects/WaveEffect.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using namespace Engine;

namespace {
struct Dressing : ::testing::Test {
    // Places the object before any component is added, so a component that reads its position
    // early sees the final one.
    GameObject* Drawn(const char* name, Vec2 at) {
        GameObject* g = w.world.CreateObject(name);
        g->transform().SetPosition({at.x, at.y, 0});
        g->AddComponent<SpriteRenderer>();
        return g;
    }
    HeroWorld w;
};
}  // namespace

TEST_F(Dressing, AClipShowsItsSpriteInsideItsRectangleThatFollowsUnlessStatic) {
    GameObject* moving = Drawn("Moving", {3, 4});
    moving->AddComponent<VisualEffects::SpriteClip>();
    GameObject* fixed = Drawn("Fixed", {3, 4});
    // Set before the first step: the static clip still writes its rectangle once, at (3, 4), and
    // then keeps it.
    fixed->AddComponent<VisualEffects::SpriteClip>()->isStatic = true;
    GameObject* anchor = w.world.CreateObject("Anchor");
    anchor->transform().SetPosition({10, 0, 0});
    GameObject* rooted = Drawn("Rooted", {3, 4});
    auto* clip = rooted->AddComponent<VisualEffects::SpriteClip>();
    clip->root = anchor;
    // The corners are relative to the root, here at (10, 0), so the rectangle runs from 8 to 12
    // across and 0 to 5 up. The object's own place at (3, 4) plays no part.
    clip->min = {-2, 0};
    clip->max = {2, 5};
    w.Steps(1);
    auto range = [](GameObject* g) {
        return g->GetComponent<SpriteRenderer>()->PropertyBlock().GetVector("_Range");
    };
    // The vector holds left, bottom, right, top. With the default corners one unit from the
    // centre, (3, 4) gives 3 - 1, 4 - 1, 3 + 1, 4 + 1.
    EXPECT_EQ(range(moving), (Vec4{2, 3, 4, 5})) << "the 2 x 2 square round its own place";
    EXPECT_EQ(range(rooted), (Vec4{8, 0, 12, 5}));
    for (GameObject* g : {moving, fixed}) g->transform().SetPosition({7, 4, 0});
    w.Steps(1);
    EXPECT_EQ(range(moving), (Vec4{6, 3, 8, 5}));
    EXPECT_EQ(range(fixed), (Vec4{2, 3, 4, 5})) << "a static clip stays where it was set";
}

TEST_F(Dressing, AWaveWritesItsParametersAndTheHerosDriftOnlyWithAHero) {
    GameObject* water = Drawn("Water", {0, 0});
    auto* wave = water->AddComponent<VisualEffects::WaveEffect>();
    // Only the amplitude is set, so the length read back below is the component's default.
    wave->amplitude = {0.2f, 0.05f};
    w.Steps(1);
    const MaterialPropertyBlock& block = water->GetComponent<SpriteRenderer>()->PropertyBlock();
    EXPECT_EQ(block.GetVector("_Length"), (Vec4{0.1f, 0.1f, 0, 0}));
    EXPECT_EQ(block.GetVector("_Amplitude"), (Vec4{0.2f, 0.05f, 0, 0}));
    EXPECT_TRUE(block.Has("_Offset"));
    EXPECT_FALSE(block.Has("_Move")) << "no hero in the scene";

    // A second world, because the fixture's own has no hero and the check above depends on that.
    HeroWorld withHero;
    withHero.MakeLand({-5, 0}, 100);
    withHero.MakeHero({11, 0});
    GameObject* sea = withHero.world.CreateObject("Sea");
    auto* r = sea->AddComponent<SpriteRenderer>();
    sea->AddComponent<VisualEffects::WaveEffect>();
    withHero.Steps(1);
    // The hero's position is read after the step, so the wave must use where the hero ends up in
    // that step, not where it began. At x = 11 the value would be 11 / 27.5 = 0.4.
    EXPECT_FLOAT_EQ(r->PropertyBlock().GetFloat("_Move"), withHero.hero->transform().Position().x / 27.5f);
}

TEST_F(Dressing, AnAnimationEffectIsPlacedAsAChildScaledLikeItsObject) {
    GameObject* templ = w.world.CreateObject("Spark");
    templ->SetActive(false);
    GameObject* g = w.world.CreateObject("Plant");
    // The negative x scale stands for a mirrored object, which must mirror the effect's offset
    // too.
    g->transform().SetLocalScale({-2, 1, 1});
    auto* effect = g->AddComponent<VisualEffects::AnimationEffect>();
    effect->effect = templ;
    effect->relativePosition = {0.5f, 1.5f};
    effect->Event_SpawnEffect();
    ASSERT_EQ(g->transform().ChildCount(), 1u);
    // The offset is multiplied by the object's scale: 0.5 * -2 = -1 across and 1.5 * 1 = 1.5 up.
    EXPECT_EQ(g->transform().GetChild(0)->LocalPosition(), Vec3(-1, 1.5f, 0));
}

TEST_F(Dressing, AShadowIsShownOnlyAtItsStartingHeightOrBelow) {
    GameObject* pumpkin = w.world.CreateObject("Pumpkin");
    // The height before the first step becomes the reference. The loop's first position repeats
    // it, so 2 shows the shadow, 2.5 hides it and 1 shows it again.
    pumpkin->transform().SetPosition({0, 2, 0});
    GameObject* shadow = w.world.CreateObject("Shadow");
    auto* only = pumpkin->AddComponent<VisualEffects::OnlyShowShadowOnLand>();
    only->shadow = shadow;
    for (auto [y, shown] : {std::pair{2.f, true}, {2.5f, false}, {1.f, true}}) {
        pumpkin->transform().SetPosition({0, y, 0});
        w.Steps(1);
        EXPECT_EQ(shadow->activeSelf(), shown) << "at height " << y;
    }
}

TEST_F(Dressing, ASorterSetsItsRenderersLayerAndOrderFromData) {
    GameObject* g = Drawn("Bush", {0, 0});
    auto* sorter = g->AddComponent<VisualEffects::RendererSorter>();
    sorter->sortingLayer = "Foreground";
    sorter->sortingOrder = 7;
    w.Steps(1);
    EXPECT_EQ(g->GetComponent<SpriteRenderer>()->sortingLayerName, "Foreground");
    EXPECT_EQ(g->GetComponent<SpriteRenderer>()->sortingOrder, 7);
}

TEST_F(Dressing, TheEntryMaskOpensOnceTheStageRunsAndIsGoneHalfASecondLater) {
    // The running flag is static and shared with other tests; a destructor resets it however the
    // test is left.
    struct Reset {
        ~Reset() { Core::GamingManager::SetIsGaming(false); }
    } reset;
    for (bool runningAlready : {false, true}) {
        Core::GamingManager::SetIsGaming(runningAlready);
        GameObject* templ = w.world.CreateObject("Mask");
        templ->SetActive(false);
        // The animation starts disabled, so if it is found enabled later, the mask has switched it
        // on.
        templ->AddComponent<Animation>()->SetEnabled(false);
        templ->AddComponent<VisualEffects::EnterGameMask>();
        GameObject* mask = w.world.Instantiate(*templ, Vec3{}, 0);
        mask->SetActive(true);
        // Checked before any step: with the stage already running, activation alone must start the
        // opening.
        EXPECT_EQ(mask->GetComponent<Animation>()->enabled(), runningAlready) << "at once when running";
        // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle.
        // After the long run below only the Ref may be used.
        Ref<GameObject> alive = mask;
        w.Steps(3);
        EXPECT_EQ(mask->GetComponent<Animation>()->enabled(), runningAlready) << runningAlready;
        Core::GamingManager::SetIsGaming(true);
        w.Steps(1);
        EXPECT_TRUE(mask->GetComponent<Animation>()->enabled()) << "opening";
        // Half a second rounded to whole steps, plus one in which the removal can show. With steps
        // of 1/50 s that would be 25 + 1 = 26.
        w.Steps(static_cast<int>(std::lround(0.5f / w.StepLength())) + 1);
        EXPECT_FALSE(alive) << "removed after its clip";
        Core::GamingManager::SetIsGaming(false);
    }
}

TEST_F(Dressing, TheShippedEntryMaskCoversTheViewUntilTheStageRunsThenOpensPastItsCornersAroundTheHero) {
    struct Reset {
        ~Reset() { Core::GamingManager::SetIsGaming(false); }
    } reset;
    Core::GamingManager::SetIsGaming(false);
    std::string error;
    const std::string root = AssetDatabase::Root();
    AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    GameObject* templ = AssetDatabase::LoadTemplate("Effects/EnterGameMask", error);
    // The root is put back before the assertion, because a failed ASSERT returns at once and would
    // leave later tests with the changed root.
    AssetDatabase::SetRoot(root);
    ASSERT_TRUE(templ) << error;
    GameObject* mask = w.world.Instantiate(*templ, Vec3{5, 1, 0}, 0);
    Ref<GameObject> alive = mask;
    // Copies the properties afresh on each call through the raw pointer, so it may only be called
    // while `alive` holds.
    auto hole = [&] {
        MaterialPropertyBlock block;
        mask->GetComponent<SpriteRenderer>()->GetPropertyBlock(block);
        return block;
    };
    w.Steps(5);
    EXPECT_EQ(hole().GetFloat("_CircleRadius"), 0) << "closed while the stage loads";
    Core::GamingManager::SetIsGaming(true);
    float last = 0;
    int growing = 0;
    // The radius is read before each step, since the step may destroy the mask. `last` therefore
    // ends as the radius in the final step the mask existed.
    while (alive) {
        const MaterialPropertyBlock b = hole();
        EXPECT_GE(b.GetFloat("_CircleRadius"), last);
        // Adds 1 for a step in which the hole grew. A mask that jumped straight to full size would
        // count only 1 and fail the check after the loop.
        growing += b.GetFloat("_CircleRadius") > last;
        last = b.GetFloat("_CircleRadius");
        const Vec4 c = b.GetVector("_Center");
        EXPECT_FLOAT_EQ(c.x, 5);
        // The mask was spawned at height 1, so the centre lies 0.8 above the spawn point.
        EXPECT_FLOAT_EQ(c.y, 1.8f) << "round the hero's body, not its feet";
        ASSERT_LT(growing, 100);
        w.Steps(1);
    }
    EXPECT_GT(growing, 10) << "an opening, not a cut";
    // From the spawn point, seen with the camera's default offset (-4, -2.3) at zoom 1 on a 16:9 view,
    // the farthest corner is about 14.8 away: the hole has passed it before the mask goes.
    EXPECT_GT(last, 14.8f);
}
