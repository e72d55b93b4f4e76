#pragma once
// A world with an animation system, a scratch asset folder the tests write clips and controllers into,
// and components that record the animation events they receive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Animation/Animation.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "tests/Support/TestSupport.h"

namespace AnimTest {

// Stands in for a sprite: an asset kind of its own, loaded by name.
class Picture : public Engine::Asset {
    RR_TYPE(Picture)
public:
    Picture() = default;
};

// Records every event as "Name:frame" in one shared log, so the order across components shows.
class Receiver : public Engine::Behaviour {
    RR_TYPE(Receiver)
public:
    Engine::Color tint;
    Picture* picture = nullptr;
    float amount = 0;
    int frame = 0;
    bool flag = false;
    std::string label;
    std::string playOnB;  // Event_B plays this state when set
    bool hideOnEvent = false;

    void Event_A() { Note("A"); }
    void Event_B();
    void Event_C() { Note("C"); }
    void Event_Int(int v) { Note("Int" + std::to_string(v)); }
    void Event_Float(float v) { Note("Float" + std::to_string(static_cast<int>(v * 100))); }
    void Event_Text(std::string s) { Note("Text" + s); }
    void Event_Hide();
    void Event_Count() { ++counted; }  // allocates nothing, for steady-state runs
    static inline int counted = 0;

    static std::vector<std::string> log;
    static void Note(const std::string& what);
};

// A second component with one of the same operations: events go to every component that has them.
class Echo : public Engine::Behaviour {
    RR_TYPE(Echo)
public:
    void Event_A() { Receiver::Note("EchoA"); }
    void Event_EchoOnly() { Receiver::Note("EchoOnly"); }
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to Assets/<relative> in the scratch folder.
    void Write(const std::string& relative, const std::string& text);
    void Clip(const std::string& name, const std::string& json) {
        Write("Animations/Clips/" + name + ".json", json);
    }
    void Controller(const std::string& name, const std::string& json) {
        Write("Animations/Controllers/" + name + ".json", json);
    }
    Engine::AnimatorController* LoadController(const std::string& name);

    // An active object with a Receiver and an Animator playing `controller`.
    Engine::Animator* MakeAnimated(const std::string& name, const std::string& controller,
                                   Engine::GameObject** object = nullptr);
    void Frames(int n, double dt);

    TestSupport::TempDir assets;
    std::vector<std::string> errors;
    Engine::Log::Sink previousSink;
    std::unique_ptr<Engine::World> world;
    std::unique_ptr<Engine::AnimationSystem> system;
};

}  // namespace AnimTest
