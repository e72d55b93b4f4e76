// Text layout with the real font: line breaks, alignment, rich text and style checks in data.
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Files.h"
#include "Engine/UI/TextLayout.h"
#include "UIFixture.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;

namespace UITest {

namespace {
// Decode moves i past the bytes it has read, which is why the loop has no step of its own.
std::u32string U32(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) out += TextRules::Decode(s, i);
    return out;
}
}  // namespace

TEST(TextRules, DecodesByCodePointAndNeverCutsInsideOne) {
    EXPECT_EQ(U32("a僵😀"), (std::u32string{U'a', U'僵', U'😀'}));
    // Broken bytes read as one replacement each and decoding moves on.
    EXPECT_EQ(U32("\xE5\x83"), (std::u32string{0xFFFD, 0xFFFD}));
    // 0xC0 never occurs in valid UTF-8, so both bytes are replaced one by one and the x after them
    // survives.
    EXPECT_EQ(U32("\xC0\xAFx"), (std::u32string{0xFFFD, 0xFFFD, U'x'}));
    EXPECT_EQ(TextRules::CodePointCount("僵尸ab"), 4u);
    // Each of the two Chinese characters takes three bytes, so code point 2 starts at byte 6. An
    // index past the end gives the full length, 8 bytes.
    EXPECT_EQ(TextRules::ByteOffset("僵尸ab", 2), 6u);
    EXPECT_EQ(TextRules::ByteOffset("僵尸ab", 9), 8u);
}

using TextLayout = UIFixture;

// Sentences cut at a width that fits everything before a closing mark but not the mark: a plain
// break would start the next line with it.
TEST_F(TextLayout, WrappingNeverStartsALineWithClosingPunctuation) {
    const char* sentences[] = {
        "按空格键跳跃，收集三十个金币。",
        "点击按钮开始游戏，祝你好运！",
        "僵尸来了：快跑！别回头。",
        "小心豌豆射手（它会开火）。",
    };
    // The probe never wraps, so its TextSize is the plain width of whatever prefix it is given.
    UIText* probe = MakeText("Probe", canvas, 2000, "");
    probe->wrap = false;
    UIText* label = MakeText("Label", canvas, 100, "");
    int cases = 0;
    for (const char* s : sentences) {
        std::u32string cps = U32(s);
        // Starting at 2 leaves at least two characters before the mark, so that one can move down
        // with it and the first line still keeps one.
        for (size_t k = 2; k < cps.size(); ++k) {
            if (!TextRules::IsClosingPunctuation(cps[k])) continue;
            std::string prefix;
            for (size_t i = 0; i < k; ++i) TextRules::Append(prefix, cps[i]);
            probe->text = prefix;
            // Text and size are plain fields; the measurements and lines read below are brought up
            // to date by UpdateLayout, so it has to come after the changes.
            probe->UpdateLayout();
            // The half unit keeps rounding from pushing the prefix itself out, and is far too
            // little to let the mark fit.
            float width = probe->TextSize().x + 0.5f;
            label->text = s;
            label->GetComponent<RectTransform>()->sizeDelta.x = width;
            label->UpdateLayout();
            SCOPED_TRACE(std::string(s) + " at width " + std::to_string(width));
            ASSERT_GE(label->LineCount(), 2u);
            // The character before the mark (and any marks between) goes down with it.
            size_t j = k - 1;
            while (TextRules::IsClosingPunctuation(cps[j])) --j;
            // Take the last sentence with k on its final full stop. The character before it is
            // also a closing mark, so j steps back once more to the character ahead of both. The
            // first line must end before that character, and the second must begin with it and the
            // two marks, k - j + 1 = 3 characters.
            EXPECT_EQ(label->LineText(0), cps.substr(0, j));
            EXPECT_EQ(label->LineText(1).substr(0, k - j + 1), cps.substr(j, k - j + 1));
            ++cases;
        }
    }
    // Guards against the loop passing because it found hardly any marks to check.
    EXPECT_GE(cases, 8);
}

