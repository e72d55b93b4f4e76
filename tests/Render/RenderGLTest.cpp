// Drawing with a real GL context. These run under Xvfb (tests/Render/run_under_xvfb.sh sets
// RR_RENDER_GL); the plain suite skips them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Engine/App/Application.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/ColorMath.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/UI/Canvas.h"

using namespace Engine;

namespace {

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    bool Load(const std::string& path) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) return false;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) return false;
        w = s->w, h = s->h;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(&rgba[static_cast<size_t>(y) * w * 4],
                        static_cast<uint8_t*>(s->pixels) + y * s->pitch, w * 4);
        SDL_FreeSurface(s);
        return true;
    }
    Color At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    }
    // A texel inside [x0, x1) × [y0, y1) whose 9 × 9 neighbourhood is one opaque colour: sampling
    // there does not depend on filtering or on exactly where a screen pixel falls.
    bool FindFlat(int x0, int y0, int x1, int y1, int& fx, int& fy) const {
        for (int y = std::max(4, y0); y < std::min(h - 4, y1); ++y)
            for (int x = std::max(4, x0); x < std::min(w - 4, x1); ++x) {
                Color c = At(x, y);
                if (c.a < 1.f) continue;
                bool flat = true;
                for (int dy = -4; dy <= 4 && flat; ++dy)
                    for (int dx = -4; dx <= 4 && flat; ++dx) flat = At(x + dx, y + dy) == c;
                if (flat) {
                    fx = x, fy = y;
                    return true;
                }
            }
        return false;
    }
};

// The demo's camera: at the origin, 10 units high on 960 × 600 pixels, 60 pixels per unit.
struct ScreenPoint {
    int x, y;  // picture pixels, top row 0
};
ScreenPoint ToScreen(float wx, float wy) {
    return {static_cast<int>(std::floor((wx + 8.f) * 60.f)),
            600 - 1 - static_cast<int>(std::floor((wy + 5.f) * 60.f))};
}
// Where texel (tx, ty) of a centred, 100-pixels-per-unit sprite at (px, py) lands in the world.
void TexelToWorld(const Picture& sprite, float px, float py, int tx, int ty, float& wx, float& wy) {
    wx = px + (tx + 0.5f - sprite.w / 2.f) / 100.f;
    wy = py + (sprite.h / 2.f - (ty + 0.5f)) / 100.f;
}

float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

void ExpectColour(const Picture& shot, float wx, float wy, Color want, const char* what,
                  float tolerance = 4.f / 255.f) {
    ScreenPoint p = ToScreen(wx, wy);
    Color got = shot.At(p.x, p.y);
    EXPECT_NEAR(got.r, want.r, tolerance) << what << " at pixel " << p.x << ", " << p.y;
    EXPECT_NEAR(got.g, want.g, tolerance) << what << " at pixel " << p.x << ", " << p.y;
    EXPECT_NEAR(got.b, want.b, tolerance) << what << " at pixel " << p.x << ", " << p.y;
}

bool GlWanted() {
    return std::getenv("RR_RENDER_GL") != nullptr;
}

std::string SourceAsset(const std::string& rel) {
    return std::string(ROTRUNNER_SOURCE_ASSETS) + "/" + rel;
}

Color Hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, 1};
}

