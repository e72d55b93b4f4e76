/*
 * Builds a small world with one canvas and offers helpers that hang boxes, buttons and texts below
 * it. A derived fixture that overrides SetUp must call this one first, since `canvas` is null
 * until then and the helpers dereference the parent they are given. The helpers return raw
 * pointers to objects created in `world`, so tests use them only while the fixture lives.
 */
#pragma once
// A canvas of 960 x 600 canvas units over the headless 960 x 600 screen, so canvas units are pixels.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/World.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"

namespace UITest {

struct UIFixture : ::testing::Test {
    Engine::World world;
    // The order of these members matters: the system is built on the world and the driver on the
    // system, and they are destroyed in reverse.
    Engine::UISystem ui{world};
    Engine::UITestDriver driver{ui};
    Engine::GameObject* canvas = nullptr;

    void SetUp() override {
        canvas = world.CreateObject("Canvas");
        auto* c = canvas->AddComponent<Engine::Canvas>();
        c->referenceResolution = {960, 600};
    }

    // A rectangle of `size` centred at `pos` (canvas units from the parent's centre).
    Engine::GameObject* Box(const std::string& name, Engine::GameObject* parent, Engine::Vec2 pos,
                            Engine::Vec2 size) {
        // The parent is dereferenced, so a box can't be made without one.
        Engine::GameObject* g = world.CreateObject(name, &parent->transform());
        auto* rt = g->AddComponent<Engine::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return g;
    }

    Engine::Button* MakeButton(const std::string& name, Engine::GameObject* parent, Engine::Vec2 pos,
                               Engine::Vec2 size = {200, 80}) {
        Engine::GameObject* g = Box(name, parent, pos, size);
        g->AddComponent<Engine::UIImage>();
        return g->AddComponent<Engine::Button>();
    }

    Engine::UIText* MakeText(const std::string& name, Engine::GameObject* parent, float width,
                             const std::string& text, float fontSize = 24) {
        // Only the width is the caller's choice; the box is always 400 high and centred on its
        // parent.
        Engine::GameObject* g = Box(name, parent, {0, 0}, {width, 400});
        auto* t = g->AddComponent<Engine::UIText>();
        t->fontSize = fontSize;
        t->text = text;
        return t;
    }
};

}  // namespace UITest
