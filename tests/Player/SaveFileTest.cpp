// Save files and the profile list: the exact file format, the list flows, damaged files and unsafe names.
#include <sys/resource.h>

#include <csignal>

#include "Engine/Core/World.h"
#include "Engine/UI/Text.h"
#include "Scripts/Player/SaveUtil.h"
#include "Scripts/UI/Subtitle.h"
#include "tests/Player/PlayerFixture.h"

using Player::PlayerManager;
using Player::PlayerSave;
using Player::SaveUtil;
using Stage::StageStatus;

namespace PlayerTest {

namespace {
const char* NewProfileA =
    "{\n    \"name\": \"A\",\n    \"coinCount\": 0,\n    \"diamondCount\": 0,\n    \"stageGoalStatusList\": "
    "[]\n}";
// Base64 of NewProfileA, worked out by another encoder.
const char* NewProfileABase64 =
    "ewogICAgIm5hbWUiOiAiQSIsCiAgICAiY29pbkNvdW50IjogMCwKICAgICJkaWFtb25kQ291bnQiOiAwLAogICAgInN0YWdlR29hbFN0"
    "YXR1c0xpc3QiOiBbXQp9";

// A whole save's JSON: the game writes every member, and a file without one is damaged.
std::string SaveJson(const std::string& name, const std::string& coins, const std::string& results = "[]",
                     const std::string& diamonds = "0") {
    return "{\"name\": \"" + name + "\", \"coinCount\": " + coins + ", \"diamondCount\": " + diamonds +
           ", \"stageGoalStatusList\": " + results + "}";
}
std::string SaveJson(const std::string& name, int coins, const std::string& results = "[]") {
    return SaveJson(name, std::to_string(coins), results);
}
}  // namespace

TEST(SaveUtil, Base64OfTheStandardAlphabetWithPadding) {
    struct Case {
        const char* plain;
        const char* coded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"},
                 {"\xff\xfe?", "//4/"},
                 {"僵尸", "5YO15bC4"}};
    for (const Case& c : cases) {
        EXPECT_EQ(SaveUtil::Encrypt(c.plain), c.coded) << c.plain;
        std::string back;
        EXPECT_TRUE(SaveUtil::Decrypt(c.coded, back)) << c.coded;
        EXPECT_EQ(back, c.plain);
    }
    // A line break at the end (a hand-edited file) is no damage; anything else that is not Base64 is.
    EXPECT_EQ(SaveUtil::Decrypt("Zm9v\n"), "foo");
    for (const char* bad : {"Zm9", "Zm9v=", "Zg=a", "Z===", "Zm 9v", "Zm9v@AAA", "=Zm9", "Zg==Zg=="}) {
        std::string out;
        EXPECT_FALSE(SaveUtil::Decrypt(bad, out)) << bad;
    }
}

TEST(SaveFile, ANewProfileIsExactlyTheBase64OfItsIndentedJson) {
    ProfileFolder f;
    PlayerManager::Init();
    EXPECT_TRUE(PlayerManager::PlayerNames().empty());
    EXPECT_EQ(PlayerManager::CurrentPlayer(), nullptr);
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "-");

    ASSERT_TRUE(PlayerManager::CreatePlayer("A"));
    EXPECT_EQ(f.Read(f.SaveOf("A")), NewProfileABase64);
    EXPECT_EQ(SaveUtil::Decrypt(f.Read(f.SaveOf("A"))), NewProfileA);
    EXPECT_EQ(f.ListOnDisk(), "A");
    // Nothing else in the folder: no extension, no temporary file left behind.
    EXPECT_EQ(Engine::Files::ListFiles(f.Players()), std::vector<std::string>{"A"});

