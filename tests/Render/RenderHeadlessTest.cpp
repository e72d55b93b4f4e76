// Drawing without a window: batching and sorting, the HSV tint formula, cameras, sprite geometry,
// sprite and material data, and the headless module.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Engine/App/AppServices.h"
#include "Engine/App/Application.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/AtlasPacker.h"
#include "Engine/Render/BatchBuilder.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/Render/ColorMath.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/PngFile.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/RenderRegistry.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/SortingLayers.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/Window.h"
#include "tests/Support/AllocationCounter.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;

namespace {

// Adds an item of `quads` quads whose vertices carry `tag` in x, so the output order can be read back.
void AddTagged(BatchBuilder& b, int layer, int order, float z, uint32_t seq, const Texture* t,
               const ShaderDef* s, const ShaderParams* p, float tag, int quads = 1) {
    SpriteVertex* v = b.Add(MakeSortKey(layer, order), MakeTieKey(z, seq), t, s, p, quads);
    for (int i = 0; i < quads * 4; ++i) v[i] = MakeVertex(tag, 0, 0, 0, {1, 1, 1, 1});
}

std::vector<float> OrderOf(const BatchBuilder& b) {
    std::vector<float> tags;
    for (size_t q = 0; q < b.QuadCount(); ++q) tags.push_back(b.Vertices()[q * 4].x);
    return tags;
}

struct TempAssets {
    std::filesystem::path dir;
    std::string oldRoot;
    TempAssets() {
        dir = std::filesystem::temp_directory_path() / ("rr_render_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        oldRoot = AssetDatabase::Root();
        AssetDatabase::SetRoot(dir.string());
    }
    ~TempAssets() {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(oldRoot);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    void Copy(const std::string& fromAssets, const std::string& rel) {
        auto p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::filesystem::copy_file(std::string(ROTRUNNER_SOURCE_ASSETS) + "/" + fromAssets, p,
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

}  // namespace

TEST(RenderBatching, OrdersByLayerThenOrderThenDepthThenSequence) {
    BatchBuilder b;
    Texture t(4, 4);
    const ShaderDef* plain = &PlainShaderDef();
    b.Begin();
    // Added in a scrambled order; the tag says where each must end up.
    AddTagged(b, 1, 0, 0, 1, &t, plain, nullptr, 6);  // later layer beats any order
    AddTagged(b, 0, 5, 0, 2, &t, plain, nullptr, 5);
    AddTagged(b, 0, -3, 0, 3, &t, plain, nullptr, 0);  // negative orders sort first
    AddTagged(b, 0, 0, 0, 9, &t, plain, nullptr, 4);   // same layer, order and z: by sequence
    AddTagged(b, 0, 0, 0, 4, &t, plain, nullptr, 3);
    AddTagged(b, 0, 0, 2.5f, 7, &t, plain, nullptr, 1);  // farther (larger z) first
    AddTagged(b, 0, 0, -1, 8, &t, plain, nullptr, 4.5f);
    AddTagged(b, 0, 0, 1, 8, &t, plain, nullptr, 2);
    b.Finish();
    EXPECT_EQ(OrderOf(b), (std::vector<float>{0, 1, 2, 3, 4, 4.5f, 5, 6}));
    ASSERT_EQ(b.Batches().size(), 1u) << "one texture and one shader make one draw";
    EXPECT_EQ(b.Batches()[0].quadCount, 8u);
}

TEST(RenderBatching, SplitsOnlyWhereTextureShaderOrParametersChange) {
    BatchBuilder b;
    Texture a(4, 4), c(4, 4);
    const ShaderDef* plain = &PlainShaderDef();
    const ShaderDef* clip = FindShaderDef("Clip");
    ASSERT_NE(clip, nullptr);
    ShaderParams r1, r2;
    r1.v[0] = {0, 0, 1, 1};
    r2.v[0] = {0, 0, 2, 2};
    b.Begin();
    AddTagged(b, 0, 0, 0, 1, &a, plain, nullptr, 0, 2);
    AddTagged(b, 0, 0, 0, 2, &a, plain, nullptr, 1);
    AddTagged(b, 0, 0, 0, 3, &c, plain, nullptr, 2);  // new texture
    AddTagged(b, 0, 0, 0, 4, &c, clip, &r1, 3);       // new shader
    AddTagged(b, 0, 0, 0, 5, &c, clip, &r1, 4);       // equal values, another block: same batch
    AddTagged(b, 0, 0, 0, 6, &c, clip, &r2, 5);       // other values
    AddTagged(b, 0, 0, 0, 7, &a, plain, nullptr, 6);  // back to the first texture: a new batch
    b.Finish();
    struct Want {
        const Texture* t;
        const ShaderDef* s;
        uint32_t first, count;
    };
    std::vector<Want> want = {
        {&a, plain, 0, 3}, {&c, plain, 3, 1}, {&c, clip, 4, 2}, {&c, clip, 6, 1}, {&a, plain, 7, 1}};
    ASSERT_EQ(b.Batches().size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const DrawBatch& d = b.Batches()[i];
        EXPECT_EQ(d.texture, want[i].t) << "batch " << i;
        EXPECT_EQ(d.shader, want[i].s) << "batch " << i;
        EXPECT_EQ(d.firstQuad, want[i].first) << "batch " << i;
        EXPECT_EQ(d.quadCount, want[i].count) << "batch " << i;
    }
    EXPECT_EQ(b.Params(b.Batches()[3].params).v[0], (Vec4{0, 0, 2, 2}));
}

TEST(RenderBatching, ParametersComeFromBlockThenMaterialThenDefault) {
    const ShaderDef* mask = FindShaderDef("Mask");
    ASSERT_NE(mask, nullptr);
    MaterialPropertyBlock material, block;
    material.SetFloat("_CircleRadius", 3);
    material.SetVector("_Center", Vec4{1, 2, 0, 0});
    block.SetFloat("_CircleRadius", 7);
    ShaderParams out;
    ResolveShaderParams(*mask, &block, &material, {}, out);
    EXPECT_FLOAT_EQ(out.v[0].x, 7);           // block wins
    EXPECT_EQ(out.v[1], (Vec4{1, 2, 0, 0}));  // material next
    EXPECT_FLOAT_EQ(out.v[2].x, 0.35f);       // default softness
    // The wave shader's last slot is the sprite's own rectangle, never taken from data.
    const ShaderDef* wave = FindShaderDef("Wave");
    block.SetVector("_SpriteRect", Vec4{9, 9, 9, 9});
    ResolveShaderParams(*wave, &block, nullptr, {0.25f, 0.5f, 0.75f, 1}, out);
    EXPECT_EQ(out.v[wave->params.size() - 1], (Vec4{0.25f, 0.5f, 0.75f, 1}));
}

TEST(RenderBatching, PropertyBlockIsBoundedAndCopiesAsValue) {
    MaterialPropertyBlock b;
    for (int i = 0; i < MaterialPropertyBlock::Capacity + 3; ++i)
        b.SetFloat("_P" + std::to_string(i), float(i));
    EXPECT_EQ(b.Count(), MaterialPropertyBlock::Capacity);
    b.SetFloat("_P0", 42);  // overwriting an existing name still works when full
    EXPECT_FLOAT_EQ(b.GetFloat("_P0"), 42);
    SpriteRenderer r;
    r.SetPropertyBlock(b);
    b.SetFloat("_P0", 1);
    MaterialPropertyBlock back;
    r.GetPropertyBlock(back);
    EXPECT_FLOAT_EQ(back.GetFloat("_P0"), 42) << "the renderer keeps its own copy";
}

TEST(RenderHsv, NormalHsvLeavesColoursUnchanged) {
    const Color colours[] = {{1, 0, 0, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.61f, 0.71f, 0.55f, 0.5f}, {0, 0, 0, 1},
                             {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0.1f, 0.2f, 0.9f, 0.25f}};
    for (Color c : colours) {
        Color o = ColorMath::ApplyHsvTint(c, ColorMath::NormalHSV);
        EXPECT_NEAR(o.r, c.r, 1e-5f);
        EXPECT_NEAR(o.g, c.g, 1e-5f);
        EXPECT_NEAR(o.b, c.b, 1e-5f);
        EXPECT_NEAR(o.a, c.a, 1e-6f);
    }
}

TEST(RenderHsv, AdjustmentsFollowTheTintChannels) {
    struct Case {
        Color texel, tint, want;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, {0.5f + 120.f / 360.f, 0.5f, 0.5f, 1}, {0, 1, 0, 1}},  // hue +120°: red to green
        {{1, 0, 0, 1}, {0.5f - 120.f / 360.f, 0.5f, 0.5f, 1}, {0, 0, 1, 1}},  // hue −120°: red to blue
        {{1, 0, 0, 1}, {0.5f, 0.f, 0.5f, 1}, {1, 1, 1, 1}},                   // saturation −1: white
        {{0.8f, 0.4f, 0.4f, 1}, {0.5f, 0.5f, 0.25f, 1}, {0.3f, 0.15f, 0.15f, 1}},  // value −0.5
        {{0.2f, 0.4f, 0.2f, 1},
         {0.5f, 0.5f, 1.f, 0.5f},
         {0.5f, 1.f, 0.5f, 0.5f}},  // value +1 clamps; alpha × 0.5
        {{0.4f, 0.8f, 0.4f, 1},
         ColorMath::GrayHSV,
         {0.3f * 0.875f + 0.3f * 0.125f, 0.3f, 0.3f * 0.875f + 0.3f * 0.125f, 1}},
    };
    for (const Case& c : cases) {
        Color o = ColorMath::ApplyHsvTint(c.texel, c.tint);
        EXPECT_NEAR(o.r, c.want.r, 1e-4f);
        EXPECT_NEAR(o.g, c.want.g, 1e-4f);
        EXPECT_NEAR(o.b, c.want.b, 1e-4f);
        EXPECT_NEAR(o.a, c.want.a, 1e-6f);
    }
    // GrayHSV: saturation 0.5 − 0.75 clamps to 0 (grey), value 0.8 − 0.5 = 0.3.
    Color g = ColorMath::ApplyHsvTint({0.4f, 0.8f, 0.4f, 1}, ColorMath::GrayHSV);
    EXPECT_NEAR(g.r, 0.3f, 1e-4f);
    EXPECT_NEAR(g.g, 0.3f, 1e-4f);
}

TEST(RenderCamera, WorldAndScreenPointsConvertBothWays) {
    World w;
    GameObject* go = w.CreateObject("Cam");
    go->transform().SetPosition({14, 2.3f, -10});
    auto* cam = go->AddComponent<Camera>();
    Vec2 screen{960, 600};
    struct Case {
        Vec3 world;
        Vec3 px;
    };
    // Size 5 at 960 × 600: 10 units high, 16 wide, 60 pixels per unit.
    const Case cases[] = {{{14, 2.3f, 0}, {480, 300, 10}},
                          {{6, -2.7f, 0}, {0, 0, 10}},
                          {{22, 7.3f, -10}, {960, 600, 0}},
                          {{15, 2.3f, 5}, {540, 300, 15}}};
    for (const Case& c : cases) {
        Vec3 p = cam->WorldToScreenPoint(c.world, screen);
        EXPECT_NEAR(p.x, c.px.x, 1e-3f);
        EXPECT_NEAR(p.y, c.px.y, 1e-3f);
        EXPECT_NEAR(p.z, c.px.z, 1e-4f);
        Vec3 back = cam->ScreenToWorldPoint(p, screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        EXPECT_NEAR(back.z, c.world.z, 1e-4f);
    }
    // Zoom: orthographic size 2.5 shows 5 units of height.
    cam->orthographicSize = 2.5f;
    EXPECT_NEAR(cam->WorldToScreenPoint({14, 4.8f, 0}, screen).y, 600, 1e-3f);
    EXPECT_EQ(Camera::Main(), cam);
    go->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

// A world is torn down without callbacks (no OnDisable): its cameras and renderers must still leave
// the drawing lists, or the next world in the same process draws freed objects.
TEST(RenderCamera, DroppedWorldLeavesNoCameraOrRendererBehind) {
    size_t renderersBefore = RenderRegistry::Get().Renderers().size();
    {
        World w;
        GameObject* go = w.CreateObject("Cam");
        go->AddComponent<Camera>();
        go->AddComponent<SpriteRenderer>();
        w.CreateObject("S")->AddComponent<SpriteRenderer>();
        ASSERT_NE(Camera::Main(), nullptr);
        ASSERT_EQ(RenderRegistry::Get().Renderers().size(), renderersBefore + 2);
    }
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(RenderRegistry::Get().Renderers().size(), renderersBefore);
}

TEST(RenderSpriteGeometry, SimpleSlicedAndTiledQuads) {
    World w;
    Texture tex(256, 256);
    auto sprite = Sprite::Create(&tex, {0, 0, 100, 50}, {0.5f, 0.f}, 100.f, {20, 10, 20, 10});
    GameObject* go = w.CreateObject("S");
    go->transform().SetPosition({2, 3, 0});
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite.get();
    SpriteRenderer::Quad q[64];

    // Simple: 1 × 0.5 units, pivot at the bottom middle.
    ASSERT_EQ(r->BuildQuads(q, 64), 1);
    EXPECT_NEAR(q[0].p[0].x, 1.5f, 1e-5f);
    EXPECT_NEAR(q[0].p[0].y, 3.f, 1e-5f);
    EXPECT_NEAR(q[0].p[2].x, 2.5f, 1e-5f);
    EXPECT_NEAR(q[0].p[2].y, 3.5f, 1e-5f);
    // flipX mirrors about the pivot; moving the object moves the quad (the cache follows the transform).
    r->flipX = true;
    go->transform().SetPosition({0, 0, 0});
    ASSERT_EQ(r->BuildQuads(q, 64), 1);
    EXPECT_NEAR(q[0].p[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(q[0].p[1].x, -0.5f, 1e-5f);
    r->flipX = false;

    // Sliced to 3 × 1: corners keep 0.2 × 0.1 units, the middle stretches.
    r->drawMode = SpriteDrawMode::Sliced;
    r->size = {3, 1};
    ASSERT_EQ(r->BuildQuads(q, 64), 9);
    EXPECT_NEAR(q[0].p[2].x - q[0].p[0].x, 0.2f, 1e-5f);
    EXPECT_NEAR(q[0].p[2].y - q[0].p[0].y, 0.1f, 1e-5f);
    EXPECT_NEAR(q[4].p[2].x - q[4].p[0].x, 2.6f, 1e-5f);
    EXPECT_NEAR(q[0].uv1.x - q[0].uv0.x, 20.f / 256.f, 1e-6f);

    // Tiled to 2.5 × 0.5: two whole tiles and a half one, cut in its texture coordinates too.
    r->drawMode = SpriteDrawMode::Tiled;
    r->size = {2.5f, 0.5f};
    ASSERT_EQ(r->BuildQuads(q, 64), 3);
    EXPECT_NEAR(q[2].p[1].x - q[2].p[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(q[2].uv1.x - q[2].uv0.x, 50.f / 256.f, 1e-6f);
}

// A tiled sprite far larger than the buffer fills the buffer and stops (it once looped on over every
// tile it could not write, freezing the window); sizes no stage could mean are refused on load.
TEST(RenderSpriteGeometry, HugeTiledSpritesStopAtTheBufferAndAreRefusedOnLoad) {
    World w;
    Texture tex(256, 256);
    auto sprite = Sprite::Create(&tex, {0, 0, 1, 1}, {0.f, 0.f}, 100.f, {});
    GameObject* go = w.CreateObject("Wall");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite.get();
    r->drawMode = SpriteDrawMode::Tiled;
    SpriteRenderer::Quad q[64];
    struct Case {
        Vec2 size;
        int quads;
    };
    for (const Case& c : {Case{{1e30f, 1e30f}, 64}, Case{{SpriteRenderer::MaxSize, 0.01f}, 64},
                          Case{{NAN, 1}, 0}, Case{{INFINITY, INFINITY}, 0}, Case{{0.03f, 0.01f}, 3}}) {
        r->size = c.size;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(r->BuildQuads(q, 64), c.quads) << c.size.x << " x " << c.size.y;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200)) << c.size.x;
    }

    TestSupport::TempDir dir;
    AssetDatabase::Clear();
    AssetDatabase::SetRoot(dir.Path());
    dir.Write("Templates/Wall.json", R"({"object": {"name": "Wall", "components": [
        {"component": "SpriteRenderer", "drawMode": "Tiled", "size": [1e9, 2]}]}})");
    std::string error;
    EXPECT_EQ(AssetDatabase::LoadTemplate("Wall", error), nullptr);
    EXPECT_NE(error.find("Templates/Wall.json: object \"Wall\", component SpriteRenderer, field \"size\""),
              std::string::npos)
        << error;
    AssetDatabase::Clear();
}

TEST(RenderAtlas, PackedRectanglesStayInsideTheirPagesAndApart) {
    std::vector<PackRect> rects;
    for (int i = 0; i < 60; ++i) rects.push_back({20 + (i * 37) % 200, 10 + (i * 53) % 180});
    rects.push_back({3000, 40});  // wider than a page: a page of its own
    std::vector<PackPage> pages;
    PackAtlas(rects, 512, pages);
    for (size_t i = 0; i < rects.size(); ++i) {
        const PackRect& a = rects[i];
        ASSERT_GE(a.page, 0);
        ASSERT_LE(a.x + a.width, pages[a.page].width);
        ASSERT_LE(a.y + a.height, pages[a.page].height);
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const PackRect& b = rects[j];
            bool apart = a.page != b.page || a.x + a.width <= b.x || b.x + b.width <= a.x ||
                         a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " and " << j << " overlap";
        }
    }
    EXPECT_EQ(pages[rects.back().page].width, 3000);
}

// Pictures of mixed heights (a wide backdrop and many small icons, as the title has) fill their pages
// closely, and a page is no wider than what is on it; shelves under a tall first picture left most of
// the page empty.
TEST(RenderAtlas, MixedPicturesFillTheirPagesClosely) {
    std::vector<PackRect> rects{{1426, 604}};
    for (int i = 0; i < 120; ++i) rects.push_back({40 + (i * 29) % 90, 30 + (i * 41) % 70});
    long long area = 0;
    for (const PackRect& r : rects) area += static_cast<long long>(r.width) * r.height;
    std::vector<PackPage> pages;
    PackAtlas(rects, 2048, pages);
    long long pageArea = 0;
    for (const PackPage& p : pages) pageArea += static_cast<long long>(p.width) * p.height;
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_LT(pageArea, area * 115 / 100) << "pages of " << pageArea << " texels for " << area;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const PackRect &a = rects[i], &b = rects[j];
            ASSERT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                        b.y + b.height <= a.y)
                << i << " and " << j << " overlap";
        }
}

namespace {
// The premultiplied texel at (x, y) of a sprite, from its rectangle's top-left.
uint32_t TexelOf(const Sprite& s, int x, int y) {
    const Texture& page = *s.texture();
    int px = static_cast<int>(s.PixelRect().x) + x;
    int rowFromTop = page.Height() - static_cast<int>(s.PixelRect().y + s.PixelRect().height) + y;
    return page.Pixels()[static_cast<size_t>(rowFromTop) * page.Width() + px];
}

std::string SpriteObject(const char* name, const char* sprite) {
    return std::string(R"({"name": ")") + name +
           R"(", "components": [{"component": "SpriteRenderer", "sprite": ")" + sprite + R"("}]})";
}
}  // namespace

