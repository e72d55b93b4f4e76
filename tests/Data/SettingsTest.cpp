// The stored-settings store, atomic file writes and the JSON text of plain records.
#include <gtest/gtest.h>

#include <filesystem>

#include "Engine/Core/Register.h"
#include "Engine/Data/Files.h"
#include "Engine/Data/JsonRecord.h"
#include "Engine/Data/Settings.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;

namespace {

// Checks persistence by going to disk and back: a value set on one Settings object must be flushed
// and then opened by a second object. The file tests count directory entries after successes and
// failures, so a leftover temporary file shows up as a wrong number. The record tests need no
// disk: they compare a registered struct's exact text, then parse that text into a fresh struct.
// The environment test changes process-wide state and restores it at the end.
size_t FilesIn(const std::string& dir) {
    return Files::ListFiles(dir).size();
}

// The gap in the values tells a stored number from a position: Angry must appear in the JSON as 4,
// not 1.
enum class Mood { Calm = 0, Angry = 4 };

struct Profile {
    RR_STRUCT_TYPE(Profile)
    std::string name;
    int coinCount = 0;
    // 0.1f has no exact binary form; widened to double it would print as 0.10000000149011612, but
    // the expected text is 0.1.
    float speed = 0.1f;
    std::vector<Mood> moods;
    std::vector<Vec2> points;
};
// The expected strings below list the members in this order, so adding or moving a field means
// changing both of them.
RR_REGISTER_STRUCT(Profile) {
    RR_FIELD(name);
    RR_FIELD(coinCount);
    RR_FIELD(speed);
    RR_FIELD(moods);
    RR_FIELD(points);
}

}  // namespace

TEST(Settings, ValuesByKindWithDefaultsAndFlush) {
    TestSupport::TempDir dir;
    // Nothing here creates the config folder, and a plain atomic write into a missing folder is
    // expected to fail, so Flush has to make it.
    std::string path = dir.File("config/settings.json");
    {
        Settings s;
        ASSERT_TRUE(s.Open(path));
        EXPECT_EQ(s.GetInt("KeyJump", 32), 32);
        s.SetInt("KeyJump", 113);
        s.SetFloat("MusicVolume", 1.0f);
        s.SetString("playerList", "小明-B");
        EXPECT_FALSE(Files::Exists(path)) << "nothing reaches the disk before a flush";
        ASSERT_TRUE(s.Flush());
    }
    Settings s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetInt("KeyJump", 32), 113);
    EXPECT_FLOAT_EQ(s.GetFloat("MusicVolume", 0.5f), 1.0f) << "a whole float reads back as a float";
    // A value of another kind counts as missing: the stored 1.0 is not converted to 1, and the
    // fallback 7 comes back.
    EXPECT_EQ(s.GetInt("MusicVolume", 7), 7) << "a float is not an integer";
    EXPECT_EQ(s.GetString("playerList"), "小明-B");
    s.DeleteKey("KeyJump");
    EXPECT_FALSE(s.HasKey("KeyJump"));
    EXPECT_EQ(FilesIn(dir.File("config")), 1u) << "no temporary files are left behind";
}

