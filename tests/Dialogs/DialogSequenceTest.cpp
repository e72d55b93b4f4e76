// The dialogs in the orders a player opens and closes them: after every way through the profile dialog
// the options and the key dialog still open on top and can be used; an input field keeps the keyboard
// while its dialog is on top; a key being bound takes every key, also from the menu's navigation.
#include <cmath>
#include <functional>

#include "Scripts/Player/GameSettings.h"
#include "Scripts/Player/PlayerManager.h"
#include "Scripts/UI/Dialogs/InputDialog.h"
#include "Scripts/UI/Dialogs/KeySettingDialog.h"
#include "Scripts/UI/Dialogs/MessageDialog.h"
#include "Scripts/UI/Dialogs/OptionsDialog.h"
#include "Scripts/UI/Dialogs/PlayerManageDialog.h"
#include "Scripts/UI/MenuNavigator.h"
#include "tests/Dialogs/DialogFixture.h"

using namespace UI::Dialogs;
using Core::UI::ActiveHolder;
using Engine::KeyCode;
using Engine::UIKey;
using Player::GameSettings;
using Player::PlayerManager;

namespace DialogTest {

namespace {
const char* const Dialogs[] = {"OptionsDialog", "KeySettingDialog", "PlayerManageDialog",
                               "EnsureDialog",  "InputDialog",      "MessageDialog"};
const std::string Create = "PlayerManageDialog/Scroll/Content/CreatePlayerButton";
std::string Slot(int i) {
    return "PlayerManageDialog/Scroll/Content/PlayerList/PlayerButton" + std::to_string(i);
}
}  // namespace

struct DialogSequence : DialogFixture {
    UI::MenuNavigator* navigator = nullptr;

    void SetUp() override {
        DialogFixture::SetUp();
        // The title's pad and arrow-key navigation over every canvas.
        navigator = world.CreateObject("Navigator")->AddComponent<UI::MenuNavigator>();
        Tick();
    }

    void Profiles(std::initializer_list<const char*> newestLast) {
        PlayerManager::Init();
        for (const char* n : newestLast) ASSERT_TRUE(PlayerManager::CreatePlayer(n));
    }
    Engine::InputField* Field() const { return Component<Engine::InputField>("InputDialog/InputField"); }

    // A key as the window delivers it: to the game's key state and to the interface (a field).
    void Key(KeyCode k) {
        Engine::InputState::NewFrame();
        Engine::InputState::Apply(Engine::InputEvent::Key(k, true));
        if (k == KeyCode::Return) ui.InjectKey(UIKey::Return);
        if (k == KeyCode::Escape) ui.InjectKey(UIKey::Escape);
        if (k == KeyCode::LeftArrow) ui.InjectKey(UIKey::Left);
        if (k == KeyCode::RightArrow) ui.InjectKey(UIKey::Right);
        world.Frame(1.0 / 60);
        Engine::InputState::Apply(Engine::InputEvent::Key(k, false));
    }
    void Pad(Engine::VirtualButton b) {
        Engine::InputState::NewFrame();
        Engine::InputState::Apply(Engine::InputEvent::Button(b, true));
        world.Frame(1.0 / 60);
        Engine::InputState::Apply(Engine::InputEvent::Button(b, false));
    }

    // The dialog is drawn above every other open one with the board directly under it, and a click on
    // it reaches it.
    void ExpectOnTop(const std::string& name) {
        SCOPED_TRACE("on top: " + name);
        ASSERT_TRUE(IsShown(name));
        ASSERT_TRUE(BoardShown());
        EXPECT_EQ(Index("BlockingBoard") + 1, Index(name)) << "the board does not lie directly under it";
        for (const char* other : Dialogs) {
            if (other != name && IsShown(other)) {
                EXPECT_LT(Index(other), Index("BlockingBoard")) << other;
            }
        }
        Engine::Vec2 centre;
        ASSERT_TRUE(driver.CenterOf("DialogCanvas/" + name, centre));
        Engine::GameObject* hit = ui.HitTest(centre);
        EXPECT_TRUE(hit && hit->transform().IsChildOf(&Obj(name)->transform()))
            << "a click on it lands on " << (hit ? hit->Path() : "nothing");
    }
    // The arrow keys walk the menu's selection onto the control.
    void WalkTo(const std::string& path) {
        auto* target = Component<Engine::UIControl>(path);
        auto centre = [](const Engine::UIControl* c) {
            return c->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        };
        Key(KeyCode::DownArrow);  // shows where the selection is
        for (int i = 0; i < 10 && navigator->Selected() && navigator->Selected() != target; ++i) {
            const Engine::Vec2 d = centre(target) - centre(navigator->Selected());
            Key(std::abs(d.y) > std::abs(d.x) ? (d.y > 0 ? KeyCode::UpArrow : KeyCode::DownArrow)
                                              : (d.x > 0 ? KeyCode::RightArrow : KeyCode::LeftArrow));
        }
        ASSERT_EQ(navigator->Selected(), target);
    }
    void ExpectAllClosed() {
        for (const char* d : Dialogs) EXPECT_FALSE(IsShown(d)) << d;
        EXPECT_FALSE(BoardShown());
        EXPECT_EQ(ActiveHolder::ActiveCount(), 0);
    }

