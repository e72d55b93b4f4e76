// Whole-file reads: only regular files, never blocking, never without bound; and what the loaders
// that read saves and settings tell about a file they cannot read.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Engine/Data/Files.h"
#include "Engine/Data/Settings.h"
#include "Scripts/Player/SaveUtil.h"
#include "tests/Player/PlayerFixture.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;

namespace {

// Things that may stand where a file is wanted; each is refused at once and read not at all.
void MakeNonFiles(const TestSupport::TempDir& dir, std::vector<std::string>& paths) {
    std::filesystem::create_directories(dir.File("folder"));
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
    // that opened it plainly would hang the test. If the FIFO cannot be made, the ASSERT returns
    // with `paths` still empty and the failure is recorded.
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    // The device gives zeros without end, so a read up to end of file would not finish. Being
    // reached through a link, it also checks that the kind of the target is what counts.
    std::filesystem::create_symlink("/dev/zero", dir.File("endless"));
    std::filesystem::create_symlink("/dev/urandom", dir.File("random"));
    paths = {dir.File("folder"), dir.File("fifo"), dir.File("endless"), dir.File("random")};
}

}  // namespace

TEST(FileRead, OnlyRegularFilesOfBoundedSizeAreRead) {
    TestSupport::TempDir dir;
    std::vector<std::string> nonFiles;
    MakeNonFiles(dir, nonFiles);
    for (const std::string& p : nonFiles) {
        SCOPED_TRACE(p);
        // The text starts with a known value to show that a refused read leaves the caller's
        // string untouched.
        std::string text = "kept", why;
        EXPECT_EQ(Files::ReadFile(p, text, &why), Files::ReadResult::Unreadable);
        EXPECT_EQ(why, "not a regular file");
        EXPECT_EQ(text, "kept");
    }
    std::string text, why;
    EXPECT_EQ(Files::ReadFile(dir.File("none"), text, &why), Files::ReadResult::Missing);
    // A missing parent folder counts as a missing file too, not as one that cannot be read.
    EXPECT_EQ(Files::ReadFile(dir.File("none/deeper"), text, &why), Files::ReadResult::Missing);

    dir.Write("big", std::string(5000, 'x'));
    // The last argument is the largest size accepted, and it is inclusive: 5000 bytes are refused
    // at 4096 and read at 5000.
    EXPECT_EQ(Files::ReadFile(dir.File("big"), text, &why, 4096), Files::ReadResult::Unreadable);
    EXPECT_EQ(why, "larger than 4096 bytes");
    ASSERT_EQ(Files::ReadFile(dir.File("big"), text, &why, 5000), Files::ReadResult::Ok);
    EXPECT_EQ(text.size(), 5000u);
    dir.Write("empty", "");
    // An empty file is a success. `text` still holds 5000 characters from the read above, so this
    // also checks that the old content is cleared.
    ASSERT_TRUE(Files::ReadAllText(dir.File("empty"), text));
    EXPECT_TRUE(text.empty());
    // A link to a regular file is read through.
    std::filesystem::create_symlink(dir.File("big"), dir.File("link"));
    ASSERT_TRUE(Files::ReadAllText(dir.File("link"), text));
    EXPECT_EQ(text.size(), 5000u);
}