TEST(Settings, ADamagedFileGivesDefaultsAndStaysUntilTheNextFlush) {
    TestSupport::TempDir dir;
    std::string path = dir.File("settings.json");
    // A float beyond a float's range would be kept as infinity and written back as null.
    for (const char* damaged : {"{\"KeyJump\": 32,,}", "[1, 2]", "{\"KeyJump\": [1]}", "\x01\x02garbage",
                                "{\"MusicVolume\": {\"float\": 1e300}}"}) {
        dir.Write("settings.json", damaged);
        Settings s;
        std::string error;
        // Open reports failure but the object stays usable and remembers the path, since the Flush
        // below writes there.
        EXPECT_FALSE(s.Open(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(s.GetInt("KeyJump", 32), 32);
        s.SetInt("KeyJump", 97);
        std::string text;
        ASSERT_TRUE(Files::ReadAllText(path, text));
        EXPECT_EQ(text, damaged) << "left untouched until a flush";
        ASSERT_TRUE(s.Flush());
        Settings again;
        ASSERT_TRUE(again.Open(path));
        EXPECT_EQ(again.GetInt("KeyJump", 32), 97);
    }
}

TEST(Files, AtomicWriteKeepsTheOldFileWhenItCannotWrite) {
    TestSupport::TempDir dir;
    std::string path = dir.File("save");
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "old"));
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "new"));
    std::string text;
    ASSERT_TRUE(Files::ReadAllText(path, text));
    EXPECT_EQ(text, "new");
    // A folder that does not exist: the write fails with a reason, nothing is half-written.
    std::string error;
    EXPECT_FALSE(Files::WriteAllTextAtomic(dir.File("missing/save"), "x", &error));
    EXPECT_FALSE(error.empty());
    // A target that is a folder cannot be replaced; the folder stays.
    std::filesystem::create_directories(dir.File("adir/inner"));
    EXPECT_FALSE(Files::WriteAllTextAtomic(dir.File("adir"), "x", &error));
    EXPECT_TRUE(Files::IsDirectory(dir.File("adir")));
    // The one file is "save"; the folder "adir" is not counted.
    EXPECT_EQ(FilesIn(dir.Path()), 1u) << "no temporary file is left";
}

TEST(Files, XdgFoldersFollowTheEnvironment) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied because a later setenv may invalidate the pointer getenv returned. Afterwards the
    // pointer serves just to tell a variable that was set, even to empty, from one that was not.
    std::string keep = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg-here", 1);
    EXPECT_EQ(Files::ConfigFolder(), "/tmp/cfg-here/rotrunner");
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative path is ignored in favour of the default, whose start depends on the home folder,
    // so just its tail is checked.
    EXPECT_NE(Files::ConfigFolder().find("/.config/rotrunner"), std::string::npos);
    if (oldConfig)
        setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(JsonRecord, IndentedFieldsInDeclarationOrderAndRoundTrip) {
    Profile p;
    p.name = "小明 \"Q\"";
    p.coinCount = 12;
    p.moods = {Mood::Calm, Mood::Angry};
    p.points = {{1.5f, -2}};
    // Indentation stops at the points: each Vec2 stays on one line. Enums are written as numbers,
    // and -2 without a decimal part.
    const std::string expected =
        "{\n"
        "    \"name\": \"小明 \\\"Q\\\"\",\n"
        "    \"coinCount\": 12,\n"
        "    \"speed\": 0.1,\n"
        "    \"moods\": [\n"
        "        0,\n"
        "        4\n"
        "    ],\n"
        "    \"points\": [\n"
        "        {\"x\":1.5,\"y\":-2}\n"
        "    ]\n"
        "}";
    EXPECT_EQ(JsonRecord::ToJson(p), expected);
    Profile empty;
    EXPECT_EQ(JsonRecord::ToJson(empty, false),
              "{\"name\":\"\",\"coinCount\":0,\"speed\":0.1,\"moods\":[],\"points\":[]}");

    Profile back;
    std::string error;
    ASSERT_TRUE(JsonRecord::FromJson(expected, back, error)) << error;
    EXPECT_EQ(back.name, p.name);
    EXPECT_EQ(back.moods, p.moods);
    EXPECT_EQ(back.points.size(), 1u);
    // Any layout reads; unknown members are skipped.
    ASSERT_TRUE(JsonRecord::FromJson(R"({"extra": 1, "coinCount": 3, "moods": [4]})", back, error)) << error;
    EXPECT_EQ(back.coinCount, 3);
    // The array replaces the old contents: back.moods held {Calm, Angry} from the first parse and
    // now holds Angry alone.
    EXPECT_EQ(back.moods, std::vector<Mood>{Mood::Angry});
}

TEST(JsonRecord, WrongTypesAndMalformedTextAreErrors) {
    Profile p;
    std::string error;
    for (const char* bad :
         {"{\"coinCount\": \"many\"}", "{\"moods\": [\"Calm\"]}", "{\"name\": 5}", "not json", "{"}) {
        // Cleared on each pass, or the previous message would satisfy the check that this failure
        // gives a reason.
        error.clear();
        EXPECT_FALSE(JsonRecord::FromJson(bad, p, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}