bool Near(Color a, Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

// Pixels of one colour inside a screen rectangle (pixels, origin bottom-left, as the interface lays out).
struct ColourPatch {
    int count = 0;
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;  // picture pixels, top row 0
    float CentreX() const { return (x0 + x1) * 0.5f; }
    float CentreY() const { return (y0 + y1) * 0.5f; }
};
ColourPatch FindColour(const Picture& shot, const Rect& r, Color want, float tolerance = 6.f / 255.f) {
    ColourPatch p;
    int top = std::max(0, static_cast<int>(std::ceil(shot.h - r.yMax)));
    int bottom = std::min(shot.h, static_cast<int>(std::floor(shot.h - r.yMin)));
    int left = std::max(0, static_cast<int>(std::ceil(r.xMin))),
        right = std::min(shot.w, static_cast<int>(std::floor(r.xMax)));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (Near(shot.At(x, y), want, tolerance)) {
                ++p.count;
                p.x0 = std::min(p.x0, x), p.x1 = std::max(p.x1, x);
                p.y0 = std::min(p.y0, y), p.y1 = std::max(p.y1, y);
            }
    return p;
}
Rect Grow(const Rect& r, float by) {
    return {r.xMin - by, r.yMin - by, r.xMax + by, r.yMax + by};
}
float Area(const Rect& r) {
    return r.Width() * r.Height();
}
// Where a rectangle's centre row lies in the picture (top row 0).
float PictureRow(const Picture& shot, float screenY) {
    return shot.h - screenY;
}

}  // namespace

TEST(RenderGL, DemoScreenshotShowsSpritesTintsMaskAndClip) {
    if (!GlWanted()) GTEST_SKIP() << "needs a display: run through the Render.DemoUnderXvfb test";
    const char* path = std::getenv("RR_RENDER_DEMO_SHOT");
    ASSERT_NE(path, nullptr);
    Picture shot, zombie, stone;
    ASSERT_TRUE(shot.Load(path)) << path;
    ASSERT_EQ(shot.w, 960);
    ASSERT_EQ(shot.h, 600);
    ASSERT_TRUE(zombie.Load(SourceAsset("Sprites/Demo/ZombieHead.png")));
    ASSERT_TRUE(stone.Load(SourceAsset("Sprites/Demo/Tombstone.png")));

    // A flat patch of skin on the forehead.
    int tx = 0, ty = 0;
    ASSERT_TRUE(zombie.FindFlat(60, 36, 100, 50, tx, ty)) << "the zombie art has no flat forehead any more";
    Color skin = zombie.At(tx, ty);
    struct Tinted {
        float x;
        Color want;
        const char* what;
    };
    const Tinted field[] = {
        {-6.5f, skin, "plain sprite"},
        {-4.5f, ColorMath::ApplyHsvTint(skin, ColorMath::NormalHSV), "NormalHSV leaves it unchanged"},
        {-2.5f, ColorMath::ApplyHsvTint(skin, ColorMath::GrayHSV), "GrayHSV"},
        {-0.5f, ColorMath::ApplyHsvTint(skin, {0.8333333f, 0.5f, 0.5f, 1}), "hue turned by 120 degrees"},
    };
    for (const Tinted& t : field) {
        float wx, wy;
        TexelToWorld(zombie, t.x, 2.f, tx, ty, wx, wy);
        ExpectColour(shot, wx, wy, t.want, t.what);
    }
    EXPECT_GT(Distance(field[2].want, skin), 0.3f) << "the grey tint must be visibly different";

    // The light circle: the zombie at its centre shows untouched; away from it the mask is dark.
    float wx, wy;
    TexelToWorld(zombie, 5.f, -1.f, tx, ty, wx, wy);
    ExpectColour(shot, wx, wy, skin, "inside the mask's hole");
    for (auto [dx, dy] : {std::pair{7.5f, 3.8f}, {3.f, -3.f}, {7.6f, -2.5f}}) {
        ScreenPoint p = ToScreen(dx, dy);
        Color c = shot.At(p.x, p.y);
        EXPECT_LT(c.r + c.g + c.b, 0.3f) << "darkness at " << dx << ", " << dy;
    }

    // The clipped tombstone shows only left of x = 0.8; the unclipped one shows both sides.
    int lx, ly, rx, ry;
    ASSERT_TRUE(stone.FindFlat(8, 60, 40, 110, lx, ly));
    ASSERT_TRUE(stone.FindFlat(58, 60, 90, 110, rx, ry));
    TexelToWorld(stone, 0.8f, -3.7f, lx, ly, wx, wy);
    ASSERT_LT(wx, 0.8f);
    ExpectColour(shot, wx, wy, stone.At(lx, ly), "clipped stone, inside its range");
    TexelToWorld(stone, 0.8f, -3.7f, rx, ry, wx, wy);
    ASSERT_GT(wx, 0.8f);
    ScreenPoint hidden = ToScreen(wx, wy);
    EXPECT_GT(Distance(shot.At(hidden.x, hidden.y), stone.At(rx, ry)), 0.25f)
        << "clipped stone outside its range";
    TexelToWorld(stone, -2.4f, -3.7f, rx, ry, wx, wy);
    ExpectColour(shot, wx, wy, stone.At(rx, ry), "unclipped stone");
}

