// Saves interrupted by SIGKILL: a child saves a profile and the settings in a loop, as the game does,
// and is killed at a random moment, a thousand times. After every kill both files must hold a whole
// save, the old one or a newer one (never torn, never older than before), and once the game has started
// again no temporary file of an interrupted write may be left in either folder.
//
//   rotrunner_kill_test ROUNDS GAME      GAME: the game program, started headless as "the next start"
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Data/Settings.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Player/SaveUtil.h"

namespace fs = std::filesystem;

namespace {

const char* const Name = "Kill";

// What version `v` of each file holds besides its number, so a mix of two versions shows.
std::vector<Stage::StageStatus> StagesOf(int v) {
    return std::vector<Stage::StageStatus>(static_cast<size_t>(v % 23),
                                           static_cast<Stage::StageStatus>(v % 8));
}
std::string TextOf(int v) {
    return std::string(static_cast<size_t>(v % 97), static_cast<char>('a' + v % 26)) + std::to_string(v);
}

std::string home;  // the test's data and config folders, removed at the end

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "kill test: %s\n", why.c_str());
    std::error_code ec;
    if (!home.empty()) fs::remove_all(home, ec);
    std::exit(1);
}

// The child: saves from version `from` on, until killed.
[[noreturn]] void SaveForever(int from) {
    // Its messages (temporary files removed at start) are expected; the files are what is checked.
    Engine::Log::SetSink([](Engine::Log::Level, const std::string&) {});
    if (std::FILE* null = std::fopen("/dev/null", "w")) dup2(fileno(null), STDERR_FILENO);
    Player::PlayerManager::Init();
    if (!Player::PlayerManager::SetCurrentPlayerName(Name) && !Player::PlayerManager::CreatePlayer(Name))
        std::_Exit(3);
    Engine::Settings& settings = Engine::Settings::Main();
    for (int v = from;; ++v) {
        Player::PlayerSave* p = Player::PlayerManager::CurrentPlayer();
        p->coinCount = v;
        p->stageGoalStatusList = StagesOf(v);
        if (!Player::PlayerManager::SaveCurrentPlayer()) std::_Exit(4);
        settings.SetInt("killVersion", v);
        settings.SetString("killText", TextOf(v));
        if (!settings.Flush()) std::_Exit(5);
    }
}

struct Seen {
    int profile = -1, settings = -1;
};

// Both files whole and no older than before; returns the versions found (-1: not written yet). Read
// from copies: reading in place would clear the temporaries the next start is to clear.
Seen Check(const std::string& savePath, const std::string& settingsPath, Seen before, int round) {
    Seen now;
    const std::string at = "round " + std::to_string(round) + ": ";
    const std::string saveFile = home + "/check/" + Name, settingsFile = home + "/check/settings.json";
    fs::create_directories(home + "/check");
    fs::remove(saveFile);
    fs::remove(settingsFile);
    if (fs::exists(savePath)) fs::copy_file(savePath, saveFile);
    if (fs::exists(settingsPath)) fs::copy_file(settingsPath, settingsFile);
    if (fs::exists(saveFile)) {
        Player::PlayerSave p;
        std::string error;
        if (!Player::SaveUtil::Load(saveFile, p, error)) Fail(at + "the profile is damaged: " + error);
        if (p.name != Name || p.stageGoalStatusList != StagesOf(p.coinCount))
            Fail(at + "the profile mixes two saves (coins " + std::to_string(p.coinCount) + ")");
        now.profile = p.coinCount;
    }
    if (fs::exists(settingsFile)) {
        Engine::Settings s;
        std::string error;
        if (!s.Open(settingsFile, &error)) Fail(at + "the settings are damaged: " + error);
        now.settings = s.GetInt("killVersion", -1);
        if (now.settings >= 0 && s.GetString("killText") != TextOf(now.settings))
            Fail(at + "the settings mix two saves (version " + std::to_string(now.settings) + ")");
    }
    if (now.profile < before.profile || now.settings < before.settings)
        Fail(at + "a file went back to an older save (profile " + std::to_string(before.profile) + " -> " +
             std::to_string(now.profile) + ", settings " + std::to_string(before.settings) + " -> " +
             std::to_string(now.settings) + ")");
    if (before.profile >= 0 && now.profile < 0) Fail(at + "the profile is gone");
    return now;
}

// Files in the two folders other than the game's own.
std::vector<std::string> Strays(const std::vector<std::string>& dirs) {
    std::vector<std::string> found;
    for (const std::string& dir : dirs) {
        if (!fs::exists(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            std::string n = e.path().filename().string();
            if (n != Name && n != "settings.json" && n != "Players") found.push_back(e.path().string());
        }
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ROUNDS GAME\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::string game = argv[2];
    char tmpl[] = "/tmp/rotrunner-kill-XXXXXX";
    if (!mkdtemp(tmpl)) Fail("no temporary folder");
    home = tmpl;
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    const std::string players = home + "/data/rotrunner/Players", config = home + "/config/rotrunner";
    const std::string saveFile = players + "/" + Name, settingsFile = config + "/settings.json";

    std::mt19937 rng(12345);
    // Most kills land in the loop of saves; some during start-up, before the first one.
    std::uniform_int_distribution<int> delay(0, 25000);
    Seen seen;
    int interrupted = 0;
    auto start = std::chrono::steady_clock::now();
    // Past the rounds asked for, kills go on until one leaves a temporary file for the next start.
    int round = 0;
    for (; round < rounds || (Strays({players, config}).empty() && round < rounds + 1000); ++round) {
        pid_t child = fork();
        if (child < 0) Fail("fork failed");
        if (child == 0) SaveForever(seen.profile + 1);
        usleep(static_cast<useconds_t>(delay(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status))
            Fail("the saving child ended by itself (status " + std::to_string(status) + ")");
        interrupted += !Strays({players, config}).empty();
        seen = Check(saveFile, settingsFile, seen, round);
    }
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<std::string> left = Strays({players, config});
    std::printf(
        "%d kills in %.1f s: profile at save %d, settings at save %d; %d kills left a temporary file, "
        "%zu there now\n",
        round, seconds, seen.profile, seen.settings, interrupted, left.size());
    if (seen.profile < 0 || seen.settings < 0) Fail("no save was ever completed: the kills came too early");

    // The next start cleans up after the interrupted writes and keeps the saves.
    std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + game + "' --headless --frames 2 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) Fail("the game did not start again: " + command);
    left = Strays({players, config});
    for (size_t i = 0; i < left.size() && i < 5; ++i)
        std::fprintf(stderr, "kill test: left after the next start: %s\n", left[i].c_str());
    if (!left.empty()) Fail(std::to_string(left.size()) + " temporary files left after the next start");
    Check(saveFile, settingsFile, seen, round);
    fs::remove_all(home);
    std::printf("the next start left no temporary file and both saves whole\n");
    return 0;
}
