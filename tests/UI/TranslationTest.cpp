// The English texts: every Chinese text the player can meet, in the data and in the game's code, has an
// entry in Assets/Locales/en.json; labels show the table's text, typed names stay as typed, and a table
// that drops an argument is refused with its file and entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "Engine/Data/Files.h"
#include "Engine/UI/Localization.h"
#include "Engine/UI/Text.h"
#include "tests/UI/UIFixture.h"

namespace fs = std::filesystem;
namespace Localization = Engine::Localization;

namespace {

const fs::path Assets = ROTRUNNER_SOURCE_ASSETS;
const fs::path Table = Assets / "Locales/en.json";

// Scanning byte by byte needs no decoding, because UTF-8 continuation bytes lie in 80 to BF and so
// can't be mistaken for a lead byte. For example "设" is E8 AE BE and is caught at its first byte.
// The loop variable must be unsigned: with a signed char, bytes above 7F are negative and the
// range test would fail.
bool HasChinese(const std::string& s) {
    // The CJK block and the full-width punctuation the texts use, in UTF-8 (lead bytes E3 to E9, EF).
    for (unsigned char c : s)
        if ((c >= 0xE3 && c <= 0xE9) || c == 0xEF) return true;
    return false;
}

// Walks arrays and objects depth first. Iterating an nlohmann object yields its values, so keys
// are not collected; numbers, booleans and nulls fall through both branches.
void Collect(const nlohmann::json& v, std::set<std::string>& out) {
    if (v.is_string()) {
        if (HasChinese(v.get_ref<const std::string&>())) out.insert(v.get<std::string>());
    } else if (v.is_structured()) {
        for (const auto& child : v) Collect(child, out);
    }
}

// Chinese string literals of the code, outside comments, and the file each comes from.
std::map<std::string, std::string> CodeTexts() {
    std::map<std::string, std::string> out;
    // Group 1 is the literal without its quotes. A backslash is consumed together with the
    // character after it, so an escaped quote inside a literal does not end the match early.
    const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    for (const auto& e : fs::recursive_directory_iterator(Assets / "../Scripts")) {
        if (e.path().extension() != ".cpp" && e.path().extension() != ".h") continue;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            size_t first = line.find_first_not_of(' ');
            if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
            // Cuts a trailing comment only where two spaces precede the slashes and one follows
            // them, so slashes inside a literal, as in a path, do not cut the line short.
            if (size_t c = line.find("  // "); c != std::string::npos) line.resize(c);
            // The iterator points into `line`, which therefore must not change inside this loop;
            // the shortening above has to come first.
            for (std::sregex_iterator m(line.begin(), line.end(), literal), end; m != end; ++m) {
                std::string s = (*m)[1];
                // The source spells a line break as backslash and n, while the running program
                // holds one newline character, and the lookup needs the latter. Each pass removes
                // one pair, so the loop ends. Other escapes stay as written.
                for (size_t at; (at = s.find("\\n")) != std::string::npos;) s.replace(at, 2, "\n");
                // emplace keeps the first entry, so a text used in several files is reported with
                // whichever file the walk reached first.
                if (HasChinese(s)) out.emplace(s, e.path().filename().string());
            }
        }
    }
    return out;
}

// The loaded table belongs to the Localization namespace, not to the fixture, so it outlives a
// test unless cleared. A failed load is fatal in SetUp, and GoogleTest then skips the test body.
struct English : UITest::UIFixture {
    void SetUp() override {
        UITest::UIFixture::SetUp();
        std::string error;
        ASSERT_TRUE(Localization::Load(Table.string(), error)) << error;
    }
    void TearDown() override { Localization::Clear(); }
};

}  // namespace

