// Damaged JSON reaching every kind of loader: numbers beyond a double, nesting tens of thousands of
// levels deep, integers that would wrap when narrowed, and files with very many keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/JsonRecord.h"
#include "Engine/Data/Settings.h"
#include "Engine/UI/Text.h"
#include "Scripts/Player/PlayerSave.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;

namespace {

// Dark is 3 so that 4294967299, which becomes 3 when cut to 32 bits, would turn into a valid shade
// if it were narrowed unchecked.
enum class Shade { Light = 0, Dark = 3 };
RR_ENUM_NAMES(Shade, {{"Light", 0}, {"Dark", 3}});

// Has an integer in each place the record reader may meet one: a plain field, a list element and
// an enum.
class Counted : public Record {
    RR_TYPE(Counted)
public:
    int count = 0;
    std::vector<int> more;
    Shade shade = Shade::Light;
};
RR_REGISTER(Counted, Record) {
    RR_FIELD(count);
    RR_FIELD(more);
    RR_FIELD(shade);
}

// One loader: reads `text` (holding a damaged value in `field`) and gives its message, empty on success.
struct Loader {
    const char* kind;
    const char* file;   // as the message names it
    const char* field;  // the member the damaged value stands in
    std::function<std::string(const std::string& text)> load;
    // `before`, the value and `after` together make a complete document, so the value put between
    // them is the one thing wrong with it.
    const char* before;  // the text around the damaged value
    const char* after;
};

class JsonDamage : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(dir.Path());
    }
    void TearDown() override { AssetDatabase::Clear(); }

    // Gives one entry for each way JSON gets into the program, so the tests can put the same
    // damage through all of them. The functions keep `this`, so they must not outlive the fixture.
    std::vector<Loader> Loaders() {
        auto fromAssets = [this](const std::string& rel, std::function<bool(std::string&)> load) {
            // `rel` and `load` are captured by value because the returned function is called after
            // this one has ended.
            return [this, rel, load](const std::string& text) {
                // The same file name is used again with other content. Without the clear, an asset
                // kept from an earlier call could answer in place of the new text.
                AssetDatabase::Clear();
                dir.Write(rel, text);
                std::string error;
                return load(error) ? std::string() : error;
            };
        };
        return {
            {"save", "PlayerSave", "coinCount",
             [](const std::string& text) {
                 Player::PlayerSave p;
                 std::string error;
                 return JsonRecord::FromJson(text, p, error) ? std::string() : error;
             },
             R"({"name": "A", "coinCount": )", R"(, "diamondCount": 0, "stageGoalStatusList": []})"},
            {"settings", "settings.json", "KeyJump",
             [this](const std::string& text) {
                 dir.Write("settings.json", text);
                 Settings s;
                 std::string error;
                 return s.Open(dir.File("settings.json"), &error) ? std::string() : error;
             },
             R"({"MusicVolume": {"float": 1}, "KeyJump": )", "}"},
            {"scene", "Scenes/Bad.json", "position",
             fromAssets("Scenes/Bad.json",
                        [](std::string& error) {
                            std::vector<GameObject*> roots;
                            bool ok = AssetDatabase::BuildScene("Bad", roots, error);
                            // The roots were built outside a world, so no world frees them and it
                            // has to be done here.
                            for (GameObject* r : roots) World::DestroyDetached(r);
                            return ok;
                        }),
             R"({"objects": [{"name": "A", "position": )", "}]}"},
            {"record", "Records/Bad.json", "count",
             fromAssets(
                 "Records/Bad.json",
                 [](std::string& error) { return AssetDatabase::Load<Counted>("Bad", error) != nullptr; }),
             R"({"record": "Counted", "count": )", "}"},
            {"mixer", "Mixers/Bad.json", "groups",
             [](const std::string& text) {
                 // Mixers and style sheets are parsed from text, with no file behind them. The
                 // path passed along is what the message has to name.
                 AudioMixer m;
                 std::string error;
                 return m.FromJsonText(text, "Mixers/Bad.json", error) ? std::string() : error;
             },
             R"({"groups": )", "}"},
            {"style sheet", "UI/Bad.json", "size",
             [](const std::string& text) {
                 TextStyleSheet sheet;
                 std::string error;
                 return TextStyleSheet::Parse(text, "UI/Bad.json", sheet, error) ? std::string() : error;
             },
             R"({"styles": {"Gold": {"size": )", "}}}"},
        };
    }

    TestSupport::TempDir dir;
};

}  // namespace

