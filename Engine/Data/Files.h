#pragma once
// Whole-file text reading and writing, and the folders the game keeps its files in.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Files {

bool ReadAllText(const std::string& path, std::string& out);
bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out);
// Writes through a temporary file in the same folder, flushed to disk and renamed over `path`: a crash or
// a full disk leaves the old file or the new one, never a torn one. On failure the old file stays and
// `error` says why.
bool WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Creates the folder and its parents.
bool CreateDirectories(const std::string& path);
// Removes a file; a missing file is no error.
bool Delete(const std::string& path);
std::vector<std::string> ListFiles(const std::string& dir);

// $XDG_CONFIG_HOME/rotrunner (default ~/.config/rotrunner): settings.
std::string ConfigFolder();
// $XDG_DATA_HOME/rotrunner (default ~/.local/share/rotrunner): saves and other persistent data.
std::string PersistentDataFolder();

}  // namespace Engine::Files
