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
#include "Engine/Render/RenderSystem.h"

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
            std::memcpy(&rgba[static_cast<size_t>(y) * w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch, w * 4);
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
    return {static_cast<int>(std::floor((wx + 8.f) * 60.f)), 600 - 1 - static_cast<int>(std::floor((wy + 5.f) * 60.f))};
}
// Where texel (tx, ty) of a centred, 100-pixels-per-unit sprite at (px, py) lands in the world.
void TexelToWorld(const Picture& sprite, float px, float py, int tx, int ty, float& wx, float& wy) {
    wx = px + (tx + 0.5f - sprite.w / 2.f) / 100.f;
    wy = py + (sprite.h / 2.f - (ty + 0.5f)) / 100.f;
}

float Distance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

void ExpectColour(const Picture& shot, float wx, float wy, Color want, const char* what, float tolerance = 4.f / 255.f) {
    ScreenPoint p = ToScreen(wx, wy);
    Color got = shot.At(p.x, p.y);
    EXPECT_NEAR(got.r, want.r, tolerance) << what << " at pixel " << p.x << ", " << p.y;
    EXPECT_NEAR(got.g, want.g, tolerance) << what << " at pixel " << p.x << ", " << p.y;
    EXPECT_NEAR(got.b, want.b, tolerance) << what << " at pixel " << p.x << ", " << p.y;
}

bool GlWanted() { return std::getenv("RR_RENDER_GL") != nullptr; }

std::string SourceAsset(const std::string& rel) { return std::string(ROTRUNNER_SOURCE_ASSETS) + "/" + rel; }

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
    struct Tinted { float x; Color want; const char* what; };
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
    EXPECT_GT(Distance(shot.At(hidden.x, hidden.y), stone.At(rx, ry)), 0.25f) << "clipped stone outside its range";
    TexelToWorld(stone, -2.4f, -3.7f, rx, ry, wx, wy);
    ExpectColour(shot, wx, wy, stone.At(rx, ry), "unclipped stone");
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
    app.AddModule(std::make_unique<RenderSystem>());
    std::string error;
    ASSERT_TRUE(app.Start("RenderDemo", error)) << error;
    for (int i = 0; i < 3; ++i) app.Step();
    // All 16 sprites share one atlas page; draws split only where the shader changes in drawing
    // order: sky, moon and plain head | 3 tinted heads | dark heads and a stone | clipped stone |
    // pea shooter | flashing pea shooter | brain and ground | mask.
    EXPECT_EQ(RenderSystem::DrawCallsLastFrame(), 8);
    EXPECT_EQ(RenderSystem::SpritesLastFrame(), 16);

    EXPECT_TRUE(RenderTexture::SupportsFormat(RenderTextureFormat::ARGB32));
    RenderTexture rt(960, 600);
    ASSERT_NE(Camera::Main(), nullptr);
    ASSERT_TRUE(Camera::Main()->Render(rt));
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(rt.ReadPixels(pixels));
    ASSERT_EQ(pixels.size(), 960u * 600u);
    int compared = 0;
    for (int y = 20; y < 600; y += 53)
        for (int x = 15; x < 960; x += 61) {
            uint32_t p = pixels[static_cast<size_t>(y) * 960 + x];
            Color got{(p & 0xff) / 255.f, ((p >> 8) & 0xff) / 255.f, ((p >> 16) & 0xff) / 255.f, 1};
            Color want = shot.At(x, y);
            EXPECT_LT(Distance(got, want), 8.f / 255.f) << "render texture and screen differ at " << x << ", " << y;
            ++compared;
        }
    EXPECT_GT(compared, 100);
    AssetDatabase::SetRoot(oldRoot);
}
