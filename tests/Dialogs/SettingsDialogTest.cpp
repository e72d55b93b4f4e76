// The options and key dialogs: volumes and keys reach the disk when the options close; a key already
// bound is refused with a notice and the capture goes on.
#include <SDL.h>

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Render/Window.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/UI/Dialogs/KeySettingDialog.h"
#include "Scripts/UI/Dialogs/OptionsDialog.h"
#include "tests/Dialogs/DialogFixture.h"

using namespace UI::Dialogs;
using Engine::KeyCode;
using Player::GameSettings;

namespace DialogTest {

using SettingsDialogs = DialogFixture;

namespace {
Engine::Settings OnDisk(const PlayerTest::ProfileFolder& f) {
    Engine::Settings s;
    s.Open(f.SettingsFile());
    return s;
}
}  // namespace

TEST_F(SettingsDialogs, VolumesAreStoredAtOnceAndFlushedWhenTheOptionsClose) {
    OptionsDialog::Show();
    auto* music = Component<Engine::Slider>("OptionsDialog/Music");
    EXPECT_FLOAT_EQ(music->Value(), 1.f);  // a fresh device
    EXPECT_TRUE(IsShown("OptionsDialog/Fullscreen"));
    EXPECT_TRUE(IsShown("OptionsDialog/KeyButton"));

    std::string error;
    ASSERT_TRUE(driver.Drag("DialogCanvas/OptionsDialog/Music/HandleArea/Handle", {-2000, 0}, 4, &error))
        << error;
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 0.f);
    float db = 0;
    ASSERT_TRUE(Component<OptionsDialog>("OptionsDialog")->audioMixer->GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -80.f);
    EXPECT_FALSE(OnDisk(folder).HasKey("MusicVolume"));

    Click("OptionsDialog/CloseButton");
    EXPECT_FLOAT_EQ(OnDisk(folder).GetFloat("MusicVolume", -1), 0.f);
    // Showing the stored value again plays nothing back into the mixer or the screen.
    OptionsDialog::Show();
    EXPECT_FLOAT_EQ(music->Value(), 0.f);
    OptionsDialog::Hide();
}

// A store that cannot be written: the player is told, and the game goes on with the values in memory.
TEST_F(SettingsDialogs, AnUnwritableStoreIsToldAndTheValuesStayInMemory) {
    folder.dir.Write("blocker", "a file where the settings folder would be");
    Engine::Settings::Main().Open(folder.dir.File("blocker/settings.json"));
    OptionsDialog::Show();
    std::string error;
    ASSERT_TRUE(driver.Drag("DialogCanvas/OptionsDialog/Music/HandleArea/Handle", {-2000, 0}, 4, &error))
        << error;
    Click("OptionsDialog/CloseButton");
    EXPECT_FALSE(IsShown("OptionsDialog"));
    ASSERT_TRUE(IsShown("MessageDialog"));
    EXPECT_FLOAT_EQ(GameSettings::MusicVolume(), 0.f);
    EXPECT_TRUE(Engine::Settings::Main().Dirty());
}

TEST_F(SettingsDialogs, OnPhonesThereIsNoFullScreenOrKeyButton) {
    Engine::Input::SetMobilePlatform(true);
    OptionsDialog::Show();
    EXPECT_TRUE(IsShown("OptionsDialog/Music"));
    EXPECT_FALSE(IsShown("OptionsDialog/Fullscreen"));
    EXPECT_FALSE(IsShown("OptionsDialog/KeyButton"));
}

