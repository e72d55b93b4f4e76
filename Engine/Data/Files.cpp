/*
 * Reads and replaces whole files through POSIX calls, and works out the folders for the player's
 * settings, data and cache. Reading goes through ReadFile, which accepts only regular files up to
 * a size limit. Writing fills a temporary file beside the target and renames it over the target at
 * the end, so the old content stays whole until the new one is complete; what an interrupted write
 * leaves behind is recognised by its name and removed by separate calls. Most failures come back
 * as a return value, with an optional text for the reason.
 */
#include "Engine/Data/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Engine::Files {

namespace {
ReadResult Refuse(std::string* why, ReadResult result, const std::string& what) {
    if (why) *why = what;
    return result;
}
std::string TooLarge(size_t limit) {
    // A limit of 67108864 is shown as "64 MB"; one that is no whole number of megabytes, such as
    // 1500, is shown in bytes.
    if (limit % (size_t(1) << 20) == 0) return "larger than " + std::to_string(limit >> 20) + " MB";
    return "larger than " + std::to_string(limit) + " bytes";
}
}  // namespace

// `out` is touched only on success. Missing is reported only when the first look finds no such
// path; every other failure is Unreadable, even if the file vanishes before it is opened.
ReadResult ReadFile(const std::string& path, std::string& out, std::string* why, size_t limit) {
    struct stat st {};
    // Looked at before opening: opening some devices has effects of its own.
    if (::stat(path.c_str(), &st) != 0)
        return Refuse(why, errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable,
                      std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Refuse(why, ReadResult::Unreadable, "not a regular file");
    // Without blocking: a pipe put there after the look above must not hang the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Refuse(why, ReadResult::Unreadable, std::strerror(errno));
    // The message is built before the call, so errno is read before close can change it.
    auto fail = [&](const std::string& what) {
        ::close(fd);
        return Refuse(why, ReadResult::Unreadable, what);
    };
    // Asked again of the open descriptor, because the path may have come to name something else
    // since the first look.
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > limit) return fail(TooLarge(limit));
    std::string text;
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // The reported size is only a first guess; a read of 0 bytes is what ends the loop. A file of
    // 10000 bytes fills its buffer, which grows to 20000 for the read that finds the end. As
    // `done` never exceeds the limit here, limit + 1 always leaves room for a byte, so 0 cannot
    // come from a full buffer.
    while (true) {
        // One byte past the limit tells a file that grew while it was read.
        if (done == text.size()) text.resize(std::min(limit + 1, std::max<size_t>(text.size() * 2, 4096)));
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(std::strerror(errno));
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
        if (done > limit) return fail(TooLarge(limit));
    }
    ::close(fd);
    text.resize(done);
    out = std::move(text);
    return ReadResult::Ok;
}

bool ReadAllText(const std::string& path, std::string& out, std::string* why) {
    return ReadFile(path, out, why) == ReadResult::Ok;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadAllBytes(const std::string& path, std::vector<uint8_t>& out, std::string* why) {
    std::string bytes;
    if (ReadFile(path, bytes, why) != ReadResult::Ok) return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

namespace {
// Takes the reason from errno, so callers put the value back after cleaning up and before calling
// this.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// The temporary file of a write of `name` is ".name." and six letters or digits (mkstemp's).
constexpr size_t TempSuffix = 6;
std::string TempPattern(const std::string& name) {
    return "." + name + "." + std::string(TempSuffix, 'X');
}
// ".save.json.a1B2c3" is a leftover of "save.json": a dot, the name, a dot and six letters or
// digits. The shortest match has 9 characters, a name of one. With `of` null, any name is
// accepted.
bool IsTempName(const std::string& file, const std::string* of) {
    if (file.size() < TempSuffix + 3 || file[0] != '.' || file[file.size() - TempSuffix - 1] != '.')
        return false;
    for (size_t i = file.size() - TempSuffix; i < file.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(file[i]))) return false;
    const std::string name = file.substr(1, file.size() - TempSuffix - 2);
    return of ? name == *of : !name.empty();
}
// A write still under way has a file of the same form, so this must not run at the same time as
// one it would match. A folder that cannot be opened counts as holding none.
int RemoveTemps(const std::string& dir, const std::string* of) {
    int removed = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::string file = e.path().filename().string();
        // Links are never ours: mkstemp makes plain files.
        if (!IsTempName(file, of) || !e.is_regular_file(ec) || e.is_symlink(ec)) continue;
        if (std::filesystem::remove(e.path(), ec)) ++removed;
    }
    return removed;
}
// Beyond RLIMIT_FSIZE the kernel sends SIGXFSZ, which ends the program unless it is ignored; ignored,
// the write fails with EFBIG like any full disk. A handler the program set itself is kept.
void IgnoreFileSizeSignal() {
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}
}  // namespace

