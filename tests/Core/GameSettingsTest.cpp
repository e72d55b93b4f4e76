// The device-wide settings: defaults, what is stored under which key, flushing and the screen mode.
#include <gtest/gtest.h>

#include "Engine/Data/Files.h"
#include "Engine/Data/Settings.h"
#include "Engine/Render/Window.h"
#include "Scripts/Player/GameSettings.h"
#include "tests/Support/TestSupport.h"

using Engine::KeyCode;
using Engine::Resolution;
using Engine::Settings;
using Player::GameSettings;

namespace {

// Settings::Main is shared by the whole process. Opening a new file in each test's own directory
// is what makes it start out empty.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Settings::Main().Open(dir.File("settings.json"))); }
    // What a fresh start of the game would read from the file.
    Settings Reopened() const {
        // A separate store reads the file from disk, so it sees what was flushed and not what is
        // merely held in memory by Settings::Main.
        Settings s;
        EXPECT_TRUE(s.Open(dir.File("settings.json")));
        return s;
    }
    TestSupport::TempDir dir;
};

}  // namespace

TEST_F(GameSettingsTest, AFreshDeviceReadsTheDefaults) {
    EXPECT_EQ(GameSettings::KeyJump(), KeyCode::Space);
    EXPECT_EQ(GameSettings::KeyDive(), KeyCode::LeftShift);
    EXPECT_EQ(GameSettings::KeyWeaponSkill(), KeyCode::Q);
    EXPECT_EQ(GameSettings::KeyUltimateSkill(), KeyCode::A);
    EXPECT_EQ(GameSettings::SoundsVolume(), 1);
    EXPECT_EQ(GameSettings::MusicVolume(), 1);
    EXPECT_TRUE(GameSettings::FullScreen());
}

