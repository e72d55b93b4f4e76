// Drawing throughput: 10,000 sprites of 20 images per frame through our renderer (components,
// sorting, batching, upload, draw), against the same quads through a bare one-buffer, one-draw-call
// GL batch, in the same window. Under a display only (xvfb-run -a build/rel/bench/rotrunner_bench
// --benchmark_filter=Render); without one the GL cases skip. The batch builder alone runs anywhere.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "Engine/App/Application.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/BareBatch.h"
#include "Engine/Render/BatchBuilder.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderModule.h"
#include "Engine/Render/RenderSystem.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/Window.h"

using namespace Engine;

namespace {

constexpr int SpriteCount = 10000;
constexpr int ImageCount = 20;
constexpr int Cell = 68;  // 64 × 64 pictures with 2 texels of padding

// 20 round, outlined, two-tone pictures side by side (5 × 4), premultiplied.
void PaintImages(Texture& t) {
    // Clearing to zero leaves the padding between pictures fully transparent.
    t.Pixels().assign(static_cast<size_t>(t.Width()) * t.Height(), 0u);
    for (int i = 0; i < ImageCount; ++i) {
        // Skips the two texels of padding at the cell's edge. Image 7 is in column 2, row 1, so
        // its first texel is at (138, 70).
        int cx = (i % 5) * Cell + 2, cy = (i / 5) * Cell + 2;
        float hue = i / float(ImageCount);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float dx = x + 0.5f - 32, dy = y + 0.5f - 32, d = std::sqrt(dx * dx + dy * dy);
                // Full opacity up to 29.5 texels from the centre, falling to zero at 30.5, which
                // gives the circle a soft edge one texel wide.
                float a = std::clamp(30.5f - d, 0.f, 1.f);
                bool outline = d > 27, shade = dx + dy > 14;
                float r = outline ? 0.17f : (0.5f + 0.5f * std::sin(6.28f * hue)) * (shade ? 0.75f : 1.f);
                float g =
                    outline ? 0.13f : (0.5f + 0.5f * std::sin(6.28f * hue + 2.1f)) * (shade ? 0.75f : 1.f);
                float b =
                    outline ? 0.2f : (0.5f + 0.5f * std::sin(6.28f * hue + 4.2f)) * (shade ? 0.75f : 1.f);
                // Colour is multiplied by alpha before rounding, which is what makes the texels
                // premultiplied. Red goes in the lowest byte and alpha in the highest.
                auto c = [&](float v) { return static_cast<uint32_t>(std::lround(v * a * 255)); };
                t.Pixels()[static_cast<size_t>(cy + y) * t.Width() + cx + x] =
                    c(r) | (c(g) << 8) | (c(b) << 16) | (static_cast<uint32_t>(std::lround(a * 255)) << 24);
            }
    }
    t.MarkDirty();
}

// Everything both GL benchmarks share: the window, the sprites in the world and the same quads as
// ready vertices. The application is declared first and so destroyed last, after the textures and
// sprites made under it.
struct Scene {
    std::unique_ptr<Application> app;
    std::unique_ptr<Texture> atlas, bareAtlas;
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::vector<SpriteVertex> bareVertices;
    bool ok = false;
    std::string why;

