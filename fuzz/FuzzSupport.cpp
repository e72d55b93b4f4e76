/*
 * Makes a scratch folder and, inside it, an asset tree of real folders and symlinks, each on first
 * request and then reused until exit.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Engine/Core/Log.h"

namespace fs = std::filesystem;

namespace Fuzz {

namespace {

std::string MakeScratch() {
    std::string tmpl = (fs::temp_directory_path() / "rotrunner-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    // The string in Scratch() is destroyed before the exit handler runs; this one, constructed
    // before the handler is registered, outlives it.
    static std::string removeAtExit;
    removeAtExit = tmpl;
    std::atexit([] {
        std::error_code ec;
        // Removes the links themselves, not the assets behind them.
        fs::remove_all(removeAtExit, ec);
    });
    return tmpl;
}

// Mirrors `from` into `to`: every entry a link, except the folders in `own`, which are made real and
// mirrored one level further.
void Mirror(const fs::path& from, const fs::path& to, int depth) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
        const std::string name = e.path().filename().string();
        const bool own =
            e.is_directory() && (depth == 0 ? (name == "Scenes" || name == "Templates" || name == "Records")
                                            : (depth == 1 && name == "Stages"));
        if (own)
            Mirror(e.path(), to / name, depth + 1);
        else
            fs::create_symlink(e.path(), to / name);
    }
}

}  // namespace

void Init() {
    static bool done = [] {
        Engine::Log::SetSink([](Engine::Log::Level, const std::string&) {});
        return true;
    }();
    (void)done;
}

const std::string& Scratch() {
    static const std::string dir = MakeScratch();
    return dir;
}

// Opening follows symlinks, so writing to a name that AssetRoot() linked would overwrite the
// game's own file.
void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

const std::string& AssetRoot() {
    static const std::string root = [] {
        std::string r = Scratch() + "/Assets";
        // Links store this path as given, so it must be absolute to resolve from inside the
        // scratch folder.
        Mirror(ROTRUNNER_SOURCE_ASSETS, r, 0);
        // Does nothing if the mirror already made this folder.
        fs::create_directories(r + "/Records/Stages");
        return r;
    }();
    return root;
}

}  // namespace Fuzz
