/*
 * Plays a stage headless from a stored replay, from scene load to teardown. Call
 * UseSourceAssetsAndNoProfile before Load, because the asset database builds the scene. Load gives
 * up at the first failing step, and the recording waits until Play hands it to the input.
 */
#include "bench/ReplayRun.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Settings.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Stage/StageAsset.h"

namespace Bench {

std::string ReplayFolder() {
    return std::string(ROTRUNNER_SOURCE_ASSETS) + "/../tests/StageContent/Replays/";
}

std::string StageOf(const std::string& replay) {
    std::ifstream in(replay);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("# stage: ", 0) == 0) return line.substr(9);
    return {};
}

void UseSourceAssetsAndNoProfile() {
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    const std::string tmp = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    setenv("XDG_DATA_HOME", (tmp + "/rotrunner-bench-data").c_str(), 1);
    Engine::Settings::Main().Open(tmp + "/rotrunner-bench-settings.json");
    Player::PlayerManager::SetCurrentPlayer(nullptr);
}

ReplayRun::ReplayRun() {
    world.AddSystem(&animation);
    options.headless = true;
    world.random().Seed(options.seed);
}

bool ReplayRun::Load(const std::string& replay, const std::string& stage) {
    std::string e;
    // Recorded before the later steps, so End still stops the input when the replay or scene fails
    // to load.
    _started = input.Start(world, options, e);
    if (!_started || !_recording.Load(replay, e)) return false;
    Stage::StageAsset* asset = Stage::StageAsset::Load(stage, e);
    if (!asset) return false;
    Core::GamingManager::SetUsingStage(asset);
    world.SetSceneLoader(&Engine::AssetDatabase::BuildScene);
    return world.LoadSceneNow("Gaming", e);
}

Core::GamingManager* ReplayRun::Manager() const {
    return Core::GamingManager::Instance();
}

void ReplayRun::End() {
    if (!_started) return;
    // Cleared first, so the destructor does nothing after an explicit End.
    _started = false;
    input.Stop();
    world.RemoveSystem(&animation);
    for (Engine::GameObject* g : std::vector<Engine::GameObject*>(world.Roots())) world.Destroy(g);
    world.Frame(0);
    // The time scale is static and would otherwise carry over into the next run.
    Engine::Time::SetTimeScale(1);
}

}  // namespace Bench