TEST(RenderAssets, SpritesOfOneLoadShareOneAtlasAndReadTheirSettings) {
    TempAssets assets;
    assets.Copy("Sprites/Demo/ZombieHead.png", "Sprites/Pack/A.png");
    assets.Copy("Sprites/Demo/Brain.png", "Sprites/Pack/B.png");
    assets.Write("Sprites/Pack/B.json",
                 R"({"pivot": [0.5, 0], "pixelsPerUnit": 50, "border": [10, 10, 10, 10]})");
    // A sibling nobody names is never read: a broken one stops nothing.
    assets.Write("Sprites/Pack/Broken.png", "this is no PNG");
    assets.Write("Templates/Pair.json", R"({"object": {"name": "Pair", "children": [)" +
                                            SpriteObject("A", "Pack/A") + ", " + SpriteObject("B", "Pack/B") +
                                            "]}}");
    std::string error;
    ASSERT_NE(AssetDatabase::LoadTemplate("Pair", error), nullptr) << error;
    Sprite* a = AssetDatabase::Load<Sprite>("Pack/A", error);
    ASSERT_NE(a, nullptr) << error;
    Sprite* b = AssetDatabase::Load<Sprite>("Pack/B", error);
    ASSERT_NE(b, nullptr) << error;
    EXPECT_EQ(a->texture(), b->texture()) << "one load, one atlas page";
    EXPECT_EQ(a->PixelWidth(), 128);
    EXPECT_NEAR(a->Size().x, 1.28f, 1e-5f);
    EXPECT_NEAR(b->Size().x, 96.f / 50.f, 1e-5f);
    EXPECT_EQ(b->Pivot().y, 0.f);
    EXPECT_EQ(b->Border().left, 10.f);
    // The atlas holds the picture premultiplied: a texel of the sprite's middle is opaque skin.
    EXPECT_EQ(TexelOf(*a, 70, 40) >> 24, 255u);
    // A sprite asked for on its own is ready when the call returns.
    assets.Copy("Sprites/Demo/Moon.png", "Sprites/Pack/C.png");
    Sprite* c = AssetDatabase::Load<Sprite>("Pack/C", error);
    ASSERT_NE(c, nullptr) << error;
    ASSERT_TRUE(c->HasPage());
    EXPECT_NE(c->texture(), a->texture());

    // Loaded again after the database forgot it, the folder's pictures do not pile up new pages for good
    // (each reload used to add some).
    const size_t pagesBefore = Sprite::AtlasPageCount();
    for (int i = 0; i < 3; ++i) {
        AssetDatabase::Clear();
        Sprite* again = AssetDatabase::Load<Sprite>("Pack/A", error);
        ASSERT_NE(again, nullptr) << error;
        EXPECT_EQ(TexelOf(*again, 70, 40) >> 24, 255u);
    }
    EXPECT_LE(Sprite::AtlasPageCount(), pagesBefore);
}