// The interface panel of the same picture: labels in their colours inside their rectangles, a
// rich-text colour span where the text puts it, and controls drawn where their rectangles are. The
// rectangles come from laying out the scene itself at the screenshot's size.
TEST(RenderGL, DemoScreenshotShowsTheInterfacePanel) {
    if (!GlWanted()) GTEST_SKIP() << "needs a display: run through the Render.DemoUnderXvfb test";
    const char* path = std::getenv("RR_RENDER_DEMO_SHOT");
    ASSERT_NE(path, nullptr);
    Picture shot, panelArt, buttonArt, knobArt;
    ASSERT_TRUE(shot.Load(path)) << path;
    ASSERT_EQ(shot.w, 960);
    ASSERT_TRUE(panelArt.Load(SourceAsset("Sprites/UI/Panel.png")));
    ASSERT_TRUE(buttonArt.Load(SourceAsset("Sprites/UI/Button.png")));
    ASSERT_TRUE(knobArt.Load(SourceAsset("Sprites/UI/Knob.png")));

    std::string oldRoot = AssetDatabase::Root();
    AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    std::string error;
    World world;
    world.SetSceneLoader(&AssetDatabase::BuildScene);
    ASSERT_TRUE(world.LoadSceneNow("Demo", error)) << error;
    auto rectOf = [&](const char* p) {
        GameObject* go = world.Find(p);
        EXPECT_NE(go, nullptr) << p;
        RectTransform* rt = go ? go->GetComponent<RectTransform>() : nullptr;
        return rt ? rt->ScreenRect() : Rect{};
    };

    // The panel's fill lies behind the texts (its lower tone: the middle of the art).
    int fx, fy;
    ASSERT_TRUE(panelArt.FindFlat(30, 44, 66, 70, fx, fy)) << "the panel art has no flat middle any more";
    Color fill = panelArt.At(fx, fy);
    Rect divider = rectOf("Canvas/Panel/Divider");
    Color besideDivider =
        shot.At(static_cast<int>(divider.xMax) + 16, static_cast<int>(PictureRow(shot, divider.Center().y)));
    EXPECT_TRUE(Near(besideDivider, fill, 4.f / 255.f)) << "the panel is not drawn behind its controls";

    // Labels: glyph pixels in the label's colour, inside its rectangle, placed by its alignment.
    enum class Align { Left, Centre, Right };
    // onPanel: the label's colour is nowhere else around it (the button ink is the panel's own colour).
    struct Label {
        const char* path;
        uint32_t colour;
        Align align;
        int minPixels;
        bool onPanel;
    };
    const Label labels[] = {
        {"Canvas/Panel/Title", 0xF0E4CE, Align::Left, 80, true},  // bone white, bold
        {"Canvas/Panel/MusicLabel", 0xF0E4CE, Align::Right, 20, true},
        {"Canvas/Panel/OkButton/Label", 0x3A2240, Align::Centre, 30, false},  // dark ink on the button face
        {"Canvas/Panel/CancelButton/Label", 0x3A2240, Align::Centre, 30, false},
    };
    for (const Label& l : labels) {
        Rect r = rectOf(l.path);
        ColourPatch ink = FindColour(shot, r, Hex(l.colour));
        EXPECT_GE(ink.count, l.minPixels) << l.path << ": its glyphs are not drawn in its colour";
        if (ink.count == 0) continue;
        EXPECT_NEAR(ink.CentreY(), PictureRow(shot, r.Center().y), 6.f)
            << l.path << ": not centred vertically";
        if (l.align == Align::Centre) {
            EXPECT_NEAR(ink.CentreX(), r.Center().x, 6.f) << l.path << ": not centred";
        } else if (l.align == Align::Left) {
            EXPECT_NEAR(ink.x0, r.xMin, 8.f) << l.path << ": not at its left edge";
        } else {
            EXPECT_NEAR(ink.x1, r.xMax, 8.f) << l.path << ": not at its right edge";
        }
        // Around the glyphs the panel shows, not more of the label colour.
        if (l.onPanel) {
            EXPECT_LT(FindColour(shot, Grow(r, 8), Hex(l.colour)).count, ink.count + ink.count / 4 + 4)
                << l.path << ": its colour spills out of its rectangle";
        }
    }

    // Between the strokes of the title's glyphs the panel shows: every pixel of the box around its ink is
    // the fill, the ink or a blend of the two, none darker than the fill (glyphs sampled without their
    // coverage as alpha draw their whole quads, dark where they have no ink).
    ColourPatch title = FindColour(shot, rectOf("Canvas/Panel/Title"), Hex(0xF0E4CE));
    int darker = 0;
    for (int y = title.y0; y <= title.y1; ++y)
        for (int x = title.x0; x <= title.x1; ++x) {
            Color c = shot.At(x, y);
            if (c.r + c.g + c.b < fill.r + fill.g + fill.b - 0.1f) ++darker;
        }
    EXPECT_GT(title.count, 80);
    EXPECT_EQ(darker, 0) << "the title's glyphs are drawn as boxes";

    // Rich text: "小心<color=#FF6B4A>红色</color>的尖刺" shows the span in its colour between the
    // plain parts; the hint's <style=LevelGoalNumber> number shows the style's amber.
    Rect warning = rectOf("Canvas/Panel/Warning");
    ColourPatch red = FindColour(shot, warning, Hex(0xFF6B4A), 8.f / 255.f);
    ColourPatch plain = FindColour(shot, warning, Hex(0xF0E4CE));
    EXPECT_GE(red.count, 20) << "the <color> span is not drawn in its colour";
    EXPECT_GE(plain.count, 20) << "the text around the span is not drawn in the label colour";
    EXPECT_LT(plain.x0, red.x0) << "the plain text before the span";
    EXPECT_GT(plain.x1, red.x1) << "the plain text after the span";
    EXPECT_LT(FindColour(shot, rectOf("Canvas/Panel/Title"), Hex(0xFF6B4A), 8.f / 255.f).count, 3)
        << "the span's colour leaks into other labels";
    EXPECT_GE(FindColour(shot, rectOf("Canvas/Panel/Hint"), Hex(0xF5B335), 8.f / 255.f).count, 10)
        << "the LevelGoalNumber style's amber is missing";

    // Controls: the bone face of the buttons and of the slider's knob fills their rectangles, and
    // none of it shows just outside them.
    int bx, by, kx, ky;
    ASSERT_TRUE(buttonArt.FindFlat(20, 16, 44, 34, bx, by)) << "the button art has no flat face any more";
    ASSERT_TRUE(knobArt.FindFlat(18, 14, 30, 24, kx, ky)) << "the knob art has no flat face any more";
    struct Control {
        const char* path;
        Color face;
        float minShare;
    };
    const Control controls[] = {
        {"Canvas/Panel/OkButton", buttonArt.At(bx, by), 0.3f},
        {"Canvas/Panel/CancelButton", buttonArt.At(bx, by), 0.3f},
        {"Canvas/Panel/Music/HandleArea/Handle", knobArt.At(kx, ky), 0.25f},
    };
    for (const Control& c : controls) {
        Rect r = rectOf(c.path);
        ASSERT_GT(Area(r), 100.f) << c.path;
        int inside = FindColour(shot, r, c.face).count;
        int ring = FindColour(shot, Grow(r, 5), c.face).count - inside;
        EXPECT_GE(inside, c.minShare * Area(r)) << c.path << ": its face does not fill its rectangle";
        EXPECT_LT(ring, 0.02f * (Area(Grow(r, 5)) - Area(r))) << c.path << ": drawn outside its rectangle";
    }
    // The handle sits at the slider's value (0.6) along its area.
    Rect area = rectOf("Canvas/Panel/Music/HandleArea");
    EXPECT_NEAR(rectOf("Canvas/Panel/Music/HandleArea/Handle").Center().x, area.xMin + 0.6f * area.Width(),
                0.5f);

    // Nothing of the panel covers the sprite checks above.
    Rect panel = rectOf("Canvas/Panel");
    for (auto [wx, wy] : {std::pair{-6.5f, 2.f}, {-0.5f, 2.f}, {5.f, -1.f}, {0.8f, -3.7f}, {-2.4f, -3.7f}}) {
        ScreenPoint p = ToScreen(wx, wy);
        EXPECT_FALSE(Grow(panel, 30).Contains({static_cast<float>(p.x), static_cast<float>(shot.h - p.y)}))
            << "the panel covers the sprite at " << wx << ", " << wy;
    }
    AssetDatabase::SetRoot(oldRoot);
}