int RemoveInterruptedWrites(const std::string& path) {
    std::filesystem::path target(path);
    const std::string name = target.filename().string();
    return RemoveTemps(target.has_parent_path() ? target.parent_path().string() : ".", &name);
}

// Only the folder has to be writable, since a rename replaces the entry and not the old file's
// content. The answer holds for this moment; the write itself can still fail.
bool CanWriteAtomic(const std::string& path, std::string* why) {
    std::filesystem::path target(path);
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    auto refuse = [&](const std::string& what) {
        if (why) *why = what;
        return false;
    };
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return refuse("no folder " + dir);
    if (::access(dir.c_str(), W_OK) != 0)
        return refuse("cannot write into " + dir + ": " + std::strerror(errno));
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return refuse(path + " is not a regular file");
    return true;
}

int RemoveInterruptedWritesIn(const std::string& dir) {
    return RemoveTemps(dir, nullptr);
}

bool WriteAllTextAtomic(const std::string& path, const std::string& text, std::string* error, bool durable) {
    IgnoreFileSizeSignal();
    std::filesystem::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error) *error = "cannot replace " + path + ": not a regular file";
        return false;
    }
    // In the target's own folder, because rename works only within one file system.
    std::string tmp = (std::filesystem::path(dir) / TempPattern(target.filename().string())).string();
    // mkstemp replaces the X's in `tmp` itself, so from here on it holds the real name. It creates
    // the file for its owner alone, hence the chmod before the rename.
    int fd = mkstemp(tmp.data());
    if (fd < 0) return Fail(error, "cannot create a temporary file in " + dir);
    size_t done = 0;
    // write may take fewer bytes than asked, so it goes on from where it stopped.
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = e;
            return Fail(error, "cannot write " + path);
        }
        done += static_cast<size_t>(n);
    }
    // For a durable write the content reaches the disk before the rename; otherwise a power cut
    // could leave the new name on incomplete data.
    if ((durable && ::fsync(fd) != 0) || ::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return Fail(error, "cannot flush " + path);
    }
    ::chmod(tmp.c_str(), 0644);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return Fail(error, "cannot replace " + path);
    }
    if (!durable) return true;
    // The rename itself must reach the disk too.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    // The new file is already in place, so a folder that cannot be opened or flushed does not turn
    // the result into a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool CreateDirectories(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The folder itself is tested because create_directories also returns false when it already
    // existed.
    return std::filesystem::is_directory(path, ec);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // A file that was not there counts as deleted: remove reports an error only when it could not
    // do its work.
    return !ec;
}

// Plain names without the folder, not searched in subfolders and in no particular order. A missing
// folder gives an empty list.
std::vector<std::string> ListFiles(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file()) out.push_back(e.path().filename().string());
    return out;
}

namespace {
// With the variable unset and HOME at /home/me, ".config" gives /home/me/.config/rotrunner.
// Without HOME the path starts from the current folder.
std::string XdgFolder(const char* var, const char* fallbackUnderHome) {
    const char* v = std::getenv(var);
    std::string base;
    // A relative value is invalid by the XDG rules and is ignored.
    if (v && v[0] == '/') {
        base = v;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/" + fallbackUnderHome;
    }
    return base + "/rotrunner";
}
}  // namespace

namespace {
// Empty means not set, and the XDG folders apply. Once set, settings and data share this folder
// and the cache gets a subfolder of it. The functions below only name folders and do not create
// them.
std::string g_userFolder;
}

void SetUserFolder(std::string dir) {
    g_userFolder = std::move(dir);
}
std::string ConfigFolder() {
    return g_userFolder.empty() ? XdgFolder("XDG_CONFIG_HOME", ".config") : g_userFolder;
}
std::string PersistentDataFolder() {
    return g_userFolder.empty() ? XdgFolder("XDG_DATA_HOME", ".local/share") : g_userFolder;
}
std::string CacheFolder() {
    return g_userFolder.empty() ? XdgFolder("XDG_CACHE_HOME", ".cache") : g_userFolder + "/cache";
}

}  // namespace Engine::Files
