#pragma once
// Shared by the fuzz targets: a scratch folder for the files a target writes, an asset folder that sees
// the game's own assets plus the files a target adds, and silence from the engine's log.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Fuzz {

// Once per process: quiets the log (messages are the expected outcome of most inputs).
void Init();
// A folder of this process, removed at exit.
const std::string& Scratch();
void WriteFile(const std::string& path, std::string_view bytes);
// An asset root whose folders show the game's assets; Scenes/, Templates/ and Records/ (and
// Records/Stages/) are real folders so a target can add its own files beside the game's.
const std::string& AssetRoot();

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace Fuzz
