/*
 * Turns the command line into an Options value and writes the help text. Parse matches the
 * built-in options first and then the extras registered with Add, so Add has to be called before
 * Parse and HelpText. Parse stops at the first bad argument with a message, leaving the options
 * before it applied.
 */
#include "Engine/App/Options.h"

#include <charconv>
#include <filesystem>

#include "Engine/Data/Files.h"

namespace Engine {

void Options::Add(std::string name, std::string valueName, std::string help,
                  std::function<bool(const std::string&, std::string&)> apply) {
    extras.push_back({std::move(name), std::move(valueName), std::move(help), std::move(apply)});
}

namespace {
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    // The whole text must be the number: "12x" stops at the x and fails, as do an empty text, a
    // leading space and a value too large for T.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

bool Options::Parse(int argc, const char* const* argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string value;
        bool hasInline = false;
        // Only arguments starting with "--" are split, and at the first '=': "--scene=a=b" gives
        // the name "--scene" and the value "a=b". The value is cut out before `a` is shortened,
        // because both come from the same string.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        // Fetches the option's value: the inline one if given, even when empty, else the next
        // argument, which advances `i` so that the loop does not read it as an option. Call it
        // once per option, before `value` is used.
        auto need = [&](const char* what) -> bool {
            if (hasInline) return true;
            if (i + 1 >= argc) {
                error = a + " needs " + what;
                return false;
            }
            value = argv[++i];
            return true;
        };
        if (a == "-h" || a == "--help")
            help = true;
        else if (a == "--version")
            version = true;
        else if (a == "--fullscreen")
            screenMode = 1;
        else if (a == "--window")
            screenMode = 0;
        else if (a == "--headless")
            headless = true;
        else if (a == "--touch")
            touch = true;
        else if (a == "--scene") {
            if (!need("a scene name")) return false;
            scene = value;
        } else if (a == "--datadir" || a == "--assets") {
            if (!need("a folder")) return false;
            // Checked here: a typo would otherwise surface as a missing scene far from its cause.
            if (!Files::IsDirectory(value)) {
                error = a + " \"" + value + "\" is no folder";
                return false;
            }
            assets = value;
        } else if (a == "--userdir") {
            if (!need("a folder")) return false;
            std::error_code ec;
            // A folder that does not exist yet is accepted; only an empty name or an existing path
            // that is no folder is refused.
            if (value.empty() || (Files::Exists(value) && !Files::IsDirectory(value))) {
                error = "--userdir \"" + value + "\" is no folder";
                return false;
            }
            // Absolute, so that the folder stays the same whatever the game does with its working folder.
            userDir = std::filesystem::absolute(value, ec).lexically_normal().string();
            while (userDir.size() > 1 && userDir.back() == '/') userDir.pop_back();
        } else if (a == "--screenshot") {
            if (!need("a file name")) return false;
            screenshot = value;
        } else if (a == "--frames") {
            if (!need("a number")) return false;
            // A negative count is refused because -1 is the stored mark for running until quit. 0
            // is allowed and makes Application::Run end before its first frame.
            if (!ParseNumber(value, frames) || frames < 0) {
                error = "--frames needs a whole number, not \"" + value + "\"";
                return false;
            }
        } else if (a == "--seed") {
            if (!need("a number")) return false;
            if (!ParseNumber(value, seed)) {
                error = "--seed needs a whole number, not \"" + value + "\"";
                return false;
            }
        } else {
            // Reached only when no built-in option matched, so an extra that reuses a built-in
            // name such as "--seed" is never applied.
            bool known = false;
            for (auto& e : extras) {
                if (e.name != a) continue;
                known = true;
                // An extra with an empty valueName is a flag and takes no further argument;
                // `apply` then gets an empty value unless one was given inline.
                if (!e.valueName.empty() && !need(e.valueName.c_str())) return false;
                if (!e.apply(value, error)) return false;
            }
            if (!known) {
                error = "unknown option \"" + a + "\" (try --help)";
                return false;
            }
        }
    }
    return true;
}

std::string Options::HelpText(const std::string& program) const {
    struct Line {
        std::string left, right;
    };
    std::vector<Line> lines = {
        {"-h, --help", "show this help and exit"},
        {"--version", "show the version and exit"},
        {"--fullscreen", "start in full screen (this run only; 全屏 in 设置 keeps a choice)"},
        {"--window", "start in a window (this run only)"},
        {"--headless", "run without window or sound, with a fixed frame time"},
        {"--touch", "use the on-screen touch controls"},
        {"--scene NAME", "start in the named scene"},
        {"--frames N", "stop after N frames"},
        {"--seed N", "seed of the random source (default 1)"},
        {"--datadir DIR",
         "read the game's data from DIR (default: the installed data, else the build tree's)"},
        {"--userdir DIR", "keep settings and saves in DIR (created when missing)"},
        {"--screenshot FILE",
         "with --frames N: save frame N as a PNG (in the default window; full screen with --fullscreen)"},
    };
    // Extras follow the built-in lines in the order they were added, with the value name after the
    // option: "--stage" and "ID" become "--stage ID".
    for (auto& e : extras) lines.push_back({e.name + (e.valueName.empty() ? "" : " " + e.valueName), e.help});
    std::string s = "Usage: " + program + " [options]\n\nRotrunner, a 2D action runner.\n\nOptions:\n";
    for (auto& l : lines) {
        std::string left = "  " + l.left;
        // The help column starts at 24 characters: "  --seed N" has 10 and gets 14 spaces. A left
        // part of 24 or more is followed by two spaces instead, so the columns never run together.
        if (left.size() < 24)
            left.append(24 - left.size(), ' ');
        else
            left += "  ";
        s += left + l.right + "\n";
    }
    s += "\nSettings live in $XDG_CONFIG_HOME/rotrunner, saves in $XDG_DATA_HOME/rotrunner (or both in\n"
         "the --userdir folder).\n";
    return s;
}

std::string Options::VersionText() {
    // Needs ROTRUNNER_VERSION defined by the build; there is no fallback here.
    return std::string("rotrunner ") + ROTRUNNER_VERSION;
}

}  // namespace Engine
