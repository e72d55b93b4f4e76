#pragma once
// Plays a committed replay on its stage in this process, as `rotrunner --stage S --headless --replay R`
// does: the real Gaming scene and the stage records, templates and art of Assets/, with physics,
// animation, the interface and the replayed keys; settings and saves in a scratch folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Engine/Input/InputRecording.h"
#include "Scripts/Player/PlayerSave.h"
#include "tests/Support/TestSupport.h"

namespace Engine {
class World;
}
namespace Core {
class StageRunReport;
}

namespace StageContent {

// The committed replays' folder, with its closing slash.
inline const std::string Replays = std::string(ROTRUNNER_SOURCE_ASSETS) + "/../tests/StageContent/Replays/";

// The value of the "# key: value" comment of a replay file; empty when it has none.
std::string ReplayNote(const std::string& file, const std::string& key);

struct Played {
    std::string outcome;
    bool ended = false;
    float endX = 0;     // where the map's end point stands
    int winFrame = -1;  // frames played until the win was seen
    float winTime = 0;  // the recorder's time then
};

class StageReplay : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plays `replay` on its stage as `rotrunner --stage S --headless --replay R` does, until the outcome
    // panel shows; with a trace path, as `--trace PATH` does; `eachFrame` runs after every frame.
    Played Play(const std::string& replay, const std::string& tracePath = "",
                const std::function<void(Engine::World&)>& eachFrame = {});

    // The profile `name` as its save file holds it now.
    Player::PlayerSave SavedProfile(const std::string& name);

    TestSupport::TempDir dir;
    // Play the replay's keys as device input, recording them into `recorded`.
    bool playLive = false;
    Engine::InputRecording recorded;
    // Called at every physics step, before the world step.
    std::function<void()> eachStep;
    // Called once, 100 frames into a run, with the run's report.
    std::function<void(Core::StageRunReport&)> midway;
    // A run that has not ended after this many frames is given up, as `--frames 20000` gives it up.
    int frameLimit = 20000;

private:
    std::string _oldRoot, _oldDataHome;
};

}  // namespace StageContent
