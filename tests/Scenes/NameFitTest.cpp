// Profile names are the player's own and may be long: wherever the front end shows one, it stays on one
// line inside its box, shrunk and, when even that is not enough, ended with an ellipsis.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/World.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "tests/Scenes/FrontEndFixture.h"

using namespace FrontEndTest;

namespace {

// 32 characters, the longest name the input field takes.
std::string LongName() {
    std::string s;
    for (int i = 0; i < 16; ++i) s += "僵尸";
    return s;
}

const Engine::UIText* LabelShowing(const Engine::GameObject& root, const std::string& text) {
    if (const auto* t = root.GetComponent<Engine::UIText>();
        t && t->Text() == text && root.activeInHierarchy())
        return t;
    for (size_t i = 0; i < root.transform().ChildCount(); ++i)
        if (const Engine::UIText* t = LabelShowing(*root.transform().GetChild(i)->gameObject(), text))
            return t;
    return nullptr;
}

// The label's own rectangle (object units), and whether its laid-out text lies inside it on one line.
void ExpectFitsOnOneLine(const Engine::UIText& label, const char* where) {
    SCOPED_TRACE(where);
    Engine::Affine2 m;
    Engine::Rect rect;
    float scale = 1;
    ASSERT_TRUE(Engine::UILayout::Resolve(*label.gameObject(), Engine::Render::ScreenSize(), m, rect, scale));
    const_cast<Engine::UIText&>(label).UpdateLayout();
    EXPECT_EQ(label.LineCount(), 1u);
    EXPECT_LE(label.TextSize().x, rect.Width() + 0.5f) << "the name runs out of its box";
    EXPECT_LE(label.TextSize().y, rect.Height() + 0.5f) << "the name is taller than its box";
    const std::u32string shown = label.LineText(0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), U'僵') << "the name's start is shown";
    EXPECT_EQ(shown.back(), U'…') << "a cut name says so";
}

}  // namespace

TEST_F(FrontEnd, ALongNameFitsOnTheTitleAndInTheProfileList) {
    MakeProfile("阿僵");
    MakeProfile(LongName());
    Load("Main");
    Frames(1);
    const Engine::GameObject* panel = world.Find("Canvas/PlayerInfo");
    ASSERT_NE(panel, nullptr);
    const Engine::UIText* title = LabelShowing(*panel, LongName());
    ASSERT_NE(title, nullptr) << "the title shows the current profile";
    ExpectFitsOnOneLine(*title, "title");
    EXPECT_LT(title->FittedFontSize(), title->fontSize) << "shrunk before it is cut";

    Click("Canvas/Menu/PlayerButton");
    const Engine::GameObject* dialog = world.Find("DialogCanvas/PlayerManageDialog");
    ASSERT_TRUE(dialog && dialog->activeInHierarchy());
    const Engine::UIText* listed = LabelShowing(*dialog, LongName());
    ASSERT_NE(listed, nullptr) << "the profile list shows the long name";
    ExpectFitsOnOneLine(*listed, "profile list");
    const Engine::UIText* shortName = LabelShowing(*dialog, "阿僵");
    ASSERT_NE(shortName, nullptr);
    const_cast<Engine::UIText*>(shortName)->UpdateLayout();
    EXPECT_FLOAT_EQ(shortName->FittedFontSize(), shortName->fontSize) << "a short name keeps its size";
    EXPECT_FALSE(shortName->Truncated());
}