    Scene() {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        // Stops before an application is created, leaving `ok` false and the reason in `why` for
        // the benchmarks to report as they skip.
        if ((driver && std::string(driver) == "dummy") || !std::getenv("DISPLAY")) {
            why = "no display (run under xvfb-run)";
            return;
        }
        Options o;
        app = std::make_unique<Application>(o);
        app->AddModule(std::make_unique<RenderModule>());
        if (!app->Start("", why)) return;
        Window::SetTargetFrameRate(0);  // measure the drawing, not the limiter
        atlas = std::make_unique<Texture>(5 * Cell, 4 * Cell);
        bareAtlas = std::make_unique<Texture>(5 * Cell, 4 * Cell);
        PaintImages(*atlas);
        PaintImages(*bareAtlas);
        // Sprite rectangles count rows from the bottom while painting counts them from the top,
        // hence 3 - i / 5. Image 7 is painted on rows 70 to 133 of 272, so its rectangle starts at
        // 272 - 134 = 138, which is 2 * 68 + 2.
        for (int i = 0; i < ImageCount; ++i)
            sprites.push_back(Sprite::Create(
                atlas.get(), {float((i % 5) * Cell + 2), float((3 - i / 5) * Cell + 2), 64, 64}, {0.5f, 0.5f},
                60.f));
        World& w = app->world();
        GameObject* cam = w.CreateObject("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        // A constant seed gives the same layout on every run, so overlap and image order do not
        // vary between measurements.
        RandomSource rnd;
        rnd.Seed(7);
        for (int i = 0; i < SpriteCount; ++i) {
            GameObject* g = w.CreateObject("S");
            g->transform().SetPosition({rnd.Range(-7.5f, 7.5f), rnd.Range(-4.5f, 4.5f), 0});
            auto* r = g->AddComponent<SpriteRenderer>();
            r->sprite = sprites[static_cast<size_t>(rnd.Range(0, ImageCount))].get();
        }
        // The bare batch draws exactly these quads, built once.
        Camera* c = Camera::Main();
        Vec2 mn, mx;
        c->ViewRect(c->Aspect(), mn, mx);
        std::vector<SpriteRenderer*> rs;
        w.FindObjectsOfType(rs);
        SpriteRenderer::Quad q;
        for (SpriteRenderer* r : rs) {
            // There is room for one quad, so the bare batch holds one per sprite, or 40,000
            // vertices in all.
            r->BuildQuads(&q, 1);
            // Spreads the two opposite texture corners over four vertices, going round the quad:
            // (u0, v0), (u1, v0), (u1, v1), (u0, v1). The order has to match that of q.p or the
            // pictures come out twisted.
            float us[4] = {q.uv0.x, q.uv1.x, q.uv1.x, q.uv0.x}, vs[4] = {q.uv0.y, q.uv0.y, q.uv1.y, q.uv1.y};
            for (int k = 0; k < 4; ++k)
                bareVertices.push_back(MakeVertex(q.p[k].x, q.p[k].y, us[k], vs[k], r->color));
        }
        viewMin = mn, viewMax = mx;
        // Set last, so every early return above leaves the scene marked unusable.
        ok = true;
    }
    Vec2 viewMin, viewMax;
};

// Built on the first call and kept until the program ends. A run filtered to other benchmarks
// therefore never opens a window, and the cost of building stays outside the timed loops.
Scene& TheScene() {
    static Scene s;
    return s;
}

// Seconds per frame, handed from our benchmark to the bare one. It stays 0 when ours did not run,
// so ours must be registered first for the comparison to appear.
double g_oursSeconds = 0;

void BM_RenderOurs10kSprites(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) s.app->Step();  // warm: uploads, buffer sizes
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.app->Step();
        BareBatch::Finish();
    }
    // The library may call this function several times with growing iteration counts; each call
    // overwrites the figure, so the last one is kept.
    g_oursSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                    static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * SpriteCount);
    state.counters["draw_calls"] = RenderSystem::DrawCallsLastFrame();
    state.counters["sprites"] = RenderSystem::SpritesLastFrame();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderOurs10kSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_RenderBareBatch10kSprites(benchmark::State& state) {
    Scene& s = TheScene();
    if (!s.ok) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    // Untimed frames, as many as our renderer gets, so first-use costs stay out of the average.
    for (int i = 0; i < 3; ++i)
        BareBatch::DrawFrame(s.bareVertices, *s.bareAtlas, s.viewMin.x, s.viewMin.y, s.viewMax.x,
                             s.viewMax.y);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        BareBatch::DrawFrame(s.bareVertices, *s.bareAtlas, s.viewMin.x, s.viewMin.y, s.viewMax.x,
                             s.viewMax.y);
    // If the bare batch takes 1 ms a frame and ours 2 ms, the share reported below is 0.5.
    double bare = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                  static_cast<double>(state.iterations());
    // Our throughput as a share of the bare batch's (1 = as fast), when both ran.
    if (g_oursSeconds > 0) state.counters["ours_vs_bare"] = bare / g_oursSeconds;
    state.SetItemsProcessed(state.iterations() * SpriteCount);
    state.counters["draw_calls"] = 1;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderBareBatch10kSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// CPU side only: ordering and batching 10,000 items of one texture, as the renderer does each frame.
void BM_RenderBatchBuild10k(benchmark::State& state) {
    BatchBuilder b;
    Texture t(64, 64);
    const ShaderDef* plain = &PlainShaderDef();
    for (auto _ : state) {
        b.Begin();
        // The sort order rises by one every 1,000 items, giving ten values from 0 to 9, and the
        // index breaks ties. Items arrive already in order, so this measures building batches from
        // sorted input.
        for (uint32_t i = 0; i < SpriteCount; ++i) {
            SpriteVertex* v =
                b.Add(MakeSortKey(1, static_cast<int>(i / 1000)), MakeTieKey(0, i), &t, plain, nullptr, 1);
            for (int k = 0; k < 4; ++k) v[k] = MakeVertex(float(i), float(k), 0, 0, {1, 1, 1, 1});
        }
        b.Finish();
        benchmark::DoNotOptimize(b.Batches().data());
    }
    state.SetItemsProcessed(state.iterations() * SpriteCount);
    state.counters["batches"] = static_cast<double>(b.Batches().size());
}
BENCHMARK(BM_RenderBatchBuild10k)->Unit(benchmark::kMicrosecond);

}  // namespace