// One way to full screen: the stored setting opens the game in its mode, Alt+Return and the check box
// both go through the setting, and the open check box follows Alt+Return. On a 16:10 display both
// fill the screen with a 16:10 picture.
TEST_F(SettingsDialogs, TheCheckBoxAltReturnAndTheStoredSettingMoveTogether) {
    Engine::Window::SetVirtualResolutions({{1024, 640}, {1280, 800}});
    GameSettings::OpenInStoredScreenMode();  // a fresh device: full screen
    GameSettings::ApplyStoredScreenMode();
    EXPECT_TRUE(Engine::Window::IsFullScreen());
    EXPECT_EQ(Engine::Window::CurrentResolution(), (Engine::Resolution{1920, 1200}));
    auto altReturn = [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_RETURN;
        e.key.keysym.scancode = SDL_SCANCODE_RETURN;
        e.key.keysym.mod = KMOD_LALT;
        Engine::Window::HandleEvent(&e);
    };

    OptionsDialog::Show();
    auto* box = Component<Engine::Toggle>("OptionsDialog/Fullscreen");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsOn());
    altReturn();
    Tick();
    EXPECT_FALSE(Engine::Window::IsFullScreen());
    EXPECT_EQ(Engine::Window::CurrentResolution(), (Engine::Resolution{960, 600}));
    EXPECT_EQ(OnDisk(folder).GetInt("FullScreen", -1), 1) << "Alt+Return stores the mode at once";
    EXPECT_FALSE(box->IsOn()) << "the open check box follows Alt+Return";

    Click("OptionsDialog/Fullscreen");
    EXPECT_TRUE(Engine::Window::IsFullScreen());
    EXPECT_EQ(Engine::Window::CurrentResolution(), (Engine::Resolution{1920, 1200}))
        << "the check box gives the same picture as Alt+Return";
    EXPECT_EQ(OnDisk(folder).GetInt("FullScreen", -1), 0);
    OptionsDialog::Hide();
    altReturn();
    EXPECT_FALSE(GameSettings::FullScreen()) << "Alt+Return with no dialog open";
    EXPECT_EQ(OnDisk(folder).GetInt("FullScreen", -1), 1);

    Engine::Window::SetFullScreenShortcut({});
    Engine::Window::SetVirtualResolutions({{1280, 720}, {1920, 1080}});
}

TEST_F(SettingsDialogs, KeyCaptureRefusesABoundKeyAndIgnoresClicksAndRepeats) {
    OptionsDialog::Show();
    Click("OptionsDialog/KeyButton");
    ASSERT_TRUE(IsShown("KeySettingDialog"));
    EXPECT_EQ(Core::UI::ActiveHolder::ActiveCount(), 2);
    EXPECT_EQ(Text("KeySettingDialog/JumpKeyButton/Label"), "Space");
    EXPECT_EQ(Text("KeySettingDialog/DiveKeyButton/Label"), "Shift");
    EXPECT_EQ(Text("KeySettingDialog/WeaponSkillKeyButton/Label"), "Q");
    EXPECT_EQ(Text("KeySettingDialog/UltimateSkillKeyButton/Label"), "A");

    auto* keys = Component<KeySettingDialog>("KeySettingDialog");
    Click("KeySettingDialog/JumpKeyButton");
    EXPECT_EQ(Text("KeySettingDialog/JumpKeyButton/Label"), KeySettingDialog::EnteringText);
    Tick(8);

    // Bound to another action, then to this one: refused with the notice, the capture goes on.
    for (KeyCode bound : {KeyCode::Q, KeyCode::Space}) {
        PressKey(bound);
        EXPECT_TRUE(IsShown("Subtitle"));
        EXPECT_EQ(Text("Subtitle/Text"), "按键重复");
        EXPECT_EQ(keys->SettingKey(), Enumerations::GuideType::Jump);
        EXPECT_EQ(Text("KeySettingDialog/JumpKeyButton/Label"), KeySettingDialog::EnteringText);
        // Within 0.1 s of the last handled key: ignored.
        PressKey(KeyCode::Z);
        EXPECT_EQ(GameSettings::KeyJump(), KeyCode::Space);
        Tick(8);
    }
    EXPECT_EQ(GameSettings::KeyWeaponSkill(), KeyCode::Q);

    // A mouse press is no key.
    PressMouse();
    EXPECT_EQ(keys->SettingKey(), Enumerations::GuideType::Jump);
    Tick(8);

    PressKey(KeyCode::Z);
    EXPECT_EQ(GameSettings::KeyJump(), KeyCode::Z);
    EXPECT_EQ(Text("KeySettingDialog/JumpKeyButton/Label"), "Z");
    EXPECT_EQ(keys->SettingKey(), Enumerations::GuideType::TextOnly);
    Tick(8);
    PressKey(KeyCode::M);  // nothing is awaited any more
    EXPECT_EQ(GameSettings::KeyJump(), KeyCode::Z);

    // The notice goes by itself.
    Tick(100);
    EXPECT_FALSE(IsShown("Subtitle"));

    // Written at once, on disk when the options close.
    EXPECT_FALSE(OnDisk(folder).HasKey("KeyJump"));
    Click("KeySettingDialog/CloseButton");
    EXPECT_TRUE(IsShown("OptionsDialog"));
    Click("OptionsDialog/CloseButton");
    EXPECT_EQ(OnDisk(folder).GetInt("KeyJump", 0), int(KeyCode::Z));
    EXPECT_FALSE(BoardShown());

    // A second key button ends the first capture on screen.
    KeySettingDialog::Show();
    Click("KeySettingDialog/DiveKeyButton");
    Click("KeySettingDialog/UltimateSkillKeyButton");
    EXPECT_EQ(Text("KeySettingDialog/DiveKeyButton/Label"), "Shift");
    EXPECT_EQ(keys->SettingKey(), Enumerations::GuideType::UltimateSkill);

    // Closing leaves the capture open: shown again, the labels are fresh and the next key still binds.
    Click("KeySettingDialog/CloseButton");
    KeySettingDialog::Show();
    EXPECT_EQ(Text("KeySettingDialog/UltimateSkillKeyButton/Label"), "A");
    Tick(8);
    PressKey(KeyCode::W);
    EXPECT_EQ(GameSettings::KeyUltimateSkill(), KeyCode::W);
    EXPECT_EQ(Text("KeySettingDialog/UltimateSkillKeyButton/Label"), "W");
    EXPECT_EQ(keys->SettingKey(), Enumerations::GuideType::TextOnly);
}