// Above the density limit a picture goes on its page averaged down, premultiplied (a transparent white
// pixel beside a red one darkens the edge, it does not whiten it), while the sprite keeps its size in
// pixels and units; point-filtered pictures and pictures within the limit stay as they are.
TEST(RenderAssets, PicturesDenserThanTheLimitArePackedSmallerAndKeepTheirSize) {
    TempAssets assets;
    // 4 x 2: two columns of opaque red beside transparent white, then two columns of opaque blue.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (uint32_t p : {0xff0000ffu, 0x00ffffffu, 0xffff0000u, 0xffff0000u})
            for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<uint8_t>(p >> (8 * k)));
    std::string png, why;
    ASSERT_TRUE(PngFile::Encode(rgba.data(), 4, 2, 16, png, why)) << why;
    for (const char* name : {"Dense", "Point", "Sparse"})
        assets.Write(std::string("Sprites/D/") + name + ".png", png);
    assets.Write("Sprites/D/Dense.json", R"({"pixelsPerUnit": 100})");
    assets.Write("Sprites/D/Point.json", R"({"pixelsPerUnit": 100, "filter": "Point"})");
    assets.Write("Sprites/D/Sparse.json", R"({"pixelsPerUnit": 40})");
    Sprite::SetDensityLimit(50);
    struct Reset {
        ~Reset() { Sprite::SetDensityLimit(0); }
    } reset;
    std::string error;
    Sprite* dense = AssetDatabase::Load<Sprite>("D/Dense", error);
    Sprite* point = AssetDatabase::Load<Sprite>("D/Point", error);
    Sprite* sparse = AssetDatabase::Load<Sprite>("D/Sparse", error);
    ASSERT_TRUE(dense && point && sparse) << error;
    EXPECT_EQ(dense->PixelRect().width, 2);
    EXPECT_EQ(dense->PixelRect().height, 1);
    EXPECT_EQ(dense->PixelWidth(), 4);
    EXPECT_NEAR(dense->Size().x, 0.04f, 1e-6f);
    EXPECT_NEAR(dense->Size().y, 0.02f, 1e-6f);
    const uint32_t edge = TexelOf(*dense, 0, 0), blue = TexelOf(*dense, 1, 0);
    EXPECT_NEAR(static_cast<int>(edge & 0xff), 128, 1) << std::hex << edge;
    EXPECT_EQ((edge >> 8) & 0xff, 0u) << std::hex << edge;
    EXPECT_EQ((edge >> 16) & 0xff, 0u) << std::hex << edge;
    EXPECT_NEAR(static_cast<int>(edge >> 24), 128, 1) << std::hex << edge;
    EXPECT_EQ(blue, 0xffff0000u);
    for (Sprite* same : {point, sparse}) {
        EXPECT_EQ(same->PixelRect().width, 4);
        EXPECT_EQ(TexelOf(*same, 1, 0), 0u) << "transparent, premultiplied";
    }
}