    // Members in order, results as integers; NoDamage (4) reads back as NoDamage.
    PlayerSave* a = PlayerManager::CurrentPlayer();
    a->coinCount = 120;
    a->diamondCount = 3;
    a->SetStageStatus(0, StageStatus::NoDamage);
    a->SetStageStatus(1, StageStatus::ReachedBothGoalsAndNoDamage);
    ASSERT_TRUE(PlayerManager::SaveCurrentPlayer());
    EXPECT_EQ(SaveUtil::Decrypt(f.Read(f.SaveOf("A"))),
              "{\n    \"name\": \"A\",\n    \"coinCount\": 120,\n    \"diamondCount\": 3,\n"
              "    \"stageGoalStatusList\": [\n        4,\n        7\n    ]\n}");
    PlayerSave back;
    ASSERT_TRUE(SaveUtil::Load(f.SaveOf("A"), back));
    EXPECT_EQ(back.coinCount, 120);
    EXPECT_EQ(back.stageGoalStatusList,
              (std::vector<StageStatus>{StageStatus::NoDamage, StageStatus::ReachedBothGoalsAndNoDamage}));
    // Readers take any layout.
    f.WriteSave("B", SaveUtil::Encrypt(
                         "{\"stageGoalStatusList\":[3],\"diamondCount\":0,\"name\":\"B\",\"coinCount\":9}"));
    ASSERT_TRUE(SaveUtil::Load(f.SaveOf("B"), back));
    EXPECT_EQ(back.coinCount, 9);
    EXPECT_EQ(back.diamondCount, 0);
}

TEST(SaveFile, TheListFollowsCreatingSelectingRenamingAndDeleting) {
    ProfileFolder f;
    PlayerManager::Init();
    ASSERT_TRUE(PlayerManager::CreatePlayer("A"));
    ASSERT_TRUE(PlayerManager::CreatePlayer("B"));
    EXPECT_EQ(f.ListOnDisk(), "B-A");
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "B");

    // Selecting A reads its file.
    f.WriteSave("A", SaveUtil::Encrypt(SaveJson("A", 77)));
    ASSERT_TRUE(PlayerManager::SetCurrentPlayerName("A"));
    EXPECT_EQ(PlayerManager::CurrentPlayer()->coinCount, 77);
    EXPECT_EQ(f.ListOnDisk(), "A-B");

    // A new name for a profile that is not current: the file moves, the list keeps its order.
    ASSERT_TRUE(PlayerManager::SetCurrentPlayerName("B"));
    ASSERT_EQ(f.ListOnDisk(), "B-A");
    ASSERT_TRUE(PlayerManager::RenamePlayer("A", "C"));
    EXPECT_FALSE(Engine::Files::Exists(f.SaveOf("A")));
    EXPECT_EQ(SaveUtil::Decrypt(f.Read(f.SaveOf("C"))).find("\"name\": \"C\""), 6u);
    EXPECT_EQ(f.ListOnDisk(), "B-C");
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "B");
    // The current profile renamed stays current, as the same record.
    PlayerSave* b = PlayerManager::CurrentPlayer();
    ASSERT_TRUE(PlayerManager::RenamePlayer("B", "D"));
    EXPECT_EQ(PlayerManager::CurrentPlayer(), b);
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "D");
    EXPECT_EQ(f.ListOnDisk(), "D-C");
    // Renaming to the same name keeps the file (saving then deleting it would lose the profile).
    ASSERT_TRUE(PlayerManager::RenamePlayer("D", "D"));
    EXPECT_TRUE(Engine::Files::Exists(f.SaveOf("D")));

    // Deleting the current profile makes the next one current, loading its file.
    PlayerManager::DeletePlayer("D");
    EXPECT_FALSE(Engine::Files::Exists(f.SaveOf("D")));
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "C");
    EXPECT_EQ(PlayerManager::CurrentPlayer()->coinCount, 77);
    EXPECT_EQ(f.ListOnDisk(), "C");
    PlayerManager::DeletePlayer("C");
    EXPECT_EQ(PlayerManager::CurrentPlayer(), nullptr);
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "-");
    EXPECT_EQ(f.ListOnDisk(), "");
    EXPECT_TRUE(Engine::Files::ListFiles(f.Players()).empty());

    // The next start reads the list back, current first.
    ASSERT_TRUE(PlayerManager::CreatePlayer("E"));
    ASSERT_TRUE(PlayerManager::CreatePlayer("F"));
    PlayerManager::Clear();
    PlayerManager::Init();
    EXPECT_EQ(PlayerManager::PlayerNames(), (std::vector<std::string>{"F", "E"}));
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "F");
}

