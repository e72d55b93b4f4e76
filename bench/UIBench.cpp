// The interface per frame: layout, hit tests and quad emission of a canvas with 200 widgets (buttons
// with labels, bars, check boxes) and 2,000 characters of wrapped Chinese text. Also counts heap
// allocations during the measured frames (there should be none once the glyphs are drawn).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "tests/Support/AllocationCounter.h"
#include "Engine/Core/World.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TextLayout.h"
#include "Engine/UI/UISystem.h"


namespace {

using namespace Engine;

struct Scene {
    World world;
    UISystem ui{world};
    CanvasDrawList list;
    int clicks = 0;

    GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* g = world.CreateObject(name, &parent->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return g;
    }

    Scene() {
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = Box("Panel", canvas, {0, 0}, {1800, 1000});
        panel->AddComponent<UIImage>()->color = {0.23f, 0.13f, 0.25f, 1};
        // 100 buttons with a two-character label each.
        for (int i = 0; i < 100; ++i) {
            GameObject* b = Box("Button" + std::to_string(i), panel,
                                {-850.f + (i % 10) * 90.f, 450.f - (i / 10) * 50.f}, {84, 44});
            b->AddComponent<UIImage>();
            b->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
            GameObject* l = Box("Label", b, {0, 0}, {84, 44});
            auto* t = l->AddComponent<UIText>();
            t->text = i % 2 ? "确定" : "取消";
            t->fontSize = 24;
            t->alignment = TextAnchor::MiddleCenter;
            t->raycastTarget = false;
        }
        // 60 filled bars and 30 check boxes.
        for (int i = 0; i < 60; ++i) {
            GameObject* g = Box("Bar" + std::to_string(i), panel,
                                {100.f + (i % 6) * 120.f, 450.f - (i / 6) * 30.f}, {110, 20});
            auto* img = g->AddComponent<UIImage>();
            img->type = ImageType::Filled;
            img->SetFillAmount((i % 10) / 10.f + 0.05f);
            img->raycastTarget = false;
        }
        for (int i = 0; i < 30; ++i) {
            GameObject* g = Box("Check" + std::to_string(i), panel, {-850.f + i * 55.f, -30}, {40, 40});
            g->AddComponent<UIImage>();
            GameObject* mark = Box("Mark", g, {0, 0}, {30, 30});
            mark->AddComponent<UIImage>()->raycastTarget = false;
            auto* tg = g->AddComponent<Toggle>();
            tg->checkmark = mark;
            tg->SetIsOnWithoutNotify(i % 2 == 0);
        }
        // 10 paragraphs of 200 characters, wrapped at 850 units, with a style run each.
        const std::string words =
            "僵尸君在墓园里奔跑，收集金币和大脑。豌豆射手躲在篱笆后面开火！小心尖刺丛、飞来的种子和屋顶上的玻"
            "璃；";
        std::u32string cps;
        for (size_t i = 0; i < words.size();) cps += TextRules::Decode(words, i);
        for (int p = 0; p < 10; ++p) {
            std::string text;
            for (int c = 0; c < 200; ++c) {
                if (c == 40) text += "<style=LevelGoalNumber>";
                TextRules::Append(text, cps[(c + p * 7) % cps.size()]);
                if (c == 44) text += "</style>";
            }
            GameObject* g = Box("Paragraph" + std::to_string(p), panel,
                                {-440.f + (p % 2) * 880.f, -150.f - (p / 2) * 75.f}, {850, 70});
            auto* t = g->AddComponent<UIText>();
            t->text = text;
            t->fontSize = 22;
        }
    }

    void Frame(int i) {
        // One pointer move per frame and a click every 8 frames, handled like input at frame start.
        Vec2 p{100.f + (i * 37) % 700, 100.f + (i * 53) % 400};
        ui.InjectPointer(p, false);
        if (i % 8 == 0) {
            ui.InjectPointer(p, true);
            ui.InjectPointer(p, false);
        }
        ui.ProcessInput();
        list.Clear();
        ui.Build(&list);
    }
};

void BM_UIFrame(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 30; ++i) scene.Frame(i);  // glyphs drawn, buffers grown
    long before = static_cast<long>(TestSupport::AllocationCount());
    int i = 0;
    for (auto _ : state) {
        scene.Frame(i++);
        benchmark::DoNotOptimize(scene.list.Quads().data());
    }
    long allocations = static_cast<long>(TestSupport::AllocationCount()) - before;
    state.counters["quads"] = static_cast<double>(scene.list.Quads().size());
    state.counters["nodes"] = static_cast<double>(scene.ui.Nodes().size());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(i ? i : 1);
}
BENCHMARK(BM_UIFrame)->Unit(benchmark::kMicrosecond);

void BM_UIHitTest(benchmark::State& state) {
    Scene scene;
    scene.Frame(0);
    int i = 0;
    for (auto _ : state) {
        Vec2 p{100.f + (i * 37) % 700, 100.f + (i * 53) % 400};
        benchmark::DoNotOptimize(scene.ui.HitTest(p));
        ++i;
    }
}
BENCHMARK(BM_UIHitTest)->Unit(benchmark::kMicrosecond);

// The menu highlight's check every frame: the same hit read from the nodes the frame's drawing laid out,
// asking whether it falls on one button.
void BM_UIHitsUnderBuilt(benchmark::State& state) {
    Scene scene;
    scene.Frame(0);
    const GameObject* button = scene.world.Find("Canvas/Panel/Button0");
    if (!button) {
        state.SkipWithError("no Canvas/Panel/Button0");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        Vec2 p{100.f + (i * 37) % 700, 100.f + (i * 53) % 400};
        benchmark::DoNotOptimize(scene.ui.HitsUnderBuilt(p, *button));
        ++i;
    }
}
BENCHMARK(BM_UIHitsUnderBuilt)->Unit(benchmark::kMicrosecond);

// Laying the 2,000 characters out again from scratch (a text change every frame), without drawing.
void BM_UITextRelayout(benchmark::State& state) {
    Scene scene;
    scene.Frame(0);
    std::vector<UIText*> texts;
    scene.world.FindObjectsOfType(texts);
    std::erase_if(texts, [](UIText* t) { return t->text.size() < 100; });
    std::vector<std::string> a, b;
    for (UIText* t : texts) {
        a.push_back(t->text);
        b.push_back(t->text + "。");
        t->text.reserve(b.back().size());
    }
    int i = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < texts.size(); ++k) {
            texts[k]->text = (i & 1) ? b[k] : a[k];
            texts[k]->UpdateLayout();
        }
        ++i;
    }
}
BENCHMARK(BM_UITextRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace
