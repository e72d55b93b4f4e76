// The profile dialog driven like a player: clicks on its buttons and typing into the input dialog.
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/UI/Dialogs/InputDialog.h"
#include "Scripts/UI/Dialogs/PlayerManageDialog.h"
#include "tests/Dialogs/DialogFixture.h"

using namespace UI::Dialogs;
using Core::UI::ActiveHolder;
using Player::PlayerManager;

namespace DialogTest {

// Drives the profile dialog through the fixture's simulated input and compares three views of the
// same state: the widgets on screen, PlayerManager in memory and the list and save files on disk.
// The helpers turn row numbers into scene paths, seed profiles and read back layout and selection
// colour. A test has to seed its profiles before it shows the dialog, because the rows and the
// marked row are expected to match the manager from the first check on.
struct PlayerManageFlow : DialogFixture {
    PlayerManageDialog* dialog() const { return Component<PlayerManageDialog>("PlayerManageDialog"); }
    static std::string Slot(int i) {
        return "PlayerManageDialog/Scroll/Content/PlayerList/PlayerButton" + std::to_string(i);
    }
    // Each created profile goes to the front and becomes current, so the last name given ends up
    // in row 0: {"C", "B", "A"} gives A-B-C. A failed ASSERT_TRUE only leaves this helper; the
    // calling test still runs on with fewer profiles.
    void Profiles(std::initializer_list<const char*> newestLast) {
        PlayerManager::Init();
        for (const char* n : newestLast) ASSERT_TRUE(PlayerManager::CreatePlayer(n));
    }
    // The button sits under the last row and the rows are 50 high, so its y is -50 times the
    // number of profiles: -150 for three, -50 for one.
    Engine::Vec2 CreateButtonAt() const {
        return Component<Engine::RectTransform>("PlayerManageDialog/Scroll/Content/CreatePlayerButton")
            ->anchoredPosition;
    }
    // Selection is read from the button's normal colour. A row without a button counts as not
    // selected, so a false result alone does not prove that the row exists.
    bool Selected(int i) const {
        Engine::Button* b = dialog()->PlayerButton(size_t(i));
        return b && b->normalColor == dialog()->playerButtonSelectedColor;
    }
    // The click gives the field the focus; the text then goes in as keystrokes, so the field's
    // character filter applies.
    void TypeIntoInput(const std::string& text) {
        Click("InputDialog/InputField");
        driver.Type(text);
    }
    void ClearInput() { Component<Engine::InputField>("InputDialog/InputField")->SetText(""); }
};

TEST_F(PlayerManageFlow, OpeningSelectsTheCurrentProfileAndSubmitMakesTheSelectedOneCurrent) {
    Profiles({"C", "B", "A"});  // A current: A-B-C
    PlayerManageDialog::Show();
    EXPECT_EQ(Text(Slot(0) + "/Label"), "A");
    EXPECT_EQ(Text(Slot(1) + "/Label"), "B");
    EXPECT_EQ(Text(Slot(2) + "/Label"), "C");
    EXPECT_FALSE(IsShown(Slot(3)));
    EXPECT_FALSE(IsShown(Slot(4)));
    EXPECT_EQ(CreateButtonAt(), (Engine::Vec2{0, -150}));
    EXPECT_TRUE(Selected(0));

    // Selecting is only a mark; closing by the close button keeps the current profile.
    Click(Slot(1));
    EXPECT_TRUE(Selected(1));
    EXPECT_FALSE(Selected(0));
    Click("PlayerManageDialog/CloseButton");
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "A");
    PlayerManageDialog::Show();
    EXPECT_TRUE(Selected(0));

    // Submitting moves the chosen profile to the front and leaves the others in their order: A-B-C
    // with C chosen becomes C-A-B.
    Click(Slot(2));
    Click("PlayerManageDialog/SubmitButton");
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "C");
    EXPECT_EQ(folder.ListOnDisk(), "C-A-B");
    EXPECT_FALSE(IsShown("PlayerManageDialog"));
    EXPECT_FALSE(BoardShown());
}

TEST_F(PlayerManageFlow, CreatingRefusesAnExistingNameThenMakesTheNewProfileCurrent) {
    Profiles({"A"});
    PlayerManageDialog::Show();
    Click("PlayerManageDialog/Scroll/Content/CreatePlayerButton");
    ASSERT_TRUE(IsShown("InputDialog"));
    EXPECT_EQ(Text("InputDialog/Title"), "新用户");
    EXPECT_EQ(Text("InputDialog/Content"), "请输入你的名字:");
    EXPECT_TRUE(Component<Engine::Button>("InputDialog/CancelButton")->interactable);

    // An empty field cannot be committed.
    Click("InputDialog/CommitButton");
    EXPECT_TRUE(IsShown("InputDialog"));

    TypeIntoInput("A");
    Click("InputDialog/CommitButton");
    EXPECT_FALSE(IsShown("InputDialog"));
    ASSERT_TRUE(IsShown("MessageDialog"));
    EXPECT_EQ(Text("MessageDialog/Title"), "提示:");
    EXPECT_EQ(Text("MessageDialog/Content"), "用户“A”已存在");
    EXPECT_TRUE(IsShown("PlayerManageDialog"));
    // The board lies between the two dialogs, above the profile dialog and below the message. Once
    // the message is closed it must drop back to just beneath the profile dialog.
    EXPECT_LT(Index("BlockingBoard"), Index("MessageDialog"));
    EXPECT_GT(Index("BlockingBoard"), Index("PlayerManageDialog"));
    Click("MessageDialog/OkButton");
    EXPECT_EQ(ActiveHolder::ActiveCount(), 1);
    EXPECT_EQ(Index("BlockingBoard") + 1, Index("PlayerManageDialog"));

    // The characters a file name or the list cannot hold are not typed at all.
    Click("PlayerManageDialog/Scroll/Content/CreatePlayerButton");
    // The refused "A" must not be carried over into the reopened field.
    EXPECT_EQ(Component<Engine::InputField>("InputDialog/InputField")->Text(), "");
    // Ten characters are dropped here and only the two letters stay. The hyphen is among them
    // because it separates the names in the stored list, as in "小明-A".
    TypeIntoInput("小-明/\\:*?\"<>|");
    EXPECT_EQ(Component<Engine::InputField>("InputDialog/InputField")->Text(), "小明");
    Click("InputDialog/CommitButton");
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "小明");
    EXPECT_EQ(folder.ListOnDisk(), "小明-A");
    EXPECT_TRUE(Engine::Files::Exists(folder.SaveOf("小明")));
    EXPECT_FALSE(IsShown("InputDialog"));
    EXPECT_FALSE(IsShown("PlayerManageDialog"));
    EXPECT_FALSE(BoardShown());
    EXPECT_EQ(ActiveHolder::ActiveCount(), 0);
}

