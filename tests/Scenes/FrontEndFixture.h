#pragma once
// The game's own scenes (Main, StoryMode, Chapter, Gaming) loaded from Assets into a world with the
// interface system, profiles and settings in a temporary folder, and input fed frame by frame. The
// headless screen is 960 x 600 pixels (16:10).
#include <gtest/gtest.h>

#include <string>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Input/InputEvents.h"
#include "Engine/UI/UISystem.h"
#include "Scripts/Player/PlayerSave.h"
#include "tests/Player/PlayerFixture.h"

namespace FrontEndTest {

struct FrontEnd : ::testing::Test {
    PlayerTest::ProfileFolder folder;
    std::string savedRoot;
    Engine::World world;
    Engine::AnimationSystem animation{world};
    Engine::UISystem ui{world};
    Engine::UITestDriver driver{ui};

    void SetUp() override;
    void TearDown() override;

    // Loads the scene now and runs its first frame.
    void Load(const std::string& scene);
    // Frames of 1/50 s (one physics step each) with no input.
    void Frames(int n = 1);
    // Frames until `done` holds, at most `limit`; false when it never did.
    template <class F>
    bool FramesUntil(F done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }
    // One frame in which the virtual button goes down (and up after it).
    void PressButton(Engine::VirtualButton b);
    // Clicks the object at `path` and runs two frames: a scene the click loads has had its first frame.
    void Click(const std::string& path);
    bool Shown(const std::string& path) const { return world.Find(path) != nullptr; }
    // The name of the scene the world shows, told by its controller or manager.
    std::string Scene() const;
    // A current profile of that name whose first stages have the given results.
    Player::PlayerSave& MakeProfile(const std::string& name,
                                    std::initializer_list<Stage::StageStatus> results = {});
    // Enters the first stage of chapter 1 from the chapter scene's button and wins it (the hero is put
    // past the finish line at once): the win panel shows.
    void WinFirstStage();
};

}  // namespace FrontEndTest