// Shrunk by one and a half, the middle row and column are shared: each texel takes two thirds of its
// own pixel and one third of the middle one, in both directions.
TEST(RenderAssets, PicturesShrunkByAPartRatioShareTheEdgePixels) {
    TempAssets assets;
    // 3 x 3 rows of red, green and blue, the middle column transparent.
    std::vector<uint8_t> rgba;
    for (uint32_t p : {0xff0000ffu, 0xff00ff00u, 0xffff0000u})
        for (int x = 0; x < 3; ++x)
            for (int k = 0; k < 4; ++k) rgba.push_back(static_cast<uint8_t>((x == 1 ? 0u : p) >> (8 * k)));
    std::string png, why;
    ASSERT_TRUE(PngFile::Encode(rgba.data(), 3, 3, 12, png, why)) << why;
    assets.Write("Sprites/D/Part.png", png);
    assets.Write("Sprites/D/Part.json", R"({"pixelsPerUnit": 150})");
    Sprite::SetDensityLimit(100);
    struct Reset {
        ~Reset() { Sprite::SetDensityLimit(0); }
    } reset;
    std::string error;
    Sprite* part = AssetDatabase::Load<Sprite>("D/Part", error);
    ASSERT_NE(part, nullptr) << error;
    ASSERT_EQ(part->PixelRect().width, 2);
    ASSERT_EQ(part->PixelRect().height, 2);
    // Premultiplied: alpha 2/3 across, then red 2/3 and green 1/3 down (the top texels), green 1/3 and
    // blue 2/3 (the bottom ones).
    const struct {
        int x, y;
        uint32_t r, g, b;
    } cases[] = {{0, 0, 113, 57, 0}, {1, 0, 113, 57, 0}, {0, 1, 0, 57, 113}, {1, 1, 0, 57, 113}};
    for (const auto& c : cases) {
        const uint32_t t = TexelOf(*part, c.x, c.y);
        EXPECT_EQ(t & 0xff, c.r) << c.x << "," << c.y << " " << std::hex << t;
        EXPECT_EQ((t >> 8) & 0xff, c.g) << c.x << "," << c.y << " " << std::hex << t;
        EXPECT_EQ((t >> 16) & 0xff, c.b) << c.x << "," << c.y << " " << std::hex << t;
        EXPECT_EQ(t >> 24, 170u) << c.x << "," << c.y << " " << std::hex << t;
    }
}