TEST_F(English, EveryTextOfTheDataHasAnEntry) {
    std::set<std::string> texts;
    for (const auto& e : fs::recursive_directory_iterator(Assets)) {
        // Compares only the immediate parent folder's name, which leaves out the translation
        // tables themselves.
        if (e.path().extension() != ".json" || e.path().parent_path().filename() == "Locales") continue;
        std::string text;
        ASSERT_TRUE(Engine::Files::ReadAllText(e.path().string(), text));
        Collect(nlohmann::json::parse(text), texts);
    }
    // Without a lower bound, a wrong asset path that yields no texts would let the loop below pass
    // with nothing checked.
    EXPECT_GT(texts.size(), 40u) << "the walk found the scenes and templates";
    for (const std::string& t : texts) EXPECT_TRUE(Localization::Has(t)) << "no English for \"" << t << "\"";
}

TEST_F(English, EveryTextOfTheCodeHasAnEntry) {
    auto texts = CodeTexts();
    EXPECT_GT(texts.size(), 20u);
    for (const auto& [t, file] : texts)
        EXPECT_TRUE(Localization::Has(t)) << file << ": no English for \"" << t << "\"";
}

TEST_F(English, LabelsShowTheEntryAndTypedTextStaysAsTyped) {
    Engine::UIText& label = *MakeText("Label", canvas, 600, "设置");
    label.wrap = false;
    label.UpdateLayout();
    ASSERT_GT(label.LineCount(), 0u);
    EXPECT_EQ(label.LineText(0), U"Options");
    // Only the flag changes, not the text, so the next layout must notice the flag rather than
    // reuse the English line.
    label.localize = false;
    label.UpdateLayout();
    EXPECT_EQ(label.LineText(0), U"设置");
    label.localize = true;
    // The label itself is not touched here: it has to find out during its next layout that the
    // table is gone.
    Localization::Clear();
    label.UpdateLayout();
    EXPECT_EQ(label.LineText(0), U"设置") << "back to Chinese at once";
}

TEST(Localization, FormatFillsTheTranslatedPattern) {
    // With no table loaded the Chinese pattern itself is filled in.
    EXPECT_EQ(Localization::Format("收集{0}个{1}", {"5", "豌豆"}), "收集5个豌豆");
    std::string error;
    ASSERT_TRUE(Localization::LoadText(R"({"texts": {"收集{0}个{1}": "{1}: collect {0}"}})", "t.json", error))
        << error;
    // The untranslated pattern is the key, and numbered places let the translation reorder the
    // arguments: {1} gives "peas" first, then {0} gives 5.
    EXPECT_EQ(Localization::Format("收集{0}个{1}", {"5", "peas"}), "peas: collect 5");
    EXPECT_EQ(Localization::Format("未知{0}{7}", {"x"}), "未知x{7}") << "no such argument: left as written";
    // This test has no fixture to clean up after it, and the next one expects that no table is
    // active.
    Localization::Clear();
}

TEST(Localization, BadTablesAreRefusedNamingTheEntry) {
    // `text` is a whole table and `said` a fragment its error must contain, so the wording around
    // the fragment may change freely.
    struct Case {
        const char* text;
        const char* said;
    } cases[] = {
        {R"({"texts": {"收集{0}": "Collect"}})", "texts.收集{0}"},
        {R"({"texts": {"收集": "Collect {0}"}})", "same {N} places"},
        {R"({"texts": {"设置": 3}})", "expected a text"},
        {R"({"texts": {"设置": ""}})", "empty translation"},
        {R"({"language": "English"})", "a translation is"},
        {R"({"texts": {"设置": "Options",}})", "t.json"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Localization::LoadText(c.text, "t.json", error)) << c.text;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.text << ": " << error;
        EXPECT_NE(error.find("t.json"), std::string::npos) << error;
        // Holds only if no table was active before the loop, since the check can't tell an old
        // table from a half-loaded one.
        EXPECT_FALSE(Localization::Active()) << "nothing half-loaded";
    }
    std::string error;
    EXPECT_FALSE(Localization::Load("/nonexistent/en.json", error));
    EXPECT_NE(error.find("/nonexistent/en.json"), std::string::npos);
}