TEST(SaveFile, StageResultsAndBrains) {
    PlayerSave p("A");
    p.SetStageStatus(0, StageStatus::ReachedFirstGoal);
    p.SetStageStatus(0, StageStatus::ReachedBothGoals);  // won again
    EXPECT_EQ(p.stageGoalStatusList, std::vector<StageStatus>{StageStatus::ReachedBothGoals});
    p.SetStageStatus(1, StageStatus::CompletedOnly);
    // A gallery or a later stage won out of order must not pass for the next story stage.
    for (int id : {5, 91, -1}) p.SetStageStatus(id, StageStatus::NoDamage);
    EXPECT_EQ(p.stageGoalStatusList.size(), 2u);
    p.SetStageStatus(2, StageStatus::NoDamage);  // the next story stage
    EXPECT_EQ(p.stageGoalStatusList.size(), 3u);
    EXPECT_EQ(p.GetStageStatus(2), StageStatus::NoDamage);
    EXPECT_FALSE(p.StageCompleted(3));
    EXPECT_FALSE(p.StageCompleted(-1));

    PlayerSave q("B");
    q.stageGoalStatusList = {StageStatus::CompletedOnly, StageStatus::ReachedBothGoals,
                             StageStatus::ReachedBothGoalsAndNoDamage};
    EXPECT_EQ(q.GetBrainCount(0, 6), 7);
    EXPECT_EQ(q.GetBrainCount(7, 16), 0);
    EXPECT_EQ(q.GetBrainCount(1, 1), 3);
    EXPECT_EQ(q.CompletedStoryStage(), 3);
}