TEST(FileRead, AFileWithoutReadPermissionIsUnreadableNotMissing) {
    // Permission bits do not stop root, so the read is made by a child that gives up root first.
    TestSupport::TempDir dir;
    dir.Write("secret", "{}");
    ::chmod(dir.Path().c_str(), 0755);
    ::chmod(dir.File("secret").c_str(), 0600);
    // There are two ways to be refused. Under root the file stays at mode 0600 and the child
    // becomes another user; otherwise mode 0 shuts out even the owner, and the child can stay who
    // it is.
    const bool root = ::geteuid() == 0;
    if (!root) ::chmod(dir.File("secret").c_str(), 0);
    // The child leaves through _exit, so the destructors and exit handlers it shares with the
    // parent do not run a second time.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to go first, because after setuid the process no longer has the right to
        // change it. Exit code 3 tells a failed switch of user apart from a wrong read result,
        // which gives 1.
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string text, why;
        Files::ReadResult r = Files::ReadFile(dir.File("secret"), text, &why);
        ::_exit(r == Files::ReadResult::Unreadable && why == std::strerror(EACCES) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only if the child exited by itself and was not ended by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileRead, ASettingsFileThatIsNoFileGivesTheDefaultsAtOnce) {
    TestSupport::TempDir dir;
    std::vector<std::string> nonFiles;
    MakeNonFiles(dir, nonFiles);
    for (const std::string& p : nonFiles) {
        SCOPED_TRACE(p);
        Settings s;
        std::string error;
        EXPECT_FALSE(s.Open(p, &error));
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        // Nothing was loaded, so the fallback handed to GetInt comes back.
        EXPECT_EQ(s.GetInt("KeyJump", 32), 32);
    }
}

// Puts a save that cannot be opened beside a good one and starts the player manager. The bad one
// has to be reported with the right cause, and the good one has to become the current player in
// spite of it.
TEST(FileRead, ASaveThatCannotBeOpenedIsToldAsUnreadableNotDamaged) {
    std::vector<std::string> kinds = {"folder", "fifo", "endless"};
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        PlayerTest::ProfileFolder f;
        Files::CreateDirectories(f.Players());
        const std::string bad = f.SaveOf("Bad");
        if (kind == "folder") std::filesystem::create_directories(bad);
        if (kind == "fifo") ASSERT_EQ(::mkfifo(bad.c_str(), 0644), 0);
        if (kind == "endless") std::filesystem::create_symlink("/dev/zero", bad);
        f.WriteSave("Good",
                    Player::SaveUtil::Encrypt("{\"name\": \"Good\", \"coinCount\": 5, \"diamondCount\": 0, "
                                              "\"stageGoalStatusList\": []}"));
        // The list joins the names with '-'. The bad profile comes first, so Init meets it before
        // it finds one that loads.
        Settings::Main().SetString("playerList", "Bad-Good");
        TestSupport::LogCapture log;
        Player::PlayerManager::Init();
        EXPECT_NE(log.All().find("用户“Bad”的存档文件打不开"), std::string::npos) << log.All();
        // The message for damaged saves must not appear: the content was not read, so nothing is
        // known about it.
        EXPECT_EQ(log.All().find("已损坏"), std::string::npos) << log.All();
        EXPECT_EQ(Player::PlayerManager::CurrentPlayerName(), "Good");
        // The unreadable profile stays in the list and moves behind the one that loaded, so it is
        // not lost for the player.
        EXPECT_EQ(f.ListOnDisk(), "Good-Bad");

        Player::PlayerSave p;
        std::string error;
        Player::SaveUtil::Fault fault = Player::SaveUtil::Fault::None;
        // Loads the same path directly, to check that the caller gets the cause as a value and not
        // just in the log.
        EXPECT_FALSE(Player::SaveUtil::Load(bad, p, &error, &fault));
        EXPECT_EQ(fault, Player::SaveUtil::Fault::Unreadable);
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

// A temporary is known by its name: a dot, the name of the target file, another dot and six
// letters or digits. The lists below hold names that fit and names that miss by one detail, since
// removing too much would cost the player files.
TEST(FileWrite, TemporariesOfInterruptedWritesAreRemovedAtTheNextStart) {
    PlayerTest::ProfileFolder f;
    const std::string config = std::filesystem::path(f.SettingsFile()).parent_path().string();
    Files::CreateDirectories(config);
    Files::CreateDirectories(f.Players());
    // Left by writes killed before their rename.
    const char* ours[] = {".settings.json.Ab3xZ9", ".settings.json.000000"};
    // In the players folder the middle part may be the name of any profile, including one outside
    // ASCII and one that itself begins with a dot.
    const char* oursInPlayers[] = {".A.q1W2e3", ".僵尸.zzzzzz", "..A.123456"};
    // Not ours, or not temporaries: kept.
    const char* othersInConfig[] = {".settings.json.tmp", ".settings.json.Ab3xZ", ".other.Ab3xZ9",
                                    "notes.txt", "settings.json.Ab3xZ9"};
    // In turn: no dots around a name, no ending, five characters in place of six, a seventh
    // character, and nothing between the two dots.
    const char* othersInPlayers[] = {"A", ".A", ".A.q1W2e", ".A.q1W2e3~", "..123456"};
    for (const char* n : ours) TestSupport::TempDir::WriteTo(config + "/" + n, "half");
    for (const char* n : othersInConfig) TestSupport::TempDir::WriteTo(config + "/" + n, "keep");
    for (const char* n : oursInPlayers) TestSupport::TempDir::WriteTo(f.Players() + "/" + n, "half");
    for (const char* n : othersInPlayers) TestSupport::TempDir::WriteTo(f.Players() + "/" + n, "keep");
    // A folder or a link of that name is no temporary of ours either.
    std::filesystem::create_directories(config + "/.settings.json.Folder");
    // "linked" has six letters, like "Folder" above, so the name fits and only the kind of the
    // entry can save it.
    std::filesystem::create_symlink(config + "/notes.txt", f.Players() + "/.B.linked");
    f.WriteSave("A",
                Player::SaveUtil::Encrypt(
                    "{\"name\": \"A\", \"coinCount\": 1, \"diamondCount\": 0, \"stageGoalStatusList\": []}"));

    Settings::Main().Open(f.SettingsFile());
    Player::PlayerManager::Init();
    for (const char* n : ours) EXPECT_FALSE(Files::Exists(config + "/" + n)) << n;
    for (const char* n : oursInPlayers) EXPECT_FALSE(Files::Exists(f.Players() + "/" + n)) << n;
    for (const char* n : othersInConfig) EXPECT_TRUE(Files::Exists(config + "/" + n)) << n;
    for (const char* n : othersInPlayers) EXPECT_TRUE(Files::Exists(f.Players() + "/" + n)) << n;
    EXPECT_TRUE(Files::IsDirectory(config + "/.settings.json.Folder"));
    // Asks about the link itself; a plain existence check would follow it to notes.txt.
    EXPECT_TRUE(std::filesystem::is_symlink(f.Players() + "/.B.linked"));
}

// A soft limit of 16 bytes stops a write of 100. By default SIGXFSZ would end the process, so exit
// code 0 also shows that the writer kept the signal from doing that and got EFBIG as an error. The
// child then finds "old" still in the file and one file in the folder, so no temporary is left
// behind.
TEST(FileWrite, AWriteBeyondTheFileSizeLimitFailsLikeAFullDisk) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("save");
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "old"));
    // In a child: the signal is at its default there, as at the start of the game, and the limit
    // must not reach the rest of the suite.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            struct rlimit tiny {};
            getrlimit(RLIMIT_FSIZE, &tiny);
            tiny.rlim_cur = 16;
            setrlimit(RLIMIT_FSIZE, &tiny);
            std::string error;
            bool written = Files::WriteAllTextAtomic(path, std::string(100, 'n'), &error);
            std::string text;
            Files::ReadAllText(path, text);
            bool told = error.find(std::strerror(EFBIG)) != std::string::npos;
            std::_Exit(!written && told && text == "old" && Files::ListFiles(dir.Path()).size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A rename puts a new file in the place of a FIFO without complaint, so the writer has to look at
// the kind of the target before it begins.
TEST(FileWrite, APathThatIsNoRegularFileIsNeverReplaced) {
    TestSupport::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
    std::filesystem::create_directories(dir.File("folder"));
    for (const char* name : {"fifo", "folder"}) {
        std::string error;
        EXPECT_FALSE(Files::WriteAllTextAtomic(dir.File(name), "x", &error)) << name;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    EXPECT_FALSE(Files::IsRegularFile(dir.File("fifo")));
    EXPECT_TRUE(Files::IsDirectory(dir.File("folder")));
    // ListFiles counts neither the FIFO nor the folder, so a result of 0 leaves room for no other
    // file.
    EXPECT_EQ(Files::ListFiles(dir.Path()).size(), 0u) << "no temporary file is left";
}
