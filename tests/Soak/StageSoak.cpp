// The soak: stage after stage played headless in one process, each with a random seed and a random
// input stream (jumps, dives and skills at random frames), through the whole program as the command
// line runs it. No run may crash or fail to give an outcome, and the memory of the process must stay
// flat: the resident size after the last run may exceed that after the warm-up runs by a small margin
// only.
//
//   rotrunner_soak RUNS [SEED]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Scripts/Core/GameProgram.h"

namespace {

// The address sanitizer keeps freed memory in quarantine (up to 256 MB), so under it the resident size
// grows by design and is only shown.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool JudgeMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool JudgeMemory = false;
#else
constexpr bool JudgeMemory = true;
#endif
#else
constexpr bool JudgeMemory = true;
#endif

long ResidentKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// A replay of random presses: each key goes down and up again a few frames later.
std::string RandomInput(std::mt19937& rng) {
    static const char* const keys[] = {"Space", "Space", "Space", "LeftShift", "Q", "A"};
    std::uniform_int_distribution<int> gap(5, 120), hold(1, 30), key(0, 5);
    std::string text = "# soak\n";
    std::vector<std::pair<unsigned, std::string>> events;
    for (unsigned frame = static_cast<unsigned>(gap(rng)); frame < 4000;
         frame += static_cast<unsigned>(gap(rng))) {
        const char* k = keys[key(rng)];
        events.push_back({frame, std::string(" key_down ") + k});
        events.push_back({frame + static_cast<unsigned>(hold(rng)), std::string(" key_up ") + k});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [frame, what] : events) text += std::to_string(frame) + what + "\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RUNS [SEED]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::mt19937 rng(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 20261224u);
    char tmpl[] = "/tmp/rotrunner-soak-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    const std::string home = tmpl, replay = home + "/input.replay";
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game's messages are not the soak's business; a crash or a missing outcome is.
    Engine::Log::SetSink([](Engine::Log::Level, const std::string&) {});

    const int warmUp = std::min(10, runs / 2);
    long startKb = 0, endKb = 0;
    std::map<std::string, int> outcomes;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        std::ofstream(replay) << RandomInput(rng);
        const std::string stage = rng() % 2 ? "Stages/Meadow" : "Stages/Rooftops";
        const std::string seed = std::to_string(rng() % 100000);
        std::vector<std::string> args = {"rotrunner", "--headless", "--stage", stage,      "--seed",
                                         seed,        "--frames",   "4000",    "--replay", replay};
        std::vector<char*> argvRun;
        for (std::string& a : args) argvRun.push_back(a.data());
        argvRun.push_back(nullptr);
        std::string outcome;
        int status = Core::GameProgram::Run(static_cast<int>(args.size()), argvRun.data(), &outcome);
        if (status != 0 || outcome.find("\"outcome\"") == std::string::npos) {
            ++failed;
            std::fprintf(stderr, "soak: run %d (%s, seed %s) ended %d: %s\n", i, stage.c_str(), seed.c_str(),
                         status, outcome.c_str());
        }
        size_t at = outcome.find("\"outcome\":\"");
        outcomes[at == std::string::npos ? "none"
                                         : outcome.substr(at + 11, outcome.find('"', at + 11) - at - 11)]++;
        if (std::getenv("SOAK_VERBOSE"))
            std::printf("%s %s: %s\n", stage.c_str(), seed.c_str(), outcome.c_str());
        if (i + 1 == warmUp) startKb = ResidentKb();
        if ((i + 1) % 100 == 0) std::printf("soak: %d runs, resident %ld kB\n", i + 1, ResidentKb());
    }
    endKb = ResidentKb();
    std::string summary;
    for (const auto& [what, n] : outcomes) summary += " " + what + " " + std::to_string(n);
    std::printf("soak: %d runs,%s; resident after %d runs %ld kB, after all %ld kB\n", runs, summary.c_str(),
                warmUp, startKb, endKb);
    std::system(("rm -rf '" + home + "'").c_str());
    // A leak of even a small object per run shows over a thousand runs; the allocator's own slack stays
    // well under this.
    const long marginKb = 4096;
    if (JudgeMemory && endKb > startKb + marginKb) {
        std::fprintf(stderr, "soak: memory grew by %ld kB\n", endKb - startKb);
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