    // The title's 设置, then the key dialog from it, a key bound, both closed by their buttons.
    void OptionsThenKeyCapture(KeyCode newJumpKey) {
        OptionsDialog::Show();  // what the title's options button calls
        ExpectOnTop("OptionsDialog");
        Click("OptionsDialog/KeyButton");
        ExpectOnTop("KeySettingDialog");
        Click("KeySettingDialog/JumpKeyButton");
        Tick(8);
        Key(newJumpKey);
        EXPECT_EQ(GameSettings::KeyJump(), newJumpKey);
        Click("KeySettingDialog/CloseButton");
        ExpectOnTop("OptionsDialog");
        Click("OptionsDialog/CloseButton");
        ExpectAllClosed();
    }
};

// Each way through the profile dialog, then the options: whatever the order of opening and closing
// before, the dialog opened last is the one on top and the one the player can click.
TEST_F(DialogSequence, AfterEveryWayThroughTheProfileDialogTheOptionsOpenOnTopAndWork) {
    struct Case {
        const char* name;
        std::function<void(DialogSequence&)> steps;
    } cases[] = {
        {"a new profile, cancelled",
         [](DialogSequence& t) {
             t.Click(Create);
             t.ExpectOnTop("InputDialog");
             t.Click("InputDialog/CancelButton");
             t.ExpectOnTop("PlayerManageDialog");
             t.Click("PlayerManageDialog/CloseButton");
         }},
        {"a new profile made",
         [](DialogSequence& t) {
             t.Click(Create);
             t.driver.Type("新");
             t.Click("InputDialog/CommitButton");
             EXPECT_EQ(PlayerManager::CurrentPlayerName(), "新");
         }},
        {"a rename, cancelled",
         [](DialogSequence& t) {
             t.Click(Slot(1));
             t.Click("PlayerManageDialog/RenameButton");
             t.ExpectOnTop("InputDialog");
             t.Click("InputDialog/CancelButton");
             t.Click("PlayerManageDialog/CloseButton");
         }},
        {"a rename to a name that exists, then a good one",
         [](DialogSequence& t) {
             t.Click(Slot(1));
             t.Click("PlayerManageDialog/RenameButton");
             t.Click("InputDialog/CommitButton");  // its own name
             t.ExpectOnTop("MessageDialog");
             t.Click("MessageDialog/OkButton");
             t.ExpectOnTop("PlayerManageDialog");
             t.Click("PlayerManageDialog/RenameButton");
             t.driver.Type("2");
             t.Click("InputDialog/CommitButton");
             t.ExpectOnTop("PlayerManageDialog");
             t.Click("PlayerManageDialog/CloseButton");
         }},
        {"a new profile whose name exists",
         [](DialogSequence& t) {
             t.Click(Create);
             t.driver.Type("甲");
             t.Click("InputDialog/CommitButton");
             t.ExpectOnTop("MessageDialog");
             t.Click("MessageDialog/OkButton");
             t.Click("PlayerManageDialog/CloseButton");
         }},
        {"a deletion, declined then done",
         [](DialogSequence& t) {
             t.Click(Slot(1));
             t.Click("PlayerManageDialog/DeleteButton");
             t.ExpectOnTop("EnsureDialog");
             t.Click("EnsureDialog/NegativeButton");
             t.Click(Slot(1));
             t.Click("PlayerManageDialog/DeleteButton");
             t.Click("EnsureDialog/PositiveButton");
             t.ExpectOnTop("PlayerManageDialog");
             t.Click("PlayerManageDialog/CloseButton");
         }},
        {"both profiles deleted, a new one forced",
         [](DialogSequence& t) {
             for (int left = 2; left > 0; --left) {
                 t.Click(Slot(0));
                 t.Click("PlayerManageDialog/DeleteButton");
                 t.Click("EnsureDialog/PositiveButton");
             }
             t.ExpectOnTop("InputDialog");
             t.driver.Type("丙");
             t.Click("InputDialog/CommitButton");
             EXPECT_EQ(PlayerManager::CurrentPlayerName(), "丙");
         }},
        {"a selection made current",
         [](DialogSequence& t) {
             t.Click(Slot(1));
             t.Click("PlayerManageDialog/SubmitButton");
         }},
    };
    KeyCode keys[] = {KeyCode::Z, KeyCode::X, KeyCode::C, KeyCode::V,
                      KeyCode::B, KeyCode::N, KeyCode::M, KeyCode::K};
    static_assert(std::size(keys) >= std::size(cases));
    size_t i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTest::ProfileFolder device;  // a device of its own for each way
        Profiles({"乙", "甲"});            // 甲-乙, 甲 current
        PlayerManageDialog::Show();
        ExpectOnTop("PlayerManageDialog");
        c.steps(*this);
        ExpectAllClosed();
        OptionsThenKeyCapture(keys[i++]);
        Tick(8);
    }
}

