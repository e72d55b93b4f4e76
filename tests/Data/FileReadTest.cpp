// Whole-file reads: only regular files, never blocking, never without bound; and what the loaders
// that read saves and settings tell about a file they cannot read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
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
        std::string text = "kept", why;
        EXPECT_EQ(Files::ReadFile(p, text, &why), Files::ReadResult::Unreadable);
        EXPECT_EQ(why, "not a regular file");
        EXPECT_EQ(text, "kept");
    }
    std::string text, why;
    EXPECT_EQ(Files::ReadFile(dir.File("none"), text, &why), Files::ReadResult::Missing);
    EXPECT_EQ(Files::ReadFile(dir.File("none/deeper"), text, &why), Files::ReadResult::Missing);

    dir.Write("big", std::string(5000, 'x'));
    EXPECT_EQ(Files::ReadFile(dir.File("big"), text, &why, 4096), Files::ReadResult::Unreadable);
    EXPECT_EQ(why, "larger than 4096 bytes");
    ASSERT_EQ(Files::ReadFile(dir.File("big"), text, &why, 5000), Files::ReadResult::Ok);
    EXPECT_EQ(text.size(), 5000u);
    dir.Write("empty", "");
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
    const bool root = ::geteuid() == 0;
    if (!root) ::chmod(dir.File("secret").c_str(), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        std::string text, why;
        Files::ReadResult r = Files::ReadFile(dir.File("secret"), text, &why);
        ::_exit(r == Files::ReadResult::Unreadable && why == std::strerror(EACCES) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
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
        EXPECT_EQ(s.GetInt("KeyJump", 32), 32);
    }
}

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
        Settings::Main().SetString("playerList", "Bad-Good");
        TestSupport::LogCapture log;
        Player::PlayerManager::Init();
        EXPECT_NE(log.All().find("用户“Bad”的存档文件打不开"), std::string::npos) << log.All();
        EXPECT_EQ(log.All().find("已损坏"), std::string::npos) << log.All();
        EXPECT_EQ(Player::PlayerManager::CurrentPlayerName(), "Good");
        EXPECT_EQ(f.ListOnDisk(), "Good-Bad");

        Player::PlayerSave p;
        std::string error;
        Player::SaveUtil::Fault fault = Player::SaveUtil::Fault::None;
        EXPECT_FALSE(Player::SaveUtil::Load(bad, p, &error, &fault));
        EXPECT_EQ(fault, Player::SaveUtil::Fault::Unreadable);
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}