// The largest double is about 1.8e308. These numbers are well-formed JSON, so the reader has to
// refuse them for their size and must not let them through as infinity.
TEST_F(JsonDamage, NumbersBeyondADoubleAreLoadErrorsNamingFileAndField) {
    for (const Loader& l : Loaders()) {
        for (const char* number : {"1e400", "-1e400", "123456789e999"}) {
            SCOPED_TRACE(std::string(l.kind) + " with " + number);
            std::string error = l.load(l.before + std::string(number) + l.after);
            ASSERT_FALSE(error.empty());
            EXPECT_NE(error.find(l.file), std::string::npos) << error;
            EXPECT_NE(error.find(l.field), std::string::npos) << error;
            EXPECT_NE(error.find("range"), std::string::npos) << error;
        }
    }
}

// A parser that calls itself for each level would run out of stack on such input, so the depth has
// to be limited during the parse and not checked afterwards.
TEST_F(JsonDamage, NestingTensOfThousandsDeepIsRefusedWhileParsing) {
    const int levels = 100000;
    // The brackets are balanced, which leaves the depth as the only reason to refuse the text.
    const std::string deepList = std::string(levels, '[') + std::string(levels, ']');
    std::string deepObject;
    for (int i = 0; i < levels; ++i) deepObject += "{\"a\":";
    deepObject += "1" + std::string(levels, '}');
    for (const Loader& l : Loaders()) {
        // Holds pointers, since a list of strings would copy several hundred thousand characters
        // for each loader.
        for (const std::string* deep : std::initializer_list<const std::string*>{&deepList, &deepObject}) {
            SCOPED_TRACE(l.kind);
            std::string error = l.load(l.before + *deep + l.after);
            ASSERT_FALSE(error.empty());
            EXPECT_NE(error.find(l.file), std::string::npos) << error.substr(0, 300);
            EXPECT_NE(error.find("nested more than"), std::string::npos) << error.substr(0, 300);
            // The list alone is 200,000 characters long, so a message that quoted the value in
            // full would be useless in a log.
            EXPECT_LT(error.size(), 400u) << "the message stays short";
        }
    }
    // Real data nests a few levels; a couple of hundred still read, and a wrong value nested deep
    // inside is shown briefly.
    const int depth = 200;
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    Player::PlayerSave p;
    std::string error;
    // 200 levels get through the parser, and the load then fails because a name is not a list. The
    // error therefore names the field and not the depth. The value has 400 characters, so a
    // message below 200 must have shortened it.
    EXPECT_FALSE(JsonRecord::FromJson("{\"name\": " + nested + "}", p, error));
    EXPECT_NE(error.find("field \"name\""), std::string::npos) << error;
    EXPECT_LT(error.size(), 200u) << error;
}