// A dialog that stands before an open one among the canvas's children still opens above it: the name
// dialog after the message about an unreadable profile.
TEST_F(DialogSequence, ADialogOpenedAfterOneLaterInTheCanvasStillOpensOnTop) {
    ASSERT_LT(Index("InputDialog"), Index("MessageDialog"));
    MessageDialog::Show({"提示:", "找不到用户“甲”的存档"});
    InputDialogData ask;
    ask.title = "新用户";
    ask.cancelable = false;
    InputDialog::Show(ask);
    ExpectOnTop("InputDialog");
    InputDialog::Hide();
    ExpectOnTop("MessageDialog");
    Click("MessageDialog/OkButton");
    ExpectAllClosed();
    OptionsThenKeyCapture(KeyCode::Z);
}

// Closing a lower dialog first takes its own entry off the stack, not the top one's.
TEST_F(DialogSequence, ClosingALowerDialogFirstLeavesTheTopOneOnTop) {
    OptionsDialog::Show();
    KeySettingDialog::Show();
    MessageDialog::Show({"提示:", "上"});
    OptionsDialog::Hide();
    ExpectOnTop("MessageDialog");
    EXPECT_EQ(ActiveHolder::ActiveCount(), 2);
    Click("MessageDialog/OkButton");
    ExpectOnTop("KeySettingDialog");
    Click("KeySettingDialog/CloseButton");
    ExpectAllClosed();
}

