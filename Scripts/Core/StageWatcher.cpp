/*
 * Watches the source file of one stage and reloads the running game when it changes. Draw polls
 * the file's stamp, Rebuild runs the Python stage tool and loads the result, and Refuse shows the
 * reason when either step fails, leaving the current stage in play. RunTool starts the tool as a
 * child process and collects its output within a time limit. Draw waits for all of this, so the
 * game stands still while the tool runs.
 */
#include "Scripts/Core/StageWatcher.h"

#include "Engine/UI/Localization.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "Engine/Core/Log.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/UI/Subtitle.h"

// POSIX leaves the declaration of environ to the program; it hands the game's environment on to
// the tool.
extern char** environ;

namespace Core {

namespace {

// Seconds the refusal stays on the subtitle line: long enough to read and fix.
constexpr float ErrorSeconds = 30.f;
// The longest message kept of the tool's output.
constexpr size_t MaxOutput = 64 * 1024;

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

// Root "/game/" and record "Stages/Meadow" give the source "/game/Stages/Meadow.stage" and the
// tool "/game/tools/stages/make_stage.py". Trailing slashes are removed from the root, but a root
// of "/" is kept.
StageWatcher::StageWatcher(std::string recordName, std::string repositoryRoot)
    : _recordName(std::move(recordName)),
      _root(std::filesystem::path(repositoryRoot).lexically_normal().string()) {
    while (_root.size() > 1 && _root.back() == '/') _root.pop_back();
    const size_t slash = _recordName.rfind('/');
    const std::string base = slash == std::string::npos ? _recordName : _recordName.substr(slash + 1);
    _source = _root + "/Stages/" + base + ".stage";
    _tool = _root + "/tools/stages/make_stage.py";
}

// Time, size and inode together: a file replaced by another of the same size still differs in
// inode or time. The time is in nanoseconds, so 3 s and 5 ns give 3000000005; the cast comes first
// so that the product is computed in 64 bits.
StageWatcher::Stamp StageWatcher::StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return {static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<int64_t>(st.st_size), static_cast<int64_t>(st.st_ino)};
}

bool StageWatcher::Start(Engine::World& world, const Engine::Options&, std::string& error) {
    // Both files are checked before the system is added, so a mistyped stage fails at the start
    // and not at the first edit.
    if (!Engine::Files::IsRegularFile(_source)) {
        error = "--watch: the stage " + _recordName + " has no source " + _source;
        return false;
    }
    if (!Engine::Files::IsRegularFile(_tool)) {
        error = "--watch: the stage tool " + _tool + " is missing";
        return false;
    }
    _world = &world;
    // The present state is the baseline: the stage is rebuilt on the next change, not at once.
    _stamp = StampOf(_source);
    _nextPoll = world.clock().realTime + PollSeconds;
    world.AddSystem(this);
    Engine::Log::Info("watching " + _source);
    return true;
}

void StageWatcher::Stop() {
    if (_world) _world->RemoveSystem(this);
    _world = nullptr;
}

void StageWatcher::Draw() {
    if (!_world || _world->clock().realTime < _nextPoll) return;
    _nextPoll = _world->clock().realTime + PollSeconds;
    const Stamp now = StampOf(_source);
    // A file being replaced may be missing for a moment: wait for it to come back.
    if (now == _stamp || now.size < 0) return;
    // Stored before the rebuild, so a source that is refused is not tried again at every poll but
    // after its next change. An edit made while the tool runs gives yet another stamp and is
    // picked up by a later poll.
    _stamp = now;
    Rebuild();
}

void StageWatcher::Rebuild() {
    std::string output;
    if (!RunTool({"python3", _tool, _source}, output, ToolTimeoutSeconds)) {
        Refuse(output.empty() ? "the stage tool failed" : output);
        return;
    }
    // The tool names what it wrote ("wrote Assets/Records/Stages/Meadow.json"): those are read again.
    const std::string prefix = "wrote Assets/", suffix = ".json";
    size_t pos = 0;
    while (pos < output.size()) {
        size_t end = output.find('\n', pos);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(pos, end - pos);
        pos = end + 1;
        // "wrote Assets/Records/Stages/Meadow.json" passes "Records/Stages/Meadow" to Forget. The
        // length test demands at least one character between prefix and suffix. Other output lines
        // are skipped.
        if (line.size() > prefix.size() + suffix.size() && line.compare(0, prefix.size(), prefix) == 0 &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            Engine::AssetDatabase::Forget(
                line.substr(prefix.size(), line.size() - prefix.size() - suffix.size()));
    }
    std::string error;
    // Must come after the Forget calls, so that the load does not find the old records.
    Stage::StageAsset* stage = Stage::StageAsset::LoadByName(_recordName, error);
    // The stage in use is replaced further down, so a failure here leaves the game on the one it
    // had.
    if (!stage || !stage->Validate(error)) {
        Refuse(error);
        return;
    }
    _lastError.clear();
    ++_reloads;
    // Set before the scene is loaded, so that the new scene starts with the new stage.
    GamingManager::SetUsingStage(stage);
    // Whatever the old run was doing (paused, an outcome panel), the new one starts running.
    Engine::Time::SetTimeScale(1);
    _world->LoadScene(Enumerations::GameSceneExtensions::Name(Enumerations::GameScene::Gaming));
    Engine::Log::Info("stage reloaded from " + _source);
}

void StageWatcher::Refuse(const std::string& message) {
    _lastError = Trimmed(message);
    Engine::Log::Error("stage not reloaded: " + _lastError);
    // On the one line of the screen: the tool's message without its name, the source by its file name.
    std::string shown = _lastError;
    const std::string toolName = "make_stage: ";
    if (shown.compare(0, toolName.size(), toolName) == 0) shown.erase(0, toolName.size());
    const std::string fileName = std::filesystem::path(_source).filename().string();
    // The search resumes where the file name was put in. It ends because each replacement makes
    // the text shorter: the source path contains the file name plus its directories.
    for (size_t at = shown.find(_source); at != std::string::npos; at = shown.find(_source, at))
        shown.replace(at, _source.size(), fileName);
    UI::Subtitle::Show(Engine::Localization::Format("关卡未重新载入：{0}", {shown}), ErrorSeconds);
}

bool StageWatcher::RunTool(const std::vector<std::string>& argv, std::string& output, int timeoutSeconds) {
    output.clear();
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the tool; the copies made by adddup2
    // below do not carry the flag and stay open as its output and error streams.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        output = std::string("cannot start the stage tool: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    // The spawn call wants non-const pointers. They point into the strings of argv, which outlive
    // the call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawnp returns the error number itself instead of setting errno, hence
    // strerror(spawned).
    if (spawned != 0) {
        ::close(fds[0]);
        output = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return false;
    }
    // A steady clock, so that setting the system time neither shortens nor extends the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    char buf[4096];
    for (;;) {
        // Worked out anew each round, so output that keeps trickling in cannot push the deadline
        // back.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        // Nothing to read yet; the check at the top of the loop decides whether time is up.
        if (r <= 0) continue;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Zero means that every write end is closed. This depends on the parent having closed its
        // own copy after the spawn; otherwise the end would not be seen.
        if (n <= 0) break;
        // Past the limit the output is still read but dropped, because a full pipe would block the
        // tool. The last piece is added whole, so the text can exceed MaxOutput by a little under
        // 4096 bytes.
        if (output.size() < MaxOutput) output.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    // Waiting is needed after a kill too, or the ended child would remain as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (timedOut) {
        output = Trimmed(output) + "\n" + argv[0] + " did not finish within " +
                 std::to_string(timeoutSeconds) + " s";
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    // The tool's own message takes precedence; this text fills in when it printed nothing but
    // blanks.
    if (Trimmed(output).empty())
        output = argv[0] + (WIFEXITED(status) ? " exited with status " + std::to_string(WEXITSTATUS(status))
                                              : std::string(" was ended by a signal"));
    return false;
}

}  // namespace Core