// Tries 33 widths from 80 to 496, so breaks fall in many different places, in both the Chinese and
// the Latin part.
TEST_F(TextLayout, WrapsAtEveryWidthWithoutLosingOrOverflowing) {
    const std::string text =
        "第一章：墓园的黄昏。僵尸君醒来了，他要穿过墓园、越过篱笆（还有豌豆射手）！"
        "Press Space to jump, 收集金币。";
    UIText* label = MakeText("Label", canvas, 100, text);
    std::u32string all = U32(text);
    for (float width = 80; width <= 500; width += 13) {
        label->GetComponent<RectTransform>()->sizeDelta.x = width;
        label->UpdateLayout();
        std::u32string joined;
        for (size_t i = 0; i < label->LineCount(); ++i) {
            std::u32string line = label->LineText(i);
            SCOPED_TRACE("width " + std::to_string(width) + ", line " + std::to_string(i));
            // The first line begins where the text does, whatever the wrapping, so only later
            // lines are held to this rule.
            if (i > 0) {
                ASSERT_FALSE(line.empty());
                EXPECT_FALSE(TextRules::IsClosingPunctuation(line[0]));
            }
            if (!line.empty() && line.back() != U' ') {
                EXPECT_FALSE(TextRules::IsOpeningPunctuation(line.back()));
            }
            joined += line;
        }
        // The lines put end to end must give back the whole text, so a space at a break has to
        // stay in one of them.
        EXPECT_EQ(joined, all);
        EXPECT_LE(label->TextSize().x, width + 0.01f);
    }
}

// Measures the text with and without its last word, then sets the width halfway between, so that
// the break must fall before "key" whatever the font's exact widths.
TEST_F(TextLayout, LatinBreaksAtSpacesAndAlignmentPlacesLines) {
    UIText* label = MakeText("Label", canvas, 2000, "Press the space key");
    label->wrap = false;
    label->UpdateLayout();
    float full = label->TextSize().x;
    label->text = "Press the space";
    label->UpdateLayout();
    float part = label->TextSize().x;
    label->text = "Press the space key";
    label->wrap = true;
    label->GetComponent<RectTransform>()->sizeDelta.x = (part + full) * 0.5f;
    label->UpdateLayout();
    ASSERT_EQ(label->LineCount(), 2u);
    // The space at the break stays with the first line, so the second begins with the word itself.
    EXPECT_EQ(label->LineText(1), U"key");

    // Centred in a 400 x 400 box: the line's middle is the box's middle.
    label->text = "金币";
    label->alignment = TextAnchor::MiddleCenter;
    label->GetComponent<RectTransform>()->sizeDelta.x = 400;
    label->UpdateLayout();
    // Caret positions count characters: 0 is before the first and 2 after the second, so the pair
    // marks both ends of the line. They are measured from the box's centre, which puts the right
    // edge of the 400-wide box at 200.
    Vec2 left = label->CaretPosition(0), right = label->CaretPosition(2);
    EXPECT_NEAR((left.x + right.x) * 0.5f, 0.f, 0.6f);
    EXPECT_GT(right.x - left.x, 30.f);  // two 24-unit characters
    label->alignment = TextAnchor::UpperRight;
    label->UpdateLayout();
    EXPECT_NEAR(label->CaretPosition(2).x, 200.f, 0.01f);
}