// The picture cache keeps a picture as it went on its page; a later start copies it from there. What it
// holds must never be drawn in place of the file: a picture changed since, or a cache file spoilt on
// disk, gives the file's own texels, and a damaged picture fails with its name as without the cache.
TEST(RenderAssets, ThePictureCacheNeverStandsInForAChangedPictureOrASpoiltCopy) {
    const auto cache =
        std::filesystem::temp_directory_path() / ("rr_picture_cache_" + std::to_string(::getpid()));
    std::filesystem::remove_all(cache);
    Sprite::SetPictureCache(cache.string());
    struct Reset {
        std::filesystem::path dir;
        ~Reset() {
            Sprite::SetPictureCache({});
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } reset{cache};
    // Pictures of one size in one colour each, a translucent row across the middle.
    auto picture = [](uint32_t colour) {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                for (int k = 0; k < 4; ++k)
                    rgba.push_back(
                        static_cast<uint8_t>((y == 8 ? (colour & 0x80ffffffu) : colour) >> (8 * k)));
        std::string png, why;
        EXPECT_TRUE(PngFile::Encode(rgba.data(), 16, 16, 64, png, why)) << why;
        return png;
    };
    // Every texel of the sprite, padding aside.
    using Texels = std::vector<uint32_t>;
    auto load = [](const std::string& png, Texels& texels) {
        TempAssets assets;
        assets.Write("Sprites/C/P.png", png);
        std::string error;
        Sprite* s = AssetDatabase::Load<Sprite>("C/P", error);
        EXPECT_NE(s, nullptr) << error;
        texels.clear();
        for (int y = 0; s && y < static_cast<int>(s->PixelRect().height); ++y)
            for (int x = 0; x < static_cast<int>(s->PixelRect().width); ++x)
                texels.push_back(TexelOf(*s, x, y));
        return s != nullptr;
    };
    auto kept = [&] {
        std::vector<std::filesystem::path> files;
        for (auto& e : std::filesystem::directory_iterator(cache))
            if (e.path().extension() == ".texels") files.push_back(e.path());
        return files;
    };
    const std::string red = picture(0xff2020e0u), blue = picture(0xffe02020u);
    Texels first, again, other;
    ASSERT_TRUE(load(red, first));
    ASSERT_EQ(kept().size(), 1u);
    ASSERT_TRUE(load(red, again));
    EXPECT_EQ(again, first) << "the kept copy is what the file gave";
    // Another picture under the same name and path, of the same size, is read from its file.
    ASSERT_TRUE(load(blue, other));
    EXPECT_NE(other, first);
    EXPECT_EQ(kept().size(), 2u);
    // Every kept copy spoilt: texels changed, or cut short. The files' own pictures are drawn.
    for (const auto& f : kept()) {
        std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(static_cast<std::streamoff>(std::filesystem::file_size(f) / 2));
        io.write("\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f", 8);
    }
    Texels spoilt;
    ASSERT_TRUE(load(red, spoilt));
    EXPECT_EQ(spoilt, first);
    for (const auto& f : kept()) std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
    ASSERT_TRUE(load(blue, spoilt));
    EXPECT_EQ(spoilt, other);

    // A picture whose header is sound but whose pixels are cut off names its file.
    TempAssets assets;
    assets.Write("Sprites/C/Cut.png", red.substr(0, 60));
    std::string error;
    EXPECT_EQ(AssetDatabase::Load<Sprite>("C/Cut", error), nullptr);
    EXPECT_NE(error.find("Sprites/C/Cut.png: cannot read the picture"), std::string::npos) << error;
}

TEST(RenderAssets, ANewSceneReleasesThePagesOnlyTheLastOneUsed) {
    TempAssets assets;
    assets.Copy("Sprites/Demo/ZombieHead.png", "Sprites/Pack/A.png");
    assets.Copy("Sprites/Demo/Brain.png", "Sprites/Pack/B.png");
    assets.Copy("Sprites/Demo/Moon.png", "Sprites/Shared/S.png");
    assets.Write("Sprites/Bad/NotAPicture.png", "this is no PNG");
    auto scene = [&](const char* name, std::initializer_list<std::pair<const char*, const char*>> objects) {
        std::string text = R"({"objects": [)";
        for (auto [n, sprite] : objects) text += (text.back() == '[' ? "" : ", ") + SpriteObject(n, sprite);
        assets.Write(std::string("Scenes/") + name + ".json", text + "]}");
    };
    scene("One", {{"A", "Pack/A"}});
    scene("Two", {{"B", "Pack/B"}, {"S", "Shared/S"}});
    scene("Three", {{"S", "Shared/S"}});
    scene("Broken", {{"A", "Pack/A"}, {"Bad", "Bad/NotAPicture"}});
    World world;
    world.SetSceneLoader(&AssetDatabase::BuildScene);
    world.onSceneLoaded = &AssetDatabase::SceneLoaded;
    std::string error;
    ASSERT_TRUE(world.LoadSceneNow("One", error)) << error;
    Sprite* a = AssetDatabase::Load<Sprite>("Pack/A", error);
    ASSERT_NE(a, nullptr) << error;
    const uint32_t texel = TexelOf(*a, 70, 40);

    // A scene that cannot load names the file, and the running scene keeps its objects and sprites.
    EXPECT_FALSE(world.LoadSceneNow("Broken", error));
    EXPECT_NE(error.find("Sprites/Bad/NotAPicture.png"), std::string::npos) << error;
    EXPECT_NE(world.Find("A"), nullptr);
    EXPECT_TRUE(a->HasPage());

    ASSERT_TRUE(world.LoadSceneNow("Two", error)) << error;
    Sprite* b = AssetDatabase::Load<Sprite>("Pack/B", error);
    Sprite* shared = AssetDatabase::Load<Sprite>("Shared/S", error);
    ASSERT_TRUE(b && shared) << error;
    EXPECT_FALSE(a->HasPage()) << "only scene One used it";
    EXPECT_TRUE(b->HasPage());
    const uint32_t sharedTexel = TexelOf(*shared, 20, 20);
    ASSERT_TRUE(world.LoadSceneNow("Three", error)) << error;
    EXPECT_TRUE(shared->HasPage()) << "used by both scenes";
    EXPECT_FALSE(b->HasPage()) << "its page is made again without it";
    EXPECT_EQ(TexelOf(*shared, 20, 20), sharedTexel);

    // Drawn again after all (something kept it), the sprite reads its picture again, the same.
    ASSERT_NE(a->texture(), nullptr);
    EXPECT_EQ(TexelOf(*a, 70, 40), texel);
    EXPECT_NEAR(a->Size().x, 1.28f, 1e-5f);

    // Released again and its picture damaged meanwhile: reported once, then not read again at every draw.
    ASSERT_TRUE(world.LoadSceneNow("Three", error)) << error;
    ASSERT_FALSE(a->HasPage());
    assets.Write("Sprites/Pack/A.png", "this is no PNG any more");
    TestSupport::LogCapture log;
    EXPECT_EQ(a->texture(), nullptr);
    const size_t before = TestSupport::AllocationCount();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a->texture(), nullptr);
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);
}