TEST(KeySettingDialogNames, LeftAndRightAreDroppedExceptForArrows) {
    struct Case {
        KeyCode key;
        const char* shown;
    } cases[] = {{KeyCode::LeftShift, "Shift"},       {KeyCode::RightControl, "Control"},
                 {KeyCode::LeftBracket, "Bracket"},   {KeyCode::LeftArrow, "LeftArrow"},
                 {KeyCode::RightArrow, "RightArrow"}, {KeyCode::Space, "Space"},
                 {KeyCode::Alpha1, "Alpha1"},         {KeyCode::LeftCurlyBracket, "CurlyBracket"}};
    for (const Case& c : cases) EXPECT_EQ(KeySettingDialog::GetKeyName(c.key), c.shown);
}

}  // namespace DialogTest

namespace DialogTest {

// Each player option's check box shows the stored value, writes its key at once and reaches the disk
// when the options close; none is on for a fresh device.
TEST_F(SettingsDialogs, PlayerOptionsAreCheckBoxesStoredWithTheOtherSettings) {
    struct Option {
        const char* box;
        const char* key;
        bool (*read)();
    } options[] = {{"MuteOnFocusLoss", "MuteOnFocusLoss", GameSettings::MuteOnFocusLoss},
                   {"ReduceFlashes", "ReduceFlashes", GameSettings::ReduceFlashes},
                   {"ReduceMotion", "ReduceMotion", GameSettings::ReduceMotion},
                   {"SpeedrunTimer", "SpeedrunTimer", GameSettings::SpeedrunTimer},
                   {"ShowFPS", "ShowFPS", GameSettings::ShowFPS}};
    OptionsDialog::Show();
    for (const Option& o : options) {
        auto* box = Component<Engine::Toggle>(std::string("OptionsDialog/") + o.box);
        ASSERT_NE(box, nullptr) << o.box;
        EXPECT_FALSE(box->IsOn()) << o.box;
        EXPECT_FALSE(o.read()) << o.box;
        Click(std::string("OptionsDialog/") + o.box);
        EXPECT_TRUE(box->IsOn()) << o.box;
        EXPECT_TRUE(o.read()) << o.box;
        EXPECT_FALSE(OnDisk(folder).HasKey(o.key)) << o.box;
    }
    Click("OptionsDialog/CloseButton");
    for (const Option& o : options) EXPECT_EQ(OnDisk(folder).GetInt(o.key, -1), 1) << o.key;

    // Shown again they read the store; turning one off writes 0.
    GameSettings::SetSpeedrunTimer(false);
    OptionsDialog::Show();
    EXPECT_FALSE(Component<Engine::Toggle>("OptionsDialog/SpeedrunTimer")->IsOn());
    EXPECT_TRUE(Component<Engine::Toggle>("OptionsDialog/MuteOnFocusLoss")->IsOn());
    Click("OptionsDialog/ShowFPS");
    Click("OptionsDialog/CloseButton");
    EXPECT_EQ(OnDisk(folder).GetInt("ShowFPS", -1), 0);
}

// --show-fps turns the label on for the run; the debug row shows it and the player's choice replaces it.
TEST_F(SettingsDialogs, TheFrameRateRowShowsAndReplacesTheCommandLine) {
    GameSettings::SetShowFPSThisRun(true);
    OptionsDialog::Show();
    auto* box = Component<Engine::Toggle>("OptionsDialog/ShowFPS");
    EXPECT_TRUE(box->IsOn());
    Click("OptionsDialog/ShowFPS");
    EXPECT_FALSE(GameSettings::ShowFPS());
    GameSettings::SetShowFPSThisRun(false);
}

// The key dialog's reset puts the four defaults back, on screen too, and ends a wait for a key.
TEST_F(SettingsDialogs, ResetPutsTheDefaultKeysBack) {
    GameSettings::SetKeyJump(KeyCode::Z);
    GameSettings::SetKeyUltimateSkill(KeyCode::W);
    KeySettingDialog::Show();
    EXPECT_EQ(Text("KeySettingDialog/JumpKeyButton/Label"), "Z");
    auto* keys = Component<KeySettingDialog>("KeySettingDialog");
    Click("KeySettingDialog/DiveKeyButton");
    Click("KeySettingDialog/ResetKeysButton");
    EXPECT_EQ(keys->SettingKey(), Enumerations::GuideType::TextOnly);
    EXPECT_EQ(GameSettings::KeyJump(), KeyCode::Space);
    EXPECT_EQ(GameSettings::KeyDive(), KeyCode::LeftShift);
    EXPECT_EQ(GameSettings::KeyWeaponSkill(), KeyCode::Q);
    EXPECT_EQ(GameSettings::KeyUltimateSkill(), KeyCode::A);
    EXPECT_EQ(Text("KeySettingDialog/JumpKeyButton/Label"), "Space");
    EXPECT_EQ(Text("KeySettingDialog/DiveKeyButton/Label"), "Shift");
    EXPECT_EQ(Text("KeySettingDialog/UltimateSkillKeyButton/Label"), "A");
    Tick(8);
    PressKey(KeyCode::M);
    EXPECT_EQ(GameSettings::KeyDive(), KeyCode::LeftShift) << "the wait ended with the reset";
    EXPECT_EQ(Engine::Settings::Main().GetInt("KeyJump", 0), int(KeyCode::Space));
}

}  // namespace DialogTest

