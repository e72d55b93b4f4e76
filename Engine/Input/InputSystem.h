#pragma once
// The platform side of input: pumps SDL's event queue at the start of every frame (once SDL's video is
// up), turns keyboard, mouse, touch and game-pad events into the state Input reads, and hands every raw
// event to the listeners of SdlEvents.h. It can record what the devices did and play a recording back
// instead of the devices, frame for frame.
//
// The application gets it through InputModule; tests and tools may start one on a world of their own.
#include <memory>
#include <string>
#include <string_view>

#include "Engine/App/Options.h"
#include "Engine/Core/World.h"
#include "Engine/Input/InputRecording.h"

namespace Engine {

class InputSystem final : public WorldSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // The started input system, if any.
    static InputSystem* Current();
    // Adds --record FILE and --replay FILE to the command line.
    static void AddOptions(Options& options);

    bool Start(World& world, const Options& options, std::string& error);
    void Stop();
    void BeginFrame() override;

    // An event as if a device had made it; applied at the start of the next frame (tests, tools).
    // Ignored while a replay runs, like the devices.
    void QueueDeviceEvent(const InputEvent& e);

    // Records the device input from the next frame on (frame 0) until StopRecording.
    void StartRecording();
    void StopRecording();
    bool IsRecording() const;
    const InputRecording& Recording() const;
    // While recording: the game ran from this frame on with `key` = `value` (a setting that changes
    // what the same input does). A replay hands it back, so the game can run as it was recorded.
    void NoteValue(const std::string& key, const std::string& value);

    // From the next frame on (its frame 0), input comes from `recording` and the devices are ignored,
    // until StopReplay. Nothing is held when a replay starts or stops.
    void StartReplay(InputRecording recording);
    void StopReplay();
    bool IsReplaying() const;
    // While replaying: the value the recording noted for `key` as of this frame; false when none.
    bool ReplayedValue(std::string_view key, std::string& out) const;
    // Every event of the replay has been applied (the devices stay ignored until StopReplay).
    bool ReplayFinished() const;

    // The length the coming frame is simulated with, given the measured one: in a replay the recorded
    // length, or the fixed frame time when the recording has none, so a replay runs in a window as it
    // runs headless; while recording in a window, the measured length is noted for the replay.
    double FrameTime(double measured);

    // Pads opened now (hot-plugged ones included).
    int PadCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
