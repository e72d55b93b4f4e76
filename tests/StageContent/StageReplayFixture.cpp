/*
 * Runs a recorded input file through a complete game world, frame by frame, and hands back how the
 * run ended. SetUp redirects state shared by the whole process (asset root, data folder, settings,
 * chosen stage, current player) and TearDown puts the root and data folder back. Play builds a
 * fresh world with its systems, takes the stage name from the replay's own notes, loads the scene
 * and loops until the run ends or the frame limit is reached. SetUp clears the current player, so
 * a test that wants a profile sets it afterwards and before Play; the hooks and flags Play reads
 * must be set by then too.
 */
#include "tests/StageContent/StageReplayFixture.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/App/Options.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Settings.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/UI/UISystem.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Core/StageRunReport.h"
#include "Scripts/Entities/EndPoint.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/Stage/StageAsset.h"

namespace StageContent {

// Only a line that starts with the prefix counts, and the first one wins: for the key "stage", "#
// stage: Stages/Rooftops" gives "Stages/Rooftops". A file that cannot be opened yields no lines
// and so also gives an empty string.
std::string ReplayNote(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    const std::string prefix = "# " + key + ": ";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    return {};
}

void StageReplay::SetUp() {
    _oldRoot = Engine::AssetDatabase::Root();
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    // Copied into a string because the setenv below may invalidate the pointer getenv returned.
    if (const char* d = std::getenv("XDG_DATA_HOME")) _oldDataHome = d;
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    Engine::Settings::Main().Open(dir.File("settings.json"));  // the default keys
    Core::GamingManager::SetUsingStage(nullptr);
    Player::PlayerManager::SetCurrentPlayer(nullptr);
}
void StageReplay::TearDown() {
    Core::GamingManager::SetUsingStage(nullptr);
    Player::PlayerManager::SetCurrentPlayer(nullptr);
    if (_oldDataHome.empty())
        unsetenv("XDG_DATA_HOME");
    else
        setenv("XDG_DATA_HOME", _oldDataHome.c_str(), 1);
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetRoot(_oldRoot);
    // The time scale outlives the world, so a run that ended slowed or stopped would otherwise
    // carry over into the next test.
    Engine::Time::SetTimeScale(1);
}

Played StageReplay::Play(const std::string& replay, const std::string& tracePath,
                         const std::function<void(Engine::World&)>& eachFrame) {
    Played p;
    // Declared before the systems built on it, so that it is destroyed after them.
    Engine::World world;
    Engine::PhysicsSystem physics(world);
    Engine::AnimationSystem animation(world);
    world.AddSystem(&animation);
    Engine::UISystem ui(world);  // a panel's button is pressed through the menu navigation
    Engine::InputSystem input;
    Engine::Options options;
    options.headless = true;
    world.random().Seed(options.seed);  // the program's default seed: the props' random draws match
    std::string error;
    EXPECT_TRUE(input.Start(world, options, error)) << error;
    // After the physics module, as the program adds it.
    Core::StageRunReport report(tracePath, false);
    EXPECT_TRUE(report.Start(world, options, error)) << error;
    // After the report: sees each step as the trace does, before the routines after the step.
    struct StepHook : Engine::WorldSystem {
        std::function<void()> f;
        void PhysicsStep(float) override {
            if (f) f();
        }
    } hook;
    // Takes a copy, so assigning eachStep while the run is under way has no effect on it.
    hook.f = eachStep;
    world.AddSystem(&hook);
    Engine::InputRecording recording;
    EXPECT_TRUE(recording.Load(replay, error)) << error;
    Stage::StageAsset* stage = Stage::StageAsset::Load(ReplayNote(replay, "stage"), error);
    EXPECT_NE(stage, nullptr) << error;
    if (!stage) return p;
    Core::GamingManager::SetUsingStage(stage);
    world.SetSceneLoader(&Engine::AssetDatabase::BuildScene);
    // Played live, the replay's keys come as if from the keyboard, and the run is recorded.
    if (playLive)
        input.StartRecording();
    else
        input.StartReplay(recording);
    EXPECT_TRUE(world.LoadSceneNow("Gaming", error)) << error;
    Core::GamingManager* gm = Core::GamingManager::Instance();
    size_t next = 0;
    // The limit is tested before RunEnded, so a run that is given up leaves `ended` false. Without
    // a manager the loop is skipped altogether.
    for (int frame = 0; gm && frame < frameLimit && !(p.ended = gm->RunEnded()); ++frame) {
        // Queues all events of this frame before the frame runs. The cursor waits at the first
        // event for another frame, so the recording must be in frame order.
        for (; playLive && next < recording.events.size() &&
               recording.events[next].frame == static_cast<uint32_t>(frame);
             ++next)
            input.QueueDeviceEvent(recording.events[next].event);
        world.Frame(input.FrameTime(options.frameTime));
        if (gm->IsWin() && p.winFrame < 0) {
            // Frames count from 0 here, so a win seen at index 483 is 484 frames played.
            p.winFrame = frame + 1;
            if (const Core::GamingRecorder* rec = Core::GamingRecorder::Instance())
                p.winTime = rec->EscapedTime();
        }
        if (frame == 100 && midway) midway(report);
        if (eachFrame) eachFrame(world);
    }
    // Read before the teardown below, while the manager and the end point still exist.
    p.outcome = Core::StageRunReport::OutcomeLine(gm);
    if (playLive) recorded = input.Recording();
    if (Entities::EndPoint* end = Entities::EndPoint::Instance()) p.endX = end->transform().Position().x;
    report.Stop();
    input.Stop();
    world.RemoveSystem(&hook);
    world.RemoveSystem(&animation);
    // Loops over a copy of the roots, so changes to the world's own list cannot upset the loop.
    // The zero-length frame then runs without advancing time, while the systems are still alive.
    for (Engine::GameObject* g : std::vector<Engine::GameObject*>(world.Roots())) world.Destroy(g);
    world.Frame(0);
    return p;
}

// Reads the file and not the player in memory, so it shows what was really written. A failed load
// fails the test but still returns a save.
Player::PlayerSave StageReplay::SavedProfile(const std::string& name) {
    Player::PlayerSave saved;
    std::string error;
    EXPECT_TRUE(Player::SaveUtil::Load(Player::PlayerManager::PlayerFolderPath() + "/" + name, saved, error))
        << error;
    return saved;
}

}  // namespace StageContent