namespace DialogTest {

// The language button switches the shown texts at once and stores the choice; its caption names the
// language shown.
TEST_F(SettingsDialogs, TheLanguageButtonSwitchesTheTextsAndIsStored) {
    GameSettings::SetLanguage("zh");
    OptionsDialog::Show();
    auto* title = Component<Engine::UIText>("OptionsDialog/Title");
    title->UpdateLayout();
    EXPECT_EQ(title->LineText(0), U"设置");
    EXPECT_EQ(Text("OptionsDialog/LanguageButton/Label"), "中文");
    Click("OptionsDialog/LanguageButton");
    EXPECT_EQ(GameSettings::Language(), "en");
    EXPECT_EQ(Engine::Settings::Main().GetString("Language"), "en");
    EXPECT_EQ(Text("OptionsDialog/LanguageButton/Label"), "English");
    title->UpdateLayout();
    EXPECT_EQ(title->LineText(0), U"Options");
    Click("OptionsDialog/LanguageButton");
    EXPECT_EQ(GameSettings::Language(), "zh");
    title->UpdateLayout();
    EXPECT_EQ(title->LineText(0), U"设置");
    Click("OptionsDialog/CloseButton");
    EXPECT_EQ(OnDisk(folder).GetString("Language"), "zh");
}

}  // namespace DialogTest

// English for an English locale; Chinese for a Chinese one, for "C" and for any other or none. The first
// variable set wins, as in the C library.
TEST(GameSettingsLanguage, TheSystemLocaleChoosesTheDefault) {
    struct Case {
        const char *all, *messages, *lang, *language;
    } cases[] = {{nullptr, nullptr, "en_US.UTF-8", "en"}, {nullptr, nullptr, "zh_CN.UTF-8", "zh"},
                 {nullptr, nullptr, "C.UTF-8", "zh"},     {nullptr, nullptr, "de_DE.UTF-8", "zh"},
                 {nullptr, nullptr, nullptr, "zh"},       {"", "", "en_GB", "en"},
                 {"zh_TW.UTF-8", nullptr, "en_US", "zh"}, {nullptr, "en_AU.UTF-8", "zh_CN", "en"},
                 {"POSIX", "en_US", nullptr, "zh"}};
    for (const Case& c : cases)
        EXPECT_EQ(GameSettings::LanguageOfLocale(c.all, c.messages, c.lang), c.language)
            << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
            << (c.lang ? c.lang : "-");
}
