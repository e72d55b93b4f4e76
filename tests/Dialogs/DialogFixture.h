/*
 * Gives dialog tests a world whose frames they step by hand. SetUp clears the shared dialog stack
 * and input state before it instantiates the canvas and runs one frame, and TearDown undoes the
 * process-wide changes. The input helpers start a new input frame, apply the press, run the world
 * and then release. Lookups come in two kinds: those through the world miss inactive objects,
 * while those through the canvas transform also reach hidden dialogs.
 */
#pragma once
// The game's dialog canvas (board, six dialogs, subtitle) copied from its template into a world, with
// profiles and settings in a temporary folder. The headless screen is 960 x 600 pixels.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Input/InputEvents.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"
#include "Scripts/Core/UI/ActiveHolder.h"
#include "tests/Player/PlayerFixture.h"

namespace DialogTest {

struct DialogFixture : ::testing::Test {
    PlayerTest::ProfileFolder folder;
    std::string savedRoot;
    Engine::World world;
    // Must stay below world: members are built in declaration order and destroyed in reverse, so
    // what refers to the world goes first.
    Engine::AnimationSystem animation{world};
    Engine::UISystem ui{world};
    Engine::UITestDriver driver{ui};
    Engine::GameObject* canvas = nullptr;

    void SetUp() override {
        world.AddSystem(&animation);
        savedRoot = Engine::AssetDatabase::Root();
        Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
        std::string error;
        if (!Engine::AssetDatabase::Load<Engine::Sprite>("UI/Panel", error) &&
            error.find("no loader") != std::string::npos) {
            // Built without the drawing module: sprites load as empty rectangles.
            Engine::AssetDatabase::RegisterKind(
                Engine::Sprite::StaticType(), "Sprites", {".png"},
                [](std::string_view, const std::string&, std::string&) -> std::unique_ptr<Engine::Asset> {
                    return std::make_unique<Engine::Sprite>();
                });
        }
        Core::UI::ActiveHolder::Clear();
        Engine::InputState::Reset();
        Engine::GameObject* t = Engine::AssetDatabase::LoadTemplate("Dialogs/DialogCanvas", error);
        ASSERT_NE(t, nullptr) << error;
        canvas = world.Instantiate(*t);
        Tick();
    }
    void TearDown() override {
        // The world holds a pointer to animation, which is destroyed before it, so it is taken out
        // first.
        world.RemoveSystem(&animation);
        Core::UI::ActiveHolder::Clear();
        Engine::InputState::Reset();
        Engine::Input::SetMobilePlatform(false);
        Engine::AssetDatabase::SetRoot(savedRoot);
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Engine::InputState::NewFrame();
            // Fixed steps of a sixtieth of a second: Tick(20) advances about a third of a second.
            world.Frame(1.0 / 60);
        }
    }
    // One frame in which the key goes down.
    void PressKey(Engine::KeyCode k) {
        Engine::InputState::NewFrame();
        Engine::InputState::Apply(Engine::InputEvent::Key(k, true));
        world.Frame(1.0 / 60);
        // Released after the frame, so the world sees the key down throughout it and a later call
        // can press it anew.
        Engine::InputState::Apply(Engine::InputEvent::Key(k, false));
    }
    void PressMouse() {
        Engine::InputState::NewFrame();
        Engine::InputState::Apply(Engine::InputEvent::Pointer(0, true, {5, 5}));
        world.Frame(1.0 / 60);
        Engine::InputState::Apply(Engine::InputEvent::Pointer(0, false, {5, 5}));
    }

    // An active object under the dialog canvas, or none.
    Engine::GameObject* Obj(const std::string& path) const { return world.Find("DialogCanvas/" + path); }
    // A mistyped path also reads as hidden, so a check for false proves little unless the path is
    // known to exist.
    bool IsShown(const std::string& path) const { return Obj(path) != nullptr; }
    void Click(const std::string& path) {
        std::string error;
        // A failed assertion here leaves just this helper; the calling test goes on.
        ASSERT_TRUE(driver.Click("DialogCanvas/" + path, &error)) << error;
    }
    std::string Text(const std::string& path) const {
        Engine::GameObject* g = Obj(path);
        auto* t = g ? g->GetComponent<Engine::UIText>() : nullptr;
        return t ? t->Text() : "<no label at " + path + ">";
    }
    // Position among the dialog canvas's children.
    size_t Index(const std::string& name) const {
        Engine::Transform* t = canvas->transform().Find(name);
        // Missing children give the largest size_t, so adding 1 to it wraps to 0.
        return t ? t->SiblingIndex() : size_t(-1);
    }
    bool BoardShown() const { return IsShown("BlockingBoard"); }
    template <class T>
    T* Component(const std::string& path) const {
        Engine::Transform* t = canvas->transform().Find(path);
        // Null when the path or the component is missing; callers that dereference the result rely
        // on both being there.
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
};

}  // namespace DialogTest