TEST(RenderGL, CameraRendersIntoATextureLikeTheScreenInFewDraws) {
    if (!GlWanted()) GTEST_SKIP() << "needs a display: run through the Render.DemoUnderXvfb test";
    const char* path = std::getenv("RR_RENDER_DEMO_SHOT");
    ASSERT_NE(path, nullptr);
    Picture shot;
    ASSERT_TRUE(shot.Load(path));

    std::string oldRoot = AssetDatabase::Root();
    AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    Options o;
    Application app(o);
    app.AddModule(std::make_unique<RenderModule>());
    std::string error;
    ASSERT_TRUE(app.Start("Demo", error)) << error;
    for (int i = 0; i < 3; ++i) app.Step();
    // All 16 sprites share one atlas page; draws split only where the shader changes in drawing
    // order: sky, moon and plain head | 3 tinted heads | dark heads and a stone | clipped stone |
    // pea shooter | flashing pea shooter | brain and ground | mask.
    EXPECT_EQ(RenderSystem::DrawCallsLastFrame(), 8);
    EXPECT_EQ(RenderSystem::SpritesLastFrame(), 16);

    EXPECT_TRUE(RenderTexture::SupportsFormat(RenderTextureFormat::ARGB32));
    // The render texture holds the world only: the interface panel is left out of the comparison.
    GameObject* panel = app.world().Find("Canvas/Panel");
    ASSERT_NE(panel, nullptr);
    Rect ui = Grow(panel->GetComponent<RectTransform>()->ScreenRect(), 2);
    RenderTexture rt(960, 600);
    ASSERT_NE(Camera::Main(), nullptr);
    ASSERT_TRUE(Camera::Main()->Render(rt));
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(rt.ReadPixels(pixels));
    ASSERT_EQ(pixels.size(), 960u * 600u);
    int compared = 0;
    for (int y = 20; y < 600; y += 53)
        for (int x = 15; x < 960; x += 61) {
            if (ui.Contains({static_cast<float>(x), static_cast<float>(600 - y)})) continue;
            uint32_t p = pixels[static_cast<size_t>(y) * 960 + x];
            Color got{(p & 0xff) / 255.f, ((p >> 8) & 0xff) / 255.f, ((p >> 16) & 0xff) / 255.f, 1};
            Color want = shot.At(x, y);
            EXPECT_LT(Distance(got, want), 8.f / 255.f)
                << "render texture and screen differ at " << x << ", " << y;
            ++compared;
        }
    EXPECT_GT(compared, 100);

    // Once the window is closing nothing more is drawn: on a busy machine a frame of the software
    // renderer costs a noticeable part of a second that the player would wait for the window to go.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app.Step();
    EXPECT_EQ(RenderSystem::DrawCallsLastFrame(), 0);
    AssetDatabase::SetRoot(oldRoot);
}