TEST_F(JsonDamage, ManyKeysLoadInLinearTime) {
    // 100,000 keys took half a minute when each insertion searched the keys before it. Eight times the
    // keys take about eight times as long when reading is linear and sixty-four times when it is
    // quadratic; the ratio, unlike a time limit, holds on a slow or sanitized build, and the best of a
    // few runs each keeps a busy machine's hiccups out of it.
    auto load = [&](int keys) {
        // Both documents have as many keys as asked for, but differ in kind. For 3 keys the
        // settings are k0 to k2 with the values 0 to 2, while the record repeats "count" with 0, 1
        // and 2.
        std::string settings = "{";
        std::string record = "{\"record\": \"Counted\"";
        for (int i = 0; i < keys; ++i) {
            settings += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
            record += ",\"count\":" + std::to_string(i);  // a repeated key: the last one counts
        }
        settings += "}";
        record += ",\"more\": [1, 2]}";
        dir.Write("settings.json", settings);
        dir.Write("Records/Many.json", record);
        AssetDatabase::Clear();

        // The clock starts after the files are written, so building the test data is not measured.
        auto start = std::chrono::steady_clock::now();
        Settings s;
        std::string error;
        EXPECT_TRUE(s.Open(dir.File("settings.json"), &error)) << error;
        EXPECT_EQ(s.GetInt("k" + std::to_string(keys - 1)), keys - 1);
        // Changes a value so that Flush has something to write; the time taken then covers writing
        // as well as reading.
        s.SetInt("k0", -1);
        EXPECT_TRUE(s.Flush(&error)) << error;
        Counted* c = AssetDatabase::Load<Counted>("Many", error);
        EXPECT_NE(c, nullptr) << error;
        // EXPECT_NE does not leave the function when it fails, so the pointer has to be checked
        // before it is used.
        if (c) {
            EXPECT_EQ(c->count, keys - 1);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double small = std::min({load(5000), load(5000), load(5000)});
    const double large = std::min(load(40000), load(40000));
    // 24 lies between the two cases: about three times the 8 expected of linear reading, and well
    // below the 64 of quadratic.
    EXPECT_LT(large, 24 * small) << "5,000 keys: " << small << " s, 40,000 keys: " << large << " s";

    Settings back;
    std::string error;
    ASSERT_TRUE(back.Open(dir.File("settings.json"), &error)) << error;
    // The fallback 7 differs from the stored -1, so this shows that the changed value reached the
    // file.
    EXPECT_EQ(back.GetInt("k0", 7), -1);
    // The small files end at k4999, so this key can only come from the large one, which was
    // written last.
    EXPECT_EQ(back.GetInt("k12345"), 12345);
}

// Looks at the places where a parsed number is put into a narrower type: a record field, a list
// element, an enum, a list of enums in a save, and a setting.
TEST_F(JsonDamage, IntegersAreCheckedBeforeNarrowing) {
    // Each would pass as a small number once cut to 32 bits: -1, 3, 2147483647.
    const char* wrapping[] = {"18446744073709551615", "4294967299", "-2147483649", "9223372036854775807"};
    // 4294967299 is 2^32 + 3, so its low 32 bits are 3. 18446744073709551615 is 2^64 - 1, and its
    // low bits are all ones, which reads as -1.
    for (const char* n : wrapping) {
        SCOPED_TRACE(n);
        std::string error;
        dir.Write("Records/Wide.json", std::string(R"({"record": "Counted", "count": )") + n + "}");
        // Wide.json is rewritten three times in each round, so the database is cleared before each
        // load to have the new text read.
        AssetDatabase::Clear();
        EXPECT_EQ(AssetDatabase::Load<Counted>("Wide", error), nullptr);
        EXPECT_NE(error.find("field \"count\""), std::string::npos) << error;
        dir.Write("Records/Wide.json", std::string(R"({"record": "Counted", "more": [1, )") + n + "]}");
        AssetDatabase::Clear();
        EXPECT_EQ(AssetDatabase::Load<Counted>("Wide", error), nullptr);
        // For a list the message has to give the index as well. The 1 in front is valid, so the
        // bad element is number 1.
        EXPECT_NE(error.find("more[1]"), std::string::npos) << error;
        dir.Write("Records/Wide.json", std::string(R"({"record": "Counted", "shade": )") + n + "}");
        AssetDatabase::Clear();
        EXPECT_EQ(AssetDatabase::Load<Counted>("Wide", error), nullptr);
        EXPECT_NE(error.find("shade"), std::string::npos) << error;

        Player::PlayerSave p;
        EXPECT_FALSE(JsonRecord::FromJson(std::string(R"({"stageGoalStatusList": [)") + n + "]}", p, error));
        EXPECT_NE(error.find("stageGoalStatusList[0]"), std::string::npos) << error;
        // The save may have grown by an element before the failure, but the cut number must not be
        // in it.
        EXPECT_TRUE(p.stageGoalStatusList.empty() || static_cast<int>(p.stageGoalStatusList[0]) == 0);

        dir.Write("settings.json", std::string(R"({"KeyJump": )") + n + "}");
        Settings s;
        EXPECT_FALSE(s.Open(dir.File("settings.json"), &error));
        EXPECT_NE(error.find("KeyJump"), std::string::npos) << error;
        // The refused value must not be stored in its cut form either, so the fallback is
        // returned.
        EXPECT_EQ(s.GetInt("KeyJump", 32), 32);
    }
    // The ends of the range still read.
    dir.Write("Records/Ends.json", R"({"record": "Counted", "count": -2147483648, "more": [2147483647]})");
    std::string error;
    Counted* c = AssetDatabase::Load<Counted>("Ends", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->count, INT_MIN);
    EXPECT_EQ(c->more, std::vector<int>{INT_MAX});
}