// Shrinking comes first and goes no lower than minFontSize; only text that still does not fit is
// cut. A minimum of 0 turns shrinking off.
TEST_F(TextLayout, ATextTooBigForItsBoxShrinksThenEndsWithAnEllipsis) {
    std::string name32;
    for (int i = 0; i < 16; ++i) name32 += "僵尸";
    struct Case {
        const char* what;
        std::string text;
        bool wrap;
        float minFontSize;
        bool ellipsis;
        bool shrinks, cut;
    };
    // At roughly one font size per character, 13 characters at 48 need 624 units, too many for
    // 560, but fit at a size above 24. The 32-character name still needs 768 at 24, so it is
    // shrunk and then cut.
    const Case cases[] = {
        {"fits as it is", "阿僵", false, 24, true, false, false},
        {"shrinks until it fits", "僵尸僵尸僵尸僵尸僵尸僵尸僵", false, 24, true, true, false},
        {"shrinks, then is cut", name32, false, 24, true, true, true},
        {"cut at its own size", name32, false, 0, true, false, true},
        {"wrapped into too many lines: the lines that fit stay", name32 + name32 + name32, true, 0, true,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIText* label = MakeText("Name", canvas, 560, c.text, 48);
        // A height of 60 holds one line at size 48, and 130 only about two, far fewer than the 96
        // wrapped characters need.
        label->GetComponent<RectTransform>()->sizeDelta.y = c.wrap ? 130 : 60;
        label->wrap = c.wrap;
        label->minFontSize = c.minFontSize;
        label->ellipsis = c.ellipsis;
        label->UpdateLayout();
        EXPECT_LE(label->TextSize().x, 560.5f);
        EXPECT_LE(label->TextSize().y, (c.wrap ? 130 : 60) + 0.5f);
        EXPECT_EQ(label->FittedFontSize() < 48, c.shrinks) << label->FittedFontSize();
        EXPECT_GE(label->FittedFontSize(), c.minFontSize);
        EXPECT_EQ(label->Truncated(), c.cut);
        ASSERT_GE(label->LineCount(), 1u);
        const std::u32string last = label->LineText(label->LineCount() - 1);
        // The ellipsis must be there exactly when Truncated says so, and the check of the first
        // character below shows that the cut is made at the end.
        EXPECT_EQ(!last.empty() && last.back() == U'…', c.cut);
        EXPECT_EQ(label->LineText(0).front(), c.text == "阿僵" ? U'阿' : U'僵');
        // Removes the label before the next case adds its own to the same canvas.
        label->gameObject()->world()->Destroy(label->gameObject());
    }
}

TEST_F(TextLayout, RichTextStylesComeFromTheStyleSheet) {
    const TextStyleSheet& sheet = TextStyleSheet::Default();
    ASSERT_TRUE(TextStyleSheet::DefaultError().empty()) << TextStyleSheet::DefaultError();
    for (const char* name : {"Key", "LevelGoalNumber", "SlightlyDarkGreen", "SlightlyLightGray"})
        EXPECT_NE(sheet.Find(name), nullptr) << name;
    const TextStyle* key = sheet.Find("Key");
    const TextStyle* goal = sheet.Find("LevelGoalNumber");
    // Stops the test here if there is no background, since the count below tells key cap pieces by
    // that colour.
    ASSERT_TRUE(key->hasBackground);

    UIText* label =
        MakeText("Label", canvas, 900,
                 "按 <style=Key>空格</style> 跳跃，收集 <style=LevelGoalNumber>30</style> 个金币");
    label->color = {1, 1, 1, 1};
    CanvasDrawList list;
    ui.Build(&list);
    // Tags take up no length, but spaces do: 17 characters are shown. Without the 4 spaces that
    // leaves 13 glyphs, which are the 2, 2 and 9 counted below.
    EXPECT_EQ(label->ShownLength(), TextRules::CodePointCount("按 空格 跳跃，收集 30 个金币"));
    int boxPieces = 0, keyGlyphs = 0, goalGlyphs = 0, whiteGlyphs = 0;
    // Quads are sorted by colour alone and the first match wins, so the counts hold only while the
    // background, key, goal and label colours all differ.
    for (const CanvasQuad& q : list.Quads()) {
        if (q.color == key->background)
            ++boxPieces;
        else if (q.color == key->color)
            ++keyGlyphs;
        else if (q.color == goal->color)
            ++goalGlyphs;
        else if (q.color == (Color{1, 1, 1, 1}))
            ++whiteGlyphs;
    }
    EXPECT_GE(boxPieces, 3);    // a rounded key cap, nine-sliced
    EXPECT_EQ(goalGlyphs, 2);   // "3" and "0"
    EXPECT_EQ(keyGlyphs, 2);    // "空格" on the key cap
    EXPECT_EQ(whiteGlyphs, 9);  // the other visible characters (spaces draw nothing)

    // Tags this label does not know are shown as they are, as is an unknown style.
    label->text = "<foo>a</foo>";
    label->UpdateLayout();
    // 5 characters of opening tag, 1 of text and 6 of closing tag. The unknown style below adds up
    // the same way: 12 + 1 + 8 = 21.
    EXPECT_EQ(label->ShownLength(), 12u);
    label->text = "<style=Nope>x</style>";
    label->UpdateLayout();
    EXPECT_EQ(label->ShownLength(), 21u);
    label->text = "<color=#FF0000>红</color><color=white>.</color>";
    label->UpdateLayout();
    EXPECT_EQ(label->ShownLength(), 2u);
    // With rich text off, even the known colour tags count as ordinary characters.
    label->richText = false;
    label->UpdateLayout();
    EXPECT_EQ(label->ShownLength(), TextRules::CodePointCount(label->text));
}

TEST(TextStyleData, UnknownStyleInDataIsALoadErrorNamingFileAndField) {
    TestSupport::TempDir dir;
    std::string sheet;
    // The real style sheet goes into the temporary root, so Key and LevelGoalNumber are known
    // there and GoldNumber is the only unknown style.
    ASSERT_TRUE(Files::ReadAllText(std::string(ROTRUNNER_SOURCE_ASSETS) + "/UI/TextStyles.json", sheet));
    dir.Write("UI/TextStyles.json", sheet);
    dir.Write("Scenes/Bad.json", R"({"objects": [{"name": "Canvas", "components": [{"component": "Canvas"}],
        "children": [{"name": "Label", "components": [
          {"component": "RectTransform"},
          {"component": "UIText", "text": "收集 <style=LevelGoalNumber>3</style> 个 <style=GoldNumber>金币</style>"}]}]}]})");
    dir.Write("Scenes/Good.json", R"({"objects": [{"name": "Canvas", "components": [{"component": "Canvas"}],
        "children": [{"name": "Label", "components": [
          {"component": "UIText", "text": "按 <style=Key>空格</style> 跳跃"}]}]}]})");

    std::string saved = AssetDatabase::Root();
    // The root and the default style sheet are shared by the whole process. From here until they
    // are restored only EXPECT is used: a failed ASSERT would return at once and leave later tests
    // on the temporary root.
    AssetDatabase::SetRoot(dir.Path());
    TextStyleSheet::ResetDefault();
    std::vector<GameObject*> roots;
    std::string error;
    EXPECT_FALSE(AssetDatabase::BuildScene("Bad", roots, error));
    EXPECT_NE(error.find("Scenes/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Canvas/Label"), std::string::npos) << error;
    EXPECT_NE(error.find("UIText"), std::string::npos) << error;
    EXPECT_NE(error.find("field \"text\""), std::string::npos) << error;
    EXPECT_NE(error.find("GoldNumber"), std::string::npos) << error;
    // A failed build hands back no objects, so there is nothing to destroy before roots is used
    // again.
    EXPECT_TRUE(roots.empty());

    error.clear();
    EXPECT_TRUE(AssetDatabase::BuildScene("Good", roots, error)) << error;
    // These objects were built outside any World, so no world will destroy them and the test has
    // to.
    for (GameObject* g : roots) World::DestroyDetached(g);

    AssetDatabase::SetRoot(saved);
    TextStyleSheet::ResetDefault();
}

TEST(TextStyleData, BadStyleSheetNamesItsField) {
    TextStyleSheet sheet;
    std::string error;
    // The sheet comes in as text, and the path beside it is there to be named in the error. The
    // field is given as a dotted path from the top of the JSON.
    EXPECT_FALSE(TextStyleSheet::Parse(R"({"styles": {"Key": {"color": "amber"}}})", "UI/TextStyles.json",
                                       sheet, error));
    EXPECT_NE(error.find("UI/TextStyles.json"), std::string::npos) << error;
    EXPECT_NE(error.find("styles.Key.color"), std::string::npos) << error;
}

}  // namespace UITest
