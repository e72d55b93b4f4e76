#pragma once
// Whole-file text reading and writing, and the folders the game keeps its files in.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Files {

// The largest file read whole: far above any save, setting or asset of the game.
constexpr size_t MaxReadSize = size_t(64) << 20;

enum class ReadResult { Ok, Missing, Unreadable };
// Reads a whole regular file of at most `limit` bytes into `out`. A folder, a pipe or a device is
// refused at once (it is opened without blocking and never read), so is a larger file; `why` says what
// was wrong ("not a regular file", "Permission denied").
ReadResult ReadFile(const std::string& path, std::string& out, std::string* why = nullptr,
                    size_t limit = MaxReadSize);
// The same; true when the file was read.
bool ReadAllText(const std::string& path, std::string& out, std::string* why = nullptr);
// True for a regular file (links followed).
bool IsRegularFile(const std::string& path);
// The same for binary files.
bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* why = nullptr);
// Writes through a temporary file in the same folder, flushed to disk and renamed over `path`: a crash or
// a full disk leaves the old file or the new one, never a torn one. On failure the old file stays and
// `error` says why. A write beyond the process's file-size limit fails like a full disk (the signal that
// would end the program is ignored), and a `path` that is not a regular file is never replaced. Not
// `durable`: nothing is flushed, for files that may be lost but must never be seen half written (a
// crash may leave the old file, the new one or, at worst, an empty or short one).
bool WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error = nullptr,
                        bool durable = true);
// Removes what writes interrupted by a crash left of their temporary files: ".NAME.XXXXXX" next to
// `path` (the temporaries of that file), or in `dir` (those of every file of a folder that only the game
// writes into). Nothing else is touched. The number removed.
int RemoveInterruptedWrites(const std::string& path);
// Whether WriteAllTextAtomic(path) can be expected to work: its folder exists and may be written, and
// `path` is missing or a regular file. For files asked for on the command line, checked before the run
// so that a typo costs nothing; `why` says what is wrong.
bool CanWriteAtomic(const std::string& path, std::string* why = nullptr);
int RemoveInterruptedWritesIn(const std::string& dir);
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
// One folder for both of the above (--userdir); empty goes back to the XDG folders.
void SetUserFolder(std::string dir);
// What the game keeps only to start faster, and may lose at any time: $XDG_CACHE_HOME/rotrunner (or
// ~/.cache/rotrunner), or the --userdir folder's "cache".
std::string CacheFolder();

}  // namespace Engine::Files
