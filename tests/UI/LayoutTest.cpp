// Rectangles from anchors, pivot, position and size; canvas scaling; images as quads.
#include <cmath>

#include "Engine/Render/Material.h"
#include "UIFixture.h"

using namespace Engine;

namespace UITest {

// Place works in two spaces. The anchors cut a span out of the parent, the size is added to that
// span, and the position is measured from the point the pivot picks within it. A size of zero
// therefore fills the anchor span exactly, and a negative one leaves margins.
TEST(RectLayout, AnchorsPivotPositionAndSize) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        // In the box's own space with its pivot at (0, 0), so moving a box changes expectPivot and
        // leaves this alone.
        Rect expectRect;
        // In the parent's space, the same one the parent rectangle below is given in.
        Vec2 expectPivot;
    };
    const Rect parent{-200, -100, 200, 100};  // 400 x 200 around the parent's pivot
    // Traced for "stretched width, pivot left": the anchors span all 400 units and the size takes
    // 10 off, giving 390. The pivot sits at the span's left end, -200, and the position moves it
    // to -195. For the slider fill, 0.3 of 400 is 120 units from -200 to -80, so the centred pivot
    // lands at -140.
    const Case cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 50, 25},
         {0, 0}},
        {"moved box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -10},
         {100, 50},
         {-50, -25, 50, 25},
         {30, -10}},
        {"pivot at the lower left",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 50},
         {0, 0, 100, 50},
         {0, 0}},
        {"anchored top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}, {-80, -40, 0, 0}, {190, 90}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 200, 100}, {0, 0}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -40},
         {-190, -80, 190, 80},
         {0, 0}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {-200, -60, 200, 0}, {0, 100}},
        {"stretched width, pivot left",
         {0, 0.5f},
         {1, 0.5f},
         {0, 0.5f},
         {5, 0},
         {-10, 30},
         {0, -15, 390, 15},
         {-195, 0}},
        {"slider fill at 0.3",
         {0, 0},
         {0.3f, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-60, -100, 60, 100},
         {-140, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto p = RectTransform::Place(parent, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        EXPECT_NEAR(p.rect.xMin, c.expectRect.xMin, 1e-3f);
        EXPECT_NEAR(p.rect.yMin, c.expectRect.yMin, 1e-3f);
        EXPECT_NEAR(p.rect.xMax, c.expectRect.xMax, 1e-3f);
        EXPECT_NEAR(p.rect.yMax, c.expectRect.yMax, 1e-3f);
        EXPECT_NEAR(p.pivotInParent.x, c.expectPivot.x, 1e-3f);
        EXPECT_NEAR(p.pivotInParent.y, c.expectPivot.y, 1e-3f);
    }
}

// A match of 0 follows the width alone and 1 the height alone. Between them the two ratios blend
// geometrically: 3840/1920 = 2 and 1080/1080 = 1 give the square root of 2 at 0.5, where a plain
// average would give 1.5.
TEST(RectLayout, CanvasScaleMatchesWidthOrHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float expect;
    };
    const Case cases[] = {
        {{960, 540}, 1, 0.5f},  // height 1080 -> 540
        {{960, 600}, 1, 600.f / 1080},
        {{960, 600}, 0, 0.5f},                 // width 1920 -> 960
        {{3840, 1080}, 0.5f, std::sqrt(2.f)},  // twice as wide, same height: the geometric middle
    };
    // The screen size is an argument of ScaleFor and RectFor, so a canvas in a bare world is
    // enough and one canvas serves each case.
    World world;
    GameObject* g = world.CreateObject("Canvas");
    auto* c = g->AddComponent<Canvas>();
    for (const Case& k : cases) {
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(c->ScaleFor(k.screen), k.expect, 1e-4f);
    }
    // In this mode the screen size and the match left over from the loop no longer count. RectFor
    // answers in canvas units: 960 pixels at scale 2 are 480 units.
    c->scaleMode = CanvasScaleMode::ConstantPixelSize;
    c->scaleFactor = 2;
    EXPECT_FLOAT_EQ(c->ScaleFor({960, 600}), 2.f);
    EXPECT_FLOAT_EQ(c->RectFor({960, 600}).Width(), 480.f);
}

// The canvas centre is at (480, 300) on the screen, so the panel's pivot, and the icon's with it,
// lies at x = 580. Halving the scale shrinks the icon from 50 to 25 without moving that point.
TEST_F(UIFixture, ScaleAndRotationOfTheTransformApplyAboutThePivot) {
    GameObject* panel = Box("Panel", canvas, {100, 0}, {200, 100});
    GameObject* icon = Box("Icon", panel, {0, 0}, {50, 50});
    icon->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* rt = icon->GetComponent<RectTransform>();
    Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.Width(), 25.f, 1e-3f);
    EXPECT_NEAR(r.Center().x, 580.f, 1e-3f);
    EXPECT_NEAR(r.Center().y, 300.f, 1e-3f);
    // ScreenRect gives the upright bounds, so after a quarter turn the 200 x 100 panel measures
    // 100 x 200.
    panel->transform().SetLocalEulerAngles({0, 0, 90});
    r = panel->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.Width(), 100.f, 1e-3f);
    EXPECT_NEAR(r.Height(), 200.f, 1e-3f);
}