TEST_F(GameSettingsTest, KeysAndVolumesAreStoredUnderTheirKeysButNotFlushed) {
    GameSettings::SetKeyJump(KeyCode::UpArrow);
    GameSettings::SetKeyDive(KeyCode::DownArrow);
    GameSettings::SetKeyWeaponSkill(KeyCode::W);
    GameSettings::SetKeyUltimateSkill(KeyCode::E);
    GameSettings::SetMusicVolume(0.25f);
    GameSettings::SetSoundsVolume(0.75f);
    // Keys are stored as the numeric value of their KeyCode: 273 for UpArrow, 274 for DownArrow.
    // Changing those numbers would make files already stored name other keys.
    EXPECT_EQ(Settings::Main().GetInt("KeyJump"), 273);
    EXPECT_EQ(Settings::Main().GetInt("KeyDive"), 274);
    EXPECT_EQ(Settings::Main().GetInt("KeyWeaponSkill"), 119);
    EXPECT_EQ(Settings::Main().GetInt("KeyUltimateSkill"), 101);
    EXPECT_FLOAT_EQ(Settings::Main().GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(GameSettings::KeyJump(), KeyCode::UpArrow);
    EXPECT_FLOAT_EQ(GameSettings::SoundsVolume(), 0.75f);
    EXPECT_FALSE(Reopened().HasKey("KeyJump")) << "only the options dialog flushes these";
    ASSERT_TRUE(Settings::Main().Flush());
    EXPECT_EQ(Reopened().GetInt("KeyJump"), 273);
}

// Bad key numbers fall back to the default key, while volumes are clamped to the nearest end: 7
// reads as 1 and -2 as 0, not as the default of 1.
TEST_F(GameSettingsTest, DamagedValuesReadAsDefaults) {
    Settings::Main().SetInt("KeyJump", 99999);
    Settings::Main().SetInt("KeyDive", -4);
    Settings::Main().SetFloat("MusicVolume", 7);
    Settings::Main().SetFloat("SoundsVolume", -2);
    EXPECT_EQ(GameSettings::KeyJump(), KeyCode::Space) << "a number that names no key";
    EXPECT_EQ(GameSettings::KeyDive(), KeyCode::LeftShift);
    EXPECT_EQ(GameSettings::MusicVolume(), 1) << "volumes stay within 0..1";
    EXPECT_EQ(GameSettings::SoundsVolume(), 0);
}

TEST_F(GameSettingsTest, FullScreenIsStoredInvertedAndFlushedAtOnce) {
    GameSettings::SetFullScreen(false);
    // Windowed is stored as 1 and full screen as 0. The fallback of -1 is neither, so a key that
    // never reached the file shows up as a failure, also in the check for 0 below.
    EXPECT_EQ(Reopened().GetInt("FullScreen", -1), 1);
    EXPECT_FALSE(GameSettings::FullScreen());
    EXPECT_FALSE(Engine::Window::IsFullScreen());
    EXPECT_EQ(Engine::Window::CurrentResolution(), (Resolution{960, 600}));
    // Gives the window a list of modes to choose from, so the result does not depend on the
    // machine's display. The largest, 2560x1440, is the one full screen takes.
    Engine::Window::SetVirtualResolutions({{1280, 720}, {2560, 1440}});
    GameSettings::SetFullScreen(true);
    EXPECT_EQ(Reopened().GetInt("FullScreen", -1), 0);
    EXPECT_TRUE(GameSettings::FullScreen());
    EXPECT_TRUE(Engine::Window::IsFullScreen());
    EXPECT_EQ(Engine::Window::CurrentResolution(), (Resolution{2560, 1440}));
    // The window's mode and its list of modes outlive this test, so both are set again before it
    // ends.
    GameSettings::SetFullScreen(false);
    Engine::Window::SetVirtualResolutions({{1280, 720}, {1920, 1080}});
}

TEST(GameSettingsScreen, FullScreenTakesTheLargestModeWhenItIsAtLeastFullHd) {
    struct Case {
        std::vector<Resolution> modes;
        Resolution expected;
    };
    // Modes are turned so that the larger side comes first, then the largest is taken. 1366x768 is
    // below full HD, so 1920x1080 replaces it, as it does for an empty list. For 2560x1000 the
    // height is raised to 1080 and the width becomes 2560 * 1080 / 1000 = 2764.8, cut to 2764.
    const Case cases[] = {
        {{{1280, 720}, {2560, 1440}}, {2560, 1440}},
        {{{800, 600}, {1366, 768}}, {1920, 1080}},
        {{{720, 1280}, {1080, 1920}}, {1920, 1080}},  // portrait: larger side first
        {{{1440, 2560}}, {2560, 1440}},
        {{{2560, 1000}}, {2764, 1080}},  // wider than 16:9: scaled to 1080 lines, its shape kept
        {{}, {1920, 1080}},
    };
    for (const Case& c : cases) {
        Resolution r = GameSettings::FullScreenResolution(c.modes);
        EXPECT_EQ(r, c.expected) << r.width << "x" << r.height;
    }
}

// --window on a machine that stores full screen: the run opens windowed and 全屏 shows it, the stored
// choice survives the run, and the player's own switch replaces the command line's.
TEST_F(GameSettingsTest, ACommandLineModeIsReadUntilThePlayerChoosesAndIsNeverStored) {
    // 0 asks for windowed and 1 for full screen, for this run alone; -1 means no request. These
    // are not the stored values, where 1 stands for windowed.
    GameSettings::SetStartScreenModeThisRun(0);
    GameSettings::ApplyStoredScreenMode();
    EXPECT_FALSE(GameSettings::FullScreen());
    EXPECT_FALSE(Engine::Window::IsFullScreen());
    EXPECT_FALSE(Reopened().HasKey("FullScreen"));
    // The player's choice drops the request from the command line. Otherwise the 0 set above would
    // still win and the window would stay windowed.
    GameSettings::SetFullScreen(true);
    EXPECT_TRUE(Engine::Window::IsFullScreen());
    GameSettings::SetFullScreen(false);
    EXPECT_FALSE(GameSettings::FullScreen());
    EXPECT_EQ(Reopened().GetInt("FullScreen", -1), 1);
    GameSettings::SetStartScreenModeThisRun(1);
    EXPECT_TRUE(GameSettings::FullScreen());
    EXPECT_EQ(Reopened().GetInt("FullScreen", -1), 1) << "the command line's mode is not stored";
    // With the request withdrawn the stored choice is read again, which is windowed. It also keeps
    // the request from reaching later tests, as it is not held in the settings file.
    GameSettings::SetStartScreenModeThisRun(-1);
    EXPECT_FALSE(GameSettings::FullScreen());
}
