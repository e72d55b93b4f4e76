#pragma once
// One stage played headless from a stored replay, as the benchmarks play it: the real Gaming scene with
// physics, animation and the replayed input, on the program's own seed (so a boss's points and the
// attack balls are the draws the replay was made against).
#include <string>

#include "Engine/Animation/AnimationSystem.h"
#include "Engine/App/Options.h"
#include "Engine/Core/World.h"
#include "Engine/Input/InputRecording.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Physics/PhysicsSystem.h"

namespace Core {
class GamingManager;
}

namespace Bench {

// The replays' folder in the source tree.
std::string ReplayFolder();
// The stage a replay names in its "# stage:" line; empty when it names none.
std::string StageOf(const std::string& replay);
// Assets from the source tree; settings and saves in a scratch folder, no profile (nothing is saved).
void UseSourceAssetsAndNoProfile();

class ReplayRun {
public:
    ReplayRun();
    ~ReplayRun() { End(); }
    // Starts the input (add systems of your own before) and loads `stage` into the Gaming scene with the
    // replay held for Play; false when the replay, the stage or the scene cannot be loaded.
    bool Load(const std::string& replay, const std::string& stage);
    void Play() { input.StartReplay(std::move(_recording)); }
    // One frame of the length the replay gives it.
    void Frame() { world.Frame(input.FrameTime(options.frameTime)); }
    Core::GamingManager* Manager() const;
    // Stops the input and clears the scene; systems of your own must be removed first.
    void End();

    Engine::World world;
    Engine::PhysicsSystem physics{world};
    Engine::AnimationSystem animation{world};
    Engine::InputSystem input;
    Engine::Options options;

private:
    Engine::InputRecording _recording;
    bool _started = false;
};

}  // namespace Bench