TEST(RenderAssets, BadSpriteAndMaterialDataNameTheFileAndField) {
    TempAssets assets;
    assets.Copy("Sprites/Demo/Brain.png", "Sprites/Bad/Rect.png");
    assets.Write("Sprites/Bad/Rect.json", R"({"rect": [0, 0, 500, 10]})");
    // Corners whose sum wraps round in 32 bits, and sizes beyond any int.
    assets.Copy("Sprites/Demo/Brain.png", "Sprites/Bad/WrapX.png");
    assets.Write("Sprites/Bad/WrapX.json", R"({"rect": [2, 0, 2147483520, 10]})");
    assets.Copy("Sprites/Demo/Brain.png", "Sprites/Bad/WrapY.png");
    assets.Write("Sprites/Bad/WrapY.json", R"({"rect": [0, 2147483520, 10, 200]})");
    assets.Copy("Sprites/Demo/Brain.png", "Sprites/Bad/Huge.png");
    assets.Write("Sprites/Bad/Huge.json", R"({"rect": [0, 0, 1e30, -1e30]})");
    assets.Write("Sprites/Bad/NotAPicture.png", "this is no PNG");
    assets.Write("Materials/Typo.json", R"({"shader": "Hsv"})");
    assets.Write("Materials/BadValue.json", R"({"shader": "Clip", "parameters": {"_Range": "wide"}})");
    // Beyond a float's range: once read as infinity.
    assets.Write("Materials/Infinite.json", R"({"shader": "Clip", "parameters": {"_Range": [0, 1e300]}})");
    assets.Copy("Sprites/Demo/Brain.png", "Sprites/Bad/Dense.png");
    assets.Write("Sprites/Bad/Dense.json", R"({"pixelsPerUnit": 1e300})");
    struct Case {
        const TypeInfo& type;
        const char* name;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {Sprite::StaticType(), "Bad/Rect", {"Sprites/Bad/Rect.json", "rect", "not inside"}},
        {Sprite::StaticType(), "Bad/NotAPicture", {"Sprites/Bad/NotAPicture.png"}},
        {Sprite::StaticType(), "Bad/WrapX", {"Sprites/Bad/WrapX.json", "rect", "not inside"}},
        {Sprite::StaticType(), "Bad/WrapY", {"Sprites/Bad/WrapY.json", "rect", "not inside"}},
        {Sprite::StaticType(), "Bad/Huge", {"Sprites/Bad/Huge.json", "rect", "not inside"}},
        {Material::StaticType(), "Typo", {"Materials/Typo.json", "shader", "Hsv", "HSV"}},
        {Material::StaticType(), "BadValue", {"Materials/BadValue.json", "_Range"}},
        {Material::StaticType(), "Infinite", {"Materials/Infinite.json", "_Range", "out of range"}},
        {Sprite::StaticType(), "Bad/Dense", {"Sprites/Bad/Dense.json", "pixelsPerUnit", "out of range"}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AssetDatabase::Load(c.type, c.name, error), nullptr) << c.name;
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << c.name << ": " << error;
    }
}