// The field has the keyboard from the moment its dialog opens, through whatever a player does besides
// typing, and Return commits. The forced name dialog after the last profile was deleted, each time.
TEST_F(DialogSequence, TheNameFieldKeepsTheKeyboardWhileItsDialogIsOnTop) {
    struct Case {
        const char* name;
        std::function<void(DialogSequence&)> stray;
    } cases[] = {
        {"nothing", [](DialogSequence&) {}},
        {"a click on the greyed cancel button",
         [](DialogSequence& t) { t.Click("InputDialog/CancelButton"); }},
        {"a click on the dialog's title", [](DialogSequence& t) { t.Click("InputDialog/Title"); }},
        {"a click on the board beside it",
         [](DialogSequence& t) {
             t.driver.ClickAt({5, 5});
         }},
        {"Return on the empty field", [](DialogSequence& t) { t.Key(KeyCode::Return); }},
        {"Escape", [](DialogSequence& t) { t.Key(KeyCode::Escape); }},
    };
    Profiles({"甲"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerManageDialog::Show();
        Click(Slot(0));
        Click("PlayerManageDialog/DeleteButton");
        Click("EnsureDialog/PositiveButton");
        ASSERT_EQ(PlayerManager::CurrentPlayer(), nullptr);
        ExpectOnTop("InputDialog");
        EXPECT_TRUE(Field()->IsFocused()) << "the caret shows from the start";
        c.stray(*this);
        ASSERT_TRUE(IsShown("InputDialog"));
        driver.Type("丁");
        EXPECT_EQ(Field()->Text(), "丁");
        // The field's keys are its own: Left moves the caret, not the menu's selection.
        Key(KeyCode::LeftArrow);
        EXPECT_EQ(Field()->CaretIndex(), 0u);
        EXPECT_EQ(navigator->Selected(), nullptr) << "the keys moved the menu's selection";
        Key(KeyCode::Return);
        EXPECT_EQ(PlayerManager::CurrentPlayerName(), "丁");
        ExpectAllClosed();
        Tick(2);
    }
}

// A dialog above the field's (a message) has the keyboard's Return; the field gets it back after.
TEST_F(DialogSequence, ADialogAboveTheFieldTakesTheKeyboardUntilItCloses) {
    InputDialogData ask;
    ask.title = "新用户";
    std::string committed;
    ask.onCommit = [&](const std::string& s) { committed = s; };
    InputDialog::Show(ask);
    driver.Type("甲");
    MessageDialog::Show({"提示:", "上面"});
    driver.Type("乙");
    Key(KeyCode::Return);
    EXPECT_EQ(committed, "") << "Return went to the covered field";
    EXPECT_EQ(Field()->Text(), "甲");
    Click("MessageDialog/OkButton");
    ExpectOnTop("InputDialog");
    driver.Type("丙");
    Key(KeyCode::Return);
    EXPECT_EQ(committed, "甲丙");
}

// The pad presses only what a click could reach: a selection that a dialog has covered since is not
// pressed; the first Confirm shows the selection in the dialog on top instead.
TEST_F(DialogSequence, ThePadDoesNotPressWhatADialogCovers) {
    OptionsDialog::Show();
    WalkTo("OptionsDialog/KeyButton");
    MessageDialog::Show({"提示:", "上面"});
    Pad(Engine::VirtualButton::Confirm);
    EXPECT_FALSE(IsShown("KeySettingDialog"));
    ExpectOnTop("MessageDialog");
    ASSERT_NE(navigator->Selected(), nullptr);
    EXPECT_TRUE(navigator->Selected()->transform().IsChildOf(&Obj("MessageDialog")->transform()));
    Pad(Engine::VirtualButton::Confirm);
    ExpectOnTop("OptionsDialog");
}

// While a key is awaited every key is the capture's: Escape, the arrows and Return bind, the dialog
// stays open and the menu's selection does not move. The pad goes on navigating.
TEST_F(DialogSequence, WhileAKeyIsAwaitedEveryKeyGoesToTheCapture) {
    OptionsDialog::Show();
    Click("OptionsDialog/KeyButton");
    ExpectOnTop("KeySettingDialog");
    auto* keys = Component<KeySettingDialog>("KeySettingDialog");
    // A second navigation made after the dialog runs after it in the frame: the key that ends a capture
    // reaches neither.
    Engine::GameObject* late = world.CreateObject("LateNavigator");
    late->AddComponent<UI::MenuNavigator>();
    Tick();
    // The arrow keys bring the selection onto the jump key's button, and Return presses it: that
    // Return starts the capture and is not the key it binds.
    WalkTo("KeySettingDialog/JumpKeyButton");
    Key(KeyCode::Return);
    ASSERT_EQ(keys->SettingKey(), Enumerations::GuideType::Jump);
    EXPECT_EQ(GameSettings::KeyJump(), KeyCode::Space);
    EXPECT_EQ(Text("KeySettingDialog/JumpKeyButton/Label"), KeySettingDialog::EnteringText);

    struct Case {
        void (KeySettingDialog::*begin)();
        KeyCode (*bound)();
        KeyCode key;
    } cases[] = {
        {&KeySettingDialog::OnClick_SetJumpKey, &GameSettings::KeyJump, KeyCode::Escape},
        {&KeySettingDialog::OnClick_SetDiveKey, &GameSettings::KeyDive, KeyCode::DownArrow},
        {&KeySettingDialog::OnClick_SetWeaponSkillKey, &GameSettings::KeyWeaponSkill, KeyCode::Return},
        {&KeySettingDialog::OnClick_SetUltimateSkillKey, &GameSettings::KeyUltimateSkill, KeyCode::LeftArrow},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::KeyCodeName(c.key));
        if (!first) (keys->*c.begin)();
        first = false;
        Tick(8);
        const Engine::UIControl* selected = navigator->Selected();
        Key(c.key);
        EXPECT_EQ(c.bound(), c.key);
        EXPECT_EQ(keys->SettingKey(), Enumerations::GuideType::TextOnly);
        ExpectOnTop("KeySettingDialog");
        EXPECT_EQ(navigator->Selected(), selected) << "the key moved the menu's selection";
        Tick(8);
    }
    // No capture: Escape closes the dialog again (the title has one navigation), and a pad does all along.
    world.Destroy(late);
    Tick();
    Key(KeyCode::Escape);
    ExpectOnTop("OptionsDialog");
    Click("OptionsDialog/KeyButton");
    Click("KeySettingDialog/JumpKeyButton");
    Tick(8);
    Pad(Engine::VirtualButton::Back);
    EXPECT_FALSE(IsShown("KeySettingDialog"));
    ExpectOnTop("OptionsDialog");
}

}  // namespace DialogTest