TEST_F(PlayerManageFlow, RenamingAndDeletingUntilANewProfileMustBeMade) {
    Profiles({"A", "B"});  // B-A, B current
    PlayerManageDialog::Show();
    Click(Slot(1));
    Click("PlayerManageDialog/RenameButton");
    ASSERT_TRUE(IsShown("InputDialog"));
    EXPECT_EQ(Text("InputDialog/Title"), "重命名用户");
    EXPECT_EQ(Component<Engine::InputField>("InputDialog/InputField")->Text(), "A");
    // Renaming makes no exception for the profile's unchanged name, which counts as a duplicate.
    Click("InputDialog/CommitButton");  // its own name
    EXPECT_EQ(Text("MessageDialog/Content"), "用户“A”已存在");
    Click("MessageDialog/OkButton");

    // No row is clicked again: the refusal has to leave row 1 selected, or the rename below would
    // not turn B-A into B-C.
    Click("PlayerManageDialog/RenameButton");
    // The rename field opens with the old name in it, so it is emptied to make sure that the
    // result is exactly "C".
    ClearInput();
    TypeIntoInput("C");
    Click("InputDialog/CommitButton");
    // A rename keeps the profile's place in the list and, as the check on A's save below shows,
    // leaves no file under the old name.
    EXPECT_EQ(folder.ListOnDisk(), "B-C");
    EXPECT_EQ(Text(Slot(1) + "/Label"), "C");
    EXPECT_TRUE(IsShown("PlayerManageDialog"));
    EXPECT_FALSE(Engine::Files::Exists(folder.SaveOf("A")));

    Click(Slot(1));
    Click("PlayerManageDialog/DeleteButton");
    ASSERT_TRUE(IsShown("EnsureDialog"));
    EXPECT_EQ(Text("EnsureDialog/Title"), "你确定吗?");
    EXPECT_EQ(Text("EnsureDialog/Content"), "将从玩家薄中永久删除C");
    Click("EnsureDialog/NegativeButton");
    EXPECT_EQ(folder.ListOnDisk(), "B-C");
    Click(Slot(1));
    Click("PlayerManageDialog/DeleteButton");
    Click("EnsureDialog/PositiveButton");
    EXPECT_EQ(folder.ListOnDisk(), "B");
    EXPECT_FALSE(IsShown(Slot(1)));
    EXPECT_EQ(CreateButtonAt(), (Engine::Vec2{0, -50}));

    // The last one: a new profile must be made, the input cannot be cancelled.
    Click(Slot(0));
    Click("PlayerManageDialog/DeleteButton");
    Click("EnsureDialog/PositiveButton");
    EXPECT_EQ(PlayerManager::CurrentPlayer(), nullptr);
    ASSERT_TRUE(IsShown("InputDialog"));
    EXPECT_EQ(Text("InputDialog/Title"), "新用户");
    EXPECT_FALSE(Component<Engine::Button>("InputDialog/CancelButton")->interactable);
    Click("InputDialog/CancelButton");
    EXPECT_TRUE(IsShown("InputDialog"));
    // A name the manager refuses is explained, and the question comes back.
    TypeIntoInput("..");
    Click("InputDialog/CommitButton");
    EXPECT_TRUE(IsShown("MessageDialog"));
    // The input dialog comes back within two ticks, while the message is still open, so the
    // message has to be closed before typing.
    Tick(2);
    ASSERT_TRUE(IsShown("InputDialog"));
    Click("MessageDialog/OkButton");
    // The field is not cleared first: the profile comes out as "D" only if the refused ".." is
    // gone.
    TypeIntoInput("D");
    Click("InputDialog/CommitButton");
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "D");
    EXPECT_EQ(folder.ListOnDisk(), "D");
    EXPECT_FALSE(IsShown("InputDialog"));
    EXPECT_FALSE(IsShown("PlayerManageDialog"));
}

TEST_F(PlayerManageFlow, MoreProfilesThanSlotsAreAllShown) {
    Profiles({"P1", "P2", "P3", "P4", "P5", "P6", "P7"});
    PlayerManageDialog::Show();
    // Rows are fetched by index from the dialog instead of by scene path, so the check does not
    // depend on what the extra rows are called.
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(dialog()->PlayerButton(size_t(i)), nullptr);
        EXPECT_TRUE(dialog()->PlayerButton(size_t(i))->gameObject()->activeInHierarchy()) << i;
    }
    EXPECT_EQ(CreateButtonAt(), (Engine::Vec2{0, -350}));
    // Seven rows of 50 plus 50 for the create button make 400, which lets the list scroll far
    // enough to reach the button.
    EXPECT_FLOAT_EQ(Component<Engine::RectTransform>("PlayerManageDialog/Scroll/Content")->sizeDelta.y, 400);
    // The oldest profile is the last row: select it and make it current.
    Engine::Button* last = dialog()->PlayerButton(6);
    ASSERT_TRUE(last->gameObject()->activeInHierarchy());
    // The handler is invoked directly, so the row need not be scrolled into the pointer's reach.
    // Row 0 holds P7, the newest, and row 6 therefore P1.
    last->onClick.Invoke();
    EXPECT_EQ(dialog()->SelectedPlayerName(), "P1");
    Click("PlayerManageDialog/SubmitButton");
    EXPECT_EQ(PlayerManager::CurrentPlayerName(), "P1");
}

}  // namespace DialogTest