TEST(RenderAssets, SortingLayersComeFromTheirFile) {
    TempAssets assets;
    assets.Write("Render/SortingLayers.json", R"({"layers": ["Far", "Default", "Near"]})");
    std::string error;
    ASSERT_TRUE(SortingLayers::Load(error)) << error;
    EXPECT_EQ(SortingLayers::IndexOf("Near"), 2);
    EXPECT_EQ(SortingLayers::IndexOf("NoSuchLayer"), 1) << "unknown layers draw on Default";
    assets.Write("Render/SortingLayers.json", R"({"layers": ["A", "A"]})");
    EXPECT_FALSE(SortingLayers::Load(error));
    EXPECT_NE(error.find("SortingLayers.json"), std::string::npos) << error;
    EXPECT_EQ(SortingLayers::IndexOf("Near"), 2) << "a bad file leaves the list as it was";
    SortingLayers::Set({"Background", "Default", "Foreground", "Effects", "UI"});
}

TEST(RenderApp, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {{"https://example.org/game", true},
                          {"http://example.org", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"https://", false},
                          {"https:///path", false},
                          {"https://a b", false},
                          {"https://x.org/\n--help", false},
                          {"-https://x.org", false},
                          {"HTTPS://x.org", false}};
    for (const Case& c : cases) EXPECT_EQ(App::IsOpenableURL(c.url), c.ok) << c.url;
    EXPECT_FALSE(App::OpenURL("file:///etc/passwd"));
    EXPECT_NE(App::VersionText().find("Rotrunner"), std::string::npos);
}

