#pragma once
// Command-line options shared by every way of running the game. The game adds its own with Add().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct Options {
    bool headless = false;
    bool touch = false;   // phone-style controls on a desktop
    std::string scene;    // start scene; empty for the game's own
    std::string assets;   // data folder (--datadir); empty to search
    std::string userDir;  // settings and saves here instead of the XDG folders; empty for those
    // Screen mode of this run: -1 the stored one, 0 a window, 1 full screen.
    int screenMode = -1;
    long frames = -1;  // stop after this many frames; -1 runs until quit
    uint64_t seed = 1;
    double frameTime = 1.0 / 60.0;  // headless runs step the clock by exactly this
    std::string screenshot;         // write frame `frames` here (of the default window unless --fullscreen)
    bool help = false;
    bool version = false;

    struct Extra {
        std::string name;       // "--stage"
        std::string valueName;  // "ID" or empty for a flag
        std::string help;
        std::function<bool(const std::string& value, std::string& error)> apply;
    };
    std::vector<Extra> extras;
    void Add(std::string name, std::string valueName, std::string help,
             std::function<bool(const std::string&, std::string&)> apply);

    // False with a message on a bad command line.
    bool Parse(int argc, const char* const* argv, std::string& error);
    std::string HelpText(const std::string& program) const;
    // "rotrunner 0.1.0".
    static std::string VersionText();
};

}  // namespace Engine