TEST(SaveFile, ADamagedOrMissingSaveIsReportedKeptAndSkipped) {
    struct Case {
        const char* kind;
        std::string content;
        bool present;
    } cases[] = {
        {"not Base64", "this is not base64!", true},
        {"not JSON", SaveUtil::Encrypt("{\"name\": \"Bad\", \"coinCount\": 1"), true},
        {"not UTF-8", SaveUtil::Encrypt("{\"name\": \"\xff\xfe\"}"), true},
        {"a list", SaveUtil::Encrypt("[1, 2]"), true},
        {"a text for a number", SaveUtil::Encrypt("{\"name\": \"Bad\", \"coinCount\": \"many\"}"), true},
        {"a number too large", SaveUtil::Encrypt("{\"coinCount\": 99999999999}"), true},
        {"no list of results", SaveUtil::Encrypt("{\"stageGoalStatusList\": 3}"), true},
        {"a result out of range", SaveUtil::Encrypt("{\"stageGoalStatusList\": [1, 9]}"), true},
        {"a number beyond a double", SaveUtil::Encrypt(SaveJson("Bad", "1e400")), true},
        {"nested deeper than any save",
         SaveUtil::Encrypt(SaveJson("Bad", std::string(50000, '[') + std::string(50000, ']'))), true},
        {"an integer above 64 bits", SaveUtil::Encrypt(SaveJson("Bad", "18446744073709551615")), true},
        {"a result that wraps to 3", SaveUtil::Encrypt(SaveJson("Bad", "0", "[4294967299]")), true},
        {"a negative coin count", SaveUtil::Encrypt(SaveJson("Bad", -5)), true},
        {"a negative diamond count", SaveUtil::Encrypt(SaveJson("Bad", "0", "[]", "-1")), true},
        {"an empty object", SaveUtil::Encrypt("{}"), true},
        {"a member missing", SaveUtil::Encrypt("{\"name\": \"Bad\", \"coinCount\": 1, \"diamondCount\": 0}"),
         true},
        {"an empty file", "", true},
        {"missing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ProfileFolder f;
        if (c.present) f.WriteSave("Bad", c.content);
        f.WriteSave("Good", SaveUtil::Encrypt(SaveJson("Good", 5)));
        Engine::Settings::Main().SetString("playerList", "Bad-Good");
        TestSupport::LogCapture log;

        PlayerManager::Init();
        // The player is told which profile; the next one is played; the bad one stays listed and on disk.
        EXPECT_NE(log.All().find("用户“Bad”"), std::string::npos) << log.All();
        ASSERT_NE(PlayerManager::CurrentPlayer(), nullptr);
        EXPECT_EQ(PlayerManager::CurrentPlayerName(), "Good");
        EXPECT_EQ(PlayerManager::CurrentPlayer()->coinCount, 5);
        EXPECT_EQ(f.ListOnDisk(), "Good-Bad");
        EXPECT_EQ(Engine::Files::Exists(f.SaveOf("Bad")), c.present);
        if (c.present) {
            EXPECT_EQ(f.Read(f.SaveOf("Bad")), c.content);
        }

        // Nothing done with it writes over it or takes the current profile away.
        EXPECT_FALSE(PlayerManager::SetCurrentPlayerName("Bad"));
        EXPECT_EQ(PlayerManager::CurrentPlayerName(), "Good");
        EXPECT_FALSE(PlayerManager::RenamePlayer("Bad", "New"));
        EXPECT_FALSE(Engine::Files::Exists(f.SaveOf("New")));
        if (c.present) {
            EXPECT_FALSE(PlayerManager::CreatePlayer("Bad"));
            EXPECT_EQ(f.Read(f.SaveOf("Bad")), c.content);
        }
        EXPECT_EQ(f.ListOnDisk(), "Good-Bad");

        // Deleting the current profile skips the damaged one too; only then is there none.
        PlayerManager::DeletePlayer("Good");
        EXPECT_EQ(PlayerManager::CurrentPlayer(), nullptr);
        EXPECT_EQ(f.ListOnDisk(), "Bad");
        // The player may delete it on purpose.
        PlayerManager::DeletePlayer("Bad");
        EXPECT_FALSE(Engine::Files::Exists(f.SaveOf("Bad")));
    }
}

TEST(SaveFile, UnsafeNamesAreRefusedWithNothingWritten) {
    const std::string tooLong(33, 'x');
    std::string longest;
    for (int i = 0; i < 32; ++i) longest += "僵";
    const char* names[] = {"",     ".",    "..",    "../evil", "../../evil", "a/b",     "a\\b",
                           "a\nb", "a\tb", "a\x7f", "a-b",     "\xe5\x83",   "\xc0\xaf"};
    std::vector<std::string> all(std::begin(names), std::end(names));
    all.push_back(tooLong);
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        ProfileFolder f;
        PlayerManager::Init();
        TestSupport::LogCapture log;
        EXPECT_FALSE(PlayerManager::IsValidPlayerName(name));
        EXPECT_FALSE(PlayerManager::CreatePlayer(name));
        EXPECT_FALSE(log.messages.empty());
        EXPECT_EQ(PlayerManager::CurrentPlayer(), nullptr);
        EXPECT_TRUE(Engine::Files::ListFiles(f.Players()).empty());
        EXPECT_FALSE(Engine::Files::Exists(f.dir.File("data/rotrunner/evil")));
        EXPECT_FALSE(Engine::Files::Exists(f.dir.File("data/evil")));
        EXPECT_EQ(f.ListOnDisk(), "<none>");
    }
    ProfileFolder f;
    PlayerManager::Init();
    EXPECT_TRUE(PlayerManager::CreatePlayer(longest));
    EXPECT_TRUE(PlayerManager::CreatePlayer("僵尸 君.1"));
    ASSERT_TRUE(PlayerManager::CreatePlayer("ok"));
    EXPECT_FALSE(PlayerManager::RenamePlayer("ok", "../evil"));
    EXPECT_TRUE(Engine::Files::Exists(f.SaveOf("ok")));
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "ok");

    // Names that came from a hand-edited list are never used as paths either.
    f.WriteSave("victim", SaveUtil::Encrypt(SaveJson("victim", 0)));
    std::string outside = f.dir.File("data/rotrunner/outside");
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(outside, SaveUtil::Encrypt("{}")));
    Engine::Settings::Main().SetString("playerList", "../outside-Players/victim");
    PlayerManager::Clear();
    PlayerManager::Init();
    EXPECT_EQ(PlayerManager::CurrentPlayer(), nullptr);
    PlayerManager::DeletePlayer("../outside");
    PlayerManager::DeletePlayer("Players/victim");
    EXPECT_TRUE(Engine::Files::Exists(outside));
    EXPECT_TRUE(Engine::Files::Exists(f.SaveOf("victim")));
    EXPECT_TRUE(PlayerManager::PlayerNames().empty());

    // Empty pieces of a hand-edited list stay entries the player sees and can delete, touching no file.
    Engine::Settings::Main().SetString("playerList", "victim--ok-");
    PlayerManager::Clear();
    PlayerManager::Init();
    EXPECT_EQ(PlayerManager::PlayerNames(), (std::vector<std::string>{"victim", "", "ok", ""}));
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "victim");
    PlayerManager::DeletePlayer("");
    PlayerManager::DeletePlayer("");
    EXPECT_EQ(f.ListOnDisk(), "victim-ok");
    EXPECT_TRUE(Engine::Files::Exists(f.SaveOf("victim")));
    EXPECT_TRUE(Engine::Files::Exists(f.SaveOf("ok")));
}

