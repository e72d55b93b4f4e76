#pragma once
// For stage authors (rotrunner --stage S --watch): watches the stage's source in Stages/ and, when it
// changes, runs the stage tool on it and restarts the stage from the new files. When the tool refuses
// the source (or the new stage cannot be loaded) its message shows on the subtitle line and the stage
// that runs goes on.
//
// The source is polled a few times a second of real time, after each frame's drawing; the tool runs to
// its end before the frame ends (on this thread: the game stands still meanwhile). It is started from
// an argument vector, never through a shell.
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/App/Application.h"
#include "Engine/Core/World.h"

namespace Core {

class StageWatcher : public Engine::PlatformModule, public Engine::WorldSystem {
public:
    static constexpr double PollSeconds = 0.25;
    // Longer than this, the tool is stopped and its run counts as failed.
    static constexpr int ToolTimeoutSeconds = 20;

    // `recordName` is the stage's record ("Stages/Meadow"); the source is
    // `repositoryRoot`/Stages/<its last part>.stage and the tool `repositoryRoot`/tools/stages/make_stage.py.
    StageWatcher(std::string recordName, std::string repositoryRoot);

    bool Start(Engine::World& world, const Engine::Options& options, std::string& error) override;
    void Stop() override;
    void Draw() override;

    const std::string& SourceFile() const { return _source; }
    // Stages started from a changed source, and the message of the last refused change (empty after a
    // good one).
    int Reloads() const { return _reloads; }
    const std::string& LastError() const { return _lastError; }

    // Runs `argv` (argv[0] looked up on PATH) to its end and collects what it wrote to its output and
    // error streams; true when it exited with status 0. Ends it after `timeoutSeconds`.
    static bool RunTool(const std::vector<std::string>& argv, std::string& output, int timeoutSeconds);

private:
    struct Stamp {
        int64_t mtimeNs = -1, size = -1, inode = -1;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);
    void Rebuild();
    void Refuse(const std::string& message);

    std::string _recordName, _root, _source, _tool;
    Stamp _stamp;
    double _nextPoll = 0;
    Engine::World* _world = nullptr;
    int _reloads = 0;
    std::string _lastError;
};

}  // namespace Core