TEST_F(UIFixture, ImagesBecomeQuadsForTheirTypeAndFill) {
    GameObject* g = Box("Bar", canvas, {0, 0}, {400, 40});
    auto* img = g->AddComponent<UIImage>();
    img->color = {1, 0, 0, 1};
    CanvasDrawList list;

    ui.Build(&list);
    ASSERT_EQ(list.Quads().size(), 1u);
    // This refers into the list, so it is read only before the next Clear; the later checks index
    // the list again.
    const CanvasQuad& q = list.Quads()[0];
    EXPECT_FLOAT_EQ(q.x0, 280);
    EXPECT_FLOAT_EQ(q.x1, 680);
    EXPECT_FLOAT_EQ(q.y0, 280);
    EXPECT_FLOAT_EQ(q.y1, 320);
    EXPECT_EQ(q.color, (Color{1, 0, 0, 1}));

    img->type = ImageType::Filled;
    // A quarter of 400 is 100 pixels. With the origin moved to the right, the same quarter runs
    // from 580 to 680.
    img->SetFillAmount(0.25f);
    list.Clear();
    ui.Build(&list);
    ASSERT_EQ(list.Quads().size(), 1u);
    EXPECT_FLOAT_EQ(list.Quads()[0].x1 - list.Quads()[0].x0, 100);
    img->fillOrigin = 1;  // from the right
    list.Clear();
    ui.Build(&list);
    EXPECT_FLOAT_EQ(list.Quads()[0].x1, 680);
    EXPECT_FLOAT_EQ(list.Quads()[0].x0, 580);
    img->SetFillAmount(7);  // clamped by the image
    EXPECT_FLOAT_EQ(img->FillAmount(), 1);

    // Radial: a quarter from the top, clockwise, covers the upper right quarter only.
    GameObject* box = Box("Dial", canvas, {0, 0}, {100, 100});
    auto* dial = box->AddComponent<UIImage>();
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    // What the origin means depends on the fill method: 1 was the right end for the bar, and 2 is
    // the top for the dial.
    dial->fillOrigin = 2;
    dial->SetFillAmount(0.25f);
    // The bar has to leave the list, or its quad would fail the bounds below and add to the area.
    g->SetActive(false);
    list.Clear();
    ui.Build(&list);
    ASSERT_FALSE(list.Quads().empty());
    float area = 0;
    // The bounds keep each quad right of and above the dial's centre, with y growing upwards, and
    // the summed area must come to 50 x 50 = 2500. The 5% leaves room for strips that only
    // approximate the wedge.
    for (const CanvasQuad& k : list.Quads()) {
        EXPECT_GE(k.x0, 480 - 1e-3f);
        EXPECT_GE(k.y0, 300 - 1e-3f);
        area += (k.x1 - k.x0) * (k.y1 - k.y0);
    }
    EXPECT_NEAR(area, 2500, 2500 * 0.05f);

    // Sliced: nine pieces; the corners keep their size.
    CanvasImage art;
    // The image gets the address of this object, so it has to stay alive through the Build below.
    art.width = art.height = 30;
    art.rgba.assign(900, 0xFFFFFFFFu);
    dial->type = ImageType::Sliced;
    // The last rectangle holds four border widths, not two corners: 10 pixels on each side of the
    // 30 x 30 art.
    dial->SetCanvasImage(&art, Rect{0, 0, 30, 30}, Rect{10, 10, 10, 10});
    list.Clear();
    ui.Build(&list);
    ASSERT_EQ(list.Quads().size(), 9u);
    // Across the 100 units the columns are 10, 80 and 10 wide. Quad 0 is a corner and quad 4 the
    // middle, and the corner's texture ends at 10/30 of the art.
    EXPECT_FLOAT_EQ(list.Quads()[0].x1 - list.Quads()[0].x0, 10);
    EXPECT_FLOAT_EQ(list.Quads()[4].x1 - list.Quads()[4].x0, 80);
    EXPECT_NEAR(list.Quads()[0].u1, 1.f / 3, 1e-5f);
}

// Only the material's address matters here: each quad carries the pointer of the image it came
// from, and a child does not inherit its parent's.
TEST_F(UIFixture, AnImageWithAMaterialDrawsEveryQuadOfItWithIt) {
    Material hsv;
    GameObject* parent = Box("Brain", canvas, {0, 0}, {200, 200});
    auto* brain = parent->AddComponent<UIImage>();
    brain->material = &hsv;
    brain->type = ImageType::Filled;
    brain->fillMethod = FillMethod::Radial360;
    brain->SetFillAmount(0.6f);  // many strips
    GameObject* child = Box("Label", parent, {0, 0}, {100, 40});
    child->AddComponent<UIImage>();
    CanvasDrawList list;
    ui.Build(&list);
    // The child is drawn after its parent and adds the last quad, so more than two quads means
    // that the parent gave several. The loop below stops one short to leave the child out.
    ASSERT_GT(list.Quads().size(), 2u);
    EXPECT_EQ(list.Quads().back().material, nullptr) << "a child without a material draws plainly";
    for (size_t i = 0; i + 1 < list.Quads().size(); ++i) EXPECT_EQ(list.Quads()[i].material, &hsv) << i;
}

}  // namespace UITest