TEST(SaveFile, ASaveCutShortBeforeTheRenameKeepsTheOldFile) {
    ProfileFolder f;
    // A stage scene: no dialogs, only the subtitle line.
    Engine::World world;
    Engine::GameObject* line = world.CreateObject("Subtitle");
    auto* subtitle = line->AddComponent<UI::Subtitle>();
    subtitle->text = world.CreateObject("Text", &line->transform())->AddComponent<Engine::UIText>();
    line->SetActive(false);
    PlayerManager::Init();
    ASSERT_TRUE(PlayerManager::CreatePlayer("A"));
    const std::string before = f.Read(f.SaveOf("A"));
    PlayerManager::CurrentPlayer()->coinCount = 50;

    // A disk that fills up while the new file is written: the write stops after 16 bytes.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    TestSupport::LogCapture log;
    bool saved = PlayerManager::SaveCurrentPlayer();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(f.Read(f.SaveOf("A")), before);
    EXPECT_EQ(Engine::Files::ListFiles(f.Players()), std::vector<std::string>{"A"});
    EXPECT_NE(log.All().find("用户“A”的存档未能保存"), std::string::npos) << log.All();
    EXPECT_TRUE(line->activeSelf());
    EXPECT_NE(subtitle->text->Text().find("用户“A”的存档未能保存"), std::string::npos);
    // The progress is still in memory and reaches the disk once there is room.
    ASSERT_TRUE(PlayerManager::SaveCurrentPlayer());
    PlayerSave back;
    ASSERT_TRUE(SaveUtil::Load(f.SaveOf("A"), back));
    EXPECT_EQ(back.coinCount, 50);

    // A profile whose first file cannot be written is not made at all.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    bool created = PlayerManager::CreatePlayer("B");
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(created);
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "A");
    EXPECT_EQ(f.ListOnDisk(), "A");
}

TEST(SaveFile, ASaveLeftByALostListIsTakenBackNotOverwritten) {
    ProfileFolder f;
    f.WriteSave("A", SaveUtil::Encrypt(SaveJson("A", 7, "[3]")));
    PlayerManager::Init();  // the settings file was lost: no list
    ASSERT_TRUE(PlayerManager::CreatePlayer("A"));
    EXPECT_EQ(PlayerManager::CurrentPlayer()->coinCount, 7);
    EXPECT_EQ(PlayerManager::CurrentPlayer()->CompletedStoryStage(), 1);
    EXPECT_EQ(f.ListOnDisk(), "A");
    // A new name never replaces such a file either.
    f.WriteSave("Z", SaveUtil::Encrypt(SaveJson("Z", 1)));
    EXPECT_FALSE(PlayerManager::RenamePlayer("A", "Z"));
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "A");
    EXPECT_NE(SaveUtil::Decrypt(f.Read(f.SaveOf("Z"))).find("\"coinCount\": 1"), std::string::npos);
}

}  // namespace PlayerTest

// A profile's ghosts live beside its save under its name; they follow a new name and go with the
// profile, and another profile's ghosts (even of a name that starts the same) are left alone.
TEST(SaveFile, GhostsFollowTheirProfileThroughARenameAndADeletion) {
    PlayerTest::ProfileFolder folder;
    PlayerManager::Init();
    ASSERT_TRUE(PlayerManager::CreatePlayer("A"));
    ASSERT_TRUE(PlayerManager::CreatePlayer("AB"));
    const std::string ghostA = PlayerManager::GhostFileOf("A", "Stages/Meadow");
    EXPECT_EQ(ghostA, folder.Players() + "/A-Stages.Meadow.ghost");
    const std::string ghostAB = PlayerManager::GhostFileOf("AB", "Stages/Meadow");
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(ghostA, "ghost of A"));
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(ghostAB, "ghost of AB"));
    const std::string saveAB = folder.Read(folder.SaveOf("AB"));

    ASSERT_TRUE(PlayerManager::RenamePlayer("A", "C"));
    EXPECT_FALSE(Engine::Files::Exists(ghostA));
    EXPECT_EQ(folder.Read(PlayerManager::GhostFileOf("C", "Stages/Meadow")), "ghost of A");
    EXPECT_EQ(folder.Read(ghostAB), "ghost of AB");

    PlayerManager::DeletePlayer("C");
    EXPECT_FALSE(Engine::Files::Exists(PlayerManager::GhostFileOf("C", "Stages/Meadow")));
    EXPECT_EQ(folder.Read(ghostAB), "ghost of AB");
    EXPECT_EQ(folder.Read(folder.SaveOf("AB")), saveAB);
}
