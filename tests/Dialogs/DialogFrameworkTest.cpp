// Dialogs stack under one click-blocking board; only the top dialog can be clicked.
#include "Scripts/UI/Dialogs/EnsureDialog.h"
#include "Scripts/UI/Dialogs/MessageDialog.h"
#include "Scripts/UI/Dialogs/OptionsDialog.h"
#include "tests/Dialogs/DialogFixture.h"

using namespace UI::Dialogs;
using Core::UI::ActiveHolder;

namespace DialogTest {

using DialogFramework = DialogFixture;

TEST_F(DialogFramework, TheBoardLiesUnderTheTopDialog) {
    MessageDialog::Show({"提示:", "第一条"});
    EXPECT_TRUE(IsShown("MessageDialog"));
    EXPECT_TRUE(BoardShown());
    EXPECT_EQ(Index("BlockingBoard") + 1, Index("MessageDialog"));
    EXPECT_EQ(ActiveHolder::ActiveCount(), 1);
    EXPECT_EQ(Text("MessageDialog/Title"), "提示:");
    EXPECT_EQ(Text("MessageDialog/Content"), "第一条");

    // Showing an open dialog again changes nothing.
    MessageDialog::Show({"提示:", "第二条"});
    EXPECT_EQ(Text("MessageDialog/Content"), "第一条");
    EXPECT_EQ(ActiveHolder::ActiveCount(), 1);

    Click("MessageDialog/OkButton");
    EXPECT_FALSE(IsShown("MessageDialog"));
    EXPECT_FALSE(BoardShown());
    EXPECT_EQ(ActiveHolder::ActiveCount(), 0);

    // A over B: the board sits between them, then goes back under A.
    OptionsDialog::Show();
    MessageDialog::Show({"提示:", "上面"});
    EXPECT_EQ(ActiveHolder::ActiveCount(), 2);
    EXPECT_GT(Index("BlockingBoard"), Index("OptionsDialog"));
    EXPECT_EQ(Index("BlockingBoard") + 1, Index("MessageDialog"));
    MessageDialog::Hide();
    EXPECT_EQ(Index("BlockingBoard") + 1, Index("OptionsDialog"));
    EXPECT_TRUE(BoardShown());
    Click("OptionsDialog/CloseButton");  // A is clickable again
    EXPECT_FALSE(IsShown("OptionsDialog"));
    EXPECT_FALSE(BoardShown());
    EXPECT_EQ(ActiveHolder::ActiveCount(), 0);
}

TEST_F(DialogFramework, NothingBelowTheBoardCanBeClicked) {
    Engine::GameObject* below = world.CreateObject("Below");
    below->AddComponent<Engine::Canvas>()->referenceResolution = {960, 600};
    Engine::GameObject* b = world.CreateObject("Everywhere", &below->transform());
    auto* rt = b->AddComponent<Engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    b->AddComponent<Engine::UIImage>();
    int clicks = 0;
    b->AddComponent<Engine::Button>()->onClick.AddListener([&] { ++clicks; });

    driver.ClickAt({10, 10});
    EXPECT_EQ(clicks, 1);
    MessageDialog::Show({"提示:", "挡住"});
    driver.ClickAt({10, 10});
    EXPECT_EQ(clicks, 1);
    MessageDialog::Hide();
    driver.ClickAt({10, 10});
    EXPECT_EQ(clicks, 2);
}

TEST_F(DialogFramework, ADialogWithoutBoardAndEntriesOfGoneScenes) {
    // Without a board a dialog opens and closes on its own.
    Component<EnsureDialog>("EnsureDialog")->blockingBoard = nullptr;
    EnsureDialog::Show({"你确定吗?", "?"});
    EXPECT_TRUE(IsShown("EnsureDialog"));
    EXPECT_EQ(ActiveHolder::ActiveCount(), 0);
    EXPECT_FALSE(BoardShown());
    Click("EnsureDialog/NegativeButton");
    EXPECT_FALSE(IsShown("EnsureDialog"));

    // A dialog left open in a scene that is gone does not keep the board up in this one.
    Engine::GameObject* old = world.CreateObject("OldSceneDialog");
    ActiveHolder::AddDialog(old);
    world.Destroy(old);
    Tick();
    MessageDialog::Show({"提示:", "新场景"});
    EXPECT_EQ(ActiveHolder::ActiveCount(), 1);
    MessageDialog::Hide();
    EXPECT_FALSE(BoardShown());
    EXPECT_EQ(ActiveHolder::ActiveCount(), 0);
}

TEST_F(DialogFramework, EveryShowingPlaysTheOpeningFromTheStartEvenWithTheGameStopped) {
    Engine::Transform* box = canvas->transform().Find("MessageDialog");
    ASSERT_NE(box, nullptr);
    auto scale = [&] { return box->LocalScale().x; };
    MessageDialog::Show({"提示:", "一"});
    Tick();
    EXPECT_LT(scale(), 0.9f);  // just opened: still small
    Tick(20);
    EXPECT_FLOAT_EQ(scale(), 1.f);

    // Closed and opened again with time stopped (a dialog over a paused stage): the opening plays again
    // and runs in real time.
    MessageDialog::Hide();
    Engine::Time::SetTimeScale(0);
    MessageDialog::Show({"提示:", "二"});
    Tick();
    EXPECT_LT(scale(), 0.9f);
    Tick(20);
    Engine::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(scale(), 1.f);
    MessageDialog::Hide();
}

TEST_F(DialogFramework, EnsureDialogTextsAndCallbacksAfterClosing) {
    std::vector<std::string> log;
    EnsureDialogData data;
    data.title = "你确定吗?";
    data.content = "真的?";
    data.onPositiveClick = [&] { log.push_back(IsShown("EnsureDialog") ? "yes while open" : "yes"); };
    data.onNegativeClick = [&] { log.push_back("no"); };
    EnsureDialog::Show(data);
    EXPECT_EQ(Text("EnsureDialog/PositiveButton/Label"), "确定");
    EXPECT_EQ(Text("EnsureDialog/NegativeButton/Label"), "取消");
    Click("EnsureDialog/PositiveButton");
    EnsureDialog::Show(data);
    Click("EnsureDialog/NegativeButton");
    EXPECT_EQ(log, (std::vector<std::string>{"yes", "no"}));
    EXPECT_FALSE(BoardShown());
}

}  // namespace DialogTest