TEST(RenderModule, HeadlessRunDrawsNothingButComponentsWork) {
    std::string oldRoot = AssetDatabase::Root();
    AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    Options o;
    o.headless = true;
    auto app = std::make_unique<Application>(o);
    app->AddModule(std::make_unique<RenderModule>());
    std::string error;
    ASSERT_TRUE(app->Start("Demo", error)) << error;
    for (int i = 0; i < 3; ++i) app->Step();
    EXPECT_EQ(RenderSystem::DrawCallsLastFrame(), 0);
    EXPECT_EQ(Render::ScreenSize().x, 960.f);
    EXPECT_EQ(Render::ScreenSize().y, 600.f);
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_NEAR(Camera::Main()->WorldToScreenPoint({0, 0, 0}).x, 480.f, 1e-3f);
    EXPECT_FALSE(RenderTexture::SupportsFormat(RenderTextureFormat::ARGB32));
    RenderTexture rt(64, 64);
    EXPECT_FALSE(Camera::Main()->Render(rt));
    // The input module's pointer-to-world conversion goes through the main camera.
    ASSERT_TRUE(Input::HasScreenToWorld());
    Vec2 centre = Input::ScreenToWorldPoint({480, 300}), corner = Input::ScreenToWorldPoint({960, 0});
    EXPECT_NEAR(centre.x, 0.f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.f, 1e-4f);
    EXPECT_NEAR(corner.x, 8.f, 1e-4f);
    EXPECT_NEAR(corner.y, -5.f, 1e-4f);

    // Screen modes on the virtual display: smallest first; the picture size follows the resolution.
    Window::SetVirtualResolutions({{1366, 768}, {2560, 1440}, {1920, 1080}});
    ASSERT_EQ(Window::Resolutions().size(), 3u);
    EXPECT_EQ(Window::Resolutions().back(), (Resolution{2560, 1440}));
    Window::SetResolution(1920, 1080, true);
    EXPECT_TRUE(Window::IsFullScreen());
    EXPECT_EQ(Render::ScreenSize().x, 1920.f);
    Window::SetResolution(960, 600, false);
    EXPECT_FALSE(Window::IsFullScreen());
    Window::SetVirtualResolutions({{1280, 720}, {1920, 1080}});
    app.reset();
    EXPECT_FALSE(Input::HasScreenToWorld()) << "the conversion must not outlive the drawing module";
    AssetDatabase::SetRoot(oldRoot);
}
