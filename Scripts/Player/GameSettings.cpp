/*
 * Reads and writes the player's choices through the settings store, replacing a missing or
 * senseless value by a default as it is read. For one run g_showFPSThisRun and g_startScreenMode
 * take precedence over the store; SetShowFPS and SetFullScreen clear them. The screen mode needs
 * its calls in order: SetStartScreenModeThisRun, if used, then OpenInStoredScreenMode, then
 * ApplyStoredScreenMode once the window is open. A change of language goes through the store to
 * ApplyLanguage, which loads or clears the localization table.
 */
#include "Scripts/Player/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "Engine/Core/Log.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Data/Settings.h"
#include "Engine/Render/Window.h"
#include "Engine/UI/Localization.h"

namespace Player {

using Engine::KeyCode;
using Engine::Settings;

namespace {

// A stored number that names no key (a hand-edited or damaged file) reads as the default, so the input
// module never sees a key outside its tables.
KeyCode ReadKey(const char* key, KeyCode fallback) {
    // The stored number is left as it is; only the value handed out is replaced.
    int v = Settings::Main().GetInt(key, static_cast<int>(fallback));
    return Engine::IsKeyCode(v) ? static_cast<KeyCode>(v) : fallback;
}

void WriteKey(const char* key, KeyCode k) {
    Settings::Main().SetInt(key, static_cast<int>(k));
}

// Volumes outside 0..1 (or not numbers) from a damaged file would drive the mixer above full level.
float ReadVolume(const char* key) {
    float v = Settings::Main().GetFloat(key, 1.f);
    // clamp alone would pass a NaN through, since comparisons with NaN are false. So 1.7 reads as
    // 1, -0.2 as 0 and NaN as 1.
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f;
}

}  // namespace

KeyCode GameSettings::KeyDive() {
    return ReadKey("KeyDive", DefaultKeyDive);
}
void GameSettings::SetKeyDive(KeyCode k) {
    WriteKey("KeyDive", k);
}
KeyCode GameSettings::KeyJump() {
    return ReadKey("KeyJump", DefaultKeyJump);
}
void GameSettings::SetKeyJump(KeyCode k) {
    WriteKey("KeyJump", k);
}
KeyCode GameSettings::KeyWeaponSkill() {
    return ReadKey("KeyWeaponSkill", DefaultKeyWeaponSkill);
}
void GameSettings::SetKeyWeaponSkill(KeyCode k) {
    WriteKey("KeyWeaponSkill", k);
}
KeyCode GameSettings::KeyUltimateSkill() {
    return ReadKey("KeyUltimateSkill", DefaultKeyUltimateSkill);
}
void GameSettings::SetKeyUltimateSkill(KeyCode k) {
    WriteKey("KeyUltimateSkill", k);
}

float GameSettings::SoundsVolume() {
    return ReadVolume("SoundsVolume");
}
void GameSettings::SetSoundsVolume(float v) {
    Settings::Main().SetFloat("SoundsVolume", v);
}
float GameSettings::MusicVolume() {
    return ReadVolume("MusicVolume");
}
void GameSettings::SetMusicVolume(float v) {
    Settings::Main().SetFloat("MusicVolume", v);
}

namespace {
bool g_showFPSThisRun = false;

// Only exactly 1 is on: a missing entry, 0 or a stray 2 reads as off.
bool ReadFlag(const char* key) {
    return Settings::Main().GetInt(key, 0) == 1;
}
void WriteFlag(const char* key, bool on) {
    Settings::Main().SetInt(key, on ? 1 : 0);
}
}  // namespace

bool GameSettings::MuteOnFocusLoss() {
    return ReadFlag("MuteOnFocusLoss");
}
void GameSettings::SetMuteOnFocusLoss(bool on) {
    WriteFlag("MuteOnFocusLoss", on);
}
bool GameSettings::ReduceFlashes() {
    return ReadFlag("ReduceFlashes");
}
void GameSettings::SetReduceFlashes(bool on) {
    WriteFlag("ReduceFlashes", on);
}
bool GameSettings::ReduceMotion() {
    return ReadFlag("ReduceMotion");
}
void GameSettings::SetReduceMotion(bool on) {
    WriteFlag("ReduceMotion", on);
}
bool GameSettings::SpeedrunTimer() {
    return ReadFlag("SpeedrunTimer");
}
void GameSettings::SetSpeedrunTimer(bool on) {
    WriteFlag("SpeedrunTimer", on);
}
// An empty variable counts as not set: LC_ALL "" with LANG "en_US.UTF-8" gives "en". LC_ALL "C"
// with the same LANG gives "zh", since the search stops there.
std::string GameSettings::LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    // The first one set wins, as in the C library; "C", "POSIX" and the unknown read as Chinese.
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) return std::string_view(v).substr(0, 2) == "en" ? "en" : "zh";
    return "zh";
}

std::string GameSettings::Language() {
    std::string stored = Settings::Main().GetString("Language");
    if (stored == "zh" || stored == "en") return stored;
    return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void GameSettings::SetLanguage(const std::string& language) {
    // Stored first, because ApplyLanguage asks Language(), which reads the store.
    Settings::Main().SetString("Language", language);
    ApplyLanguage();
}

void GameSettings::ApplyLanguage() {
    if (Language() != "en") {
        Engine::Localization::Clear();
        return;
    }
    std::string error;
    if (!Engine::Localization::Load(Engine::AssetDatabase::Root() + "/Locales/en.json", error)) {
        Engine::Log::Warning("the English texts cannot be used, the texts stay in Chinese: " + error);
        // A table from an earlier load must not stay in use after this failure.
        Engine::Localization::Clear();
    }
}

void GameSettings::ResetKeys() {
    SetKeyJump(DefaultKeyJump);
    SetKeyDive(DefaultKeyDive);
    SetKeyWeaponSkill(DefaultKeyWeaponSkill);
    SetKeyUltimateSkill(DefaultKeyUltimateSkill);
}

bool GameSettings::ShowFPS() {
    return g_showFPSThisRun || ReadFlag("ShowFPS");
}
void GameSettings::SetShowFPS(bool on) {
    // Without this, switching the label off would do nothing in a run started with --show-fps.
    g_showFPSThisRun = false;
    WriteFlag("ShowFPS", on);
}
bool GameSettings::AssistMode() {
    return Settings::Main().GetInt("AssistMode", 0) == 1;
}
void GameSettings::SetAssistMode(bool on) {
    Settings::Main().SetInt("AssistMode", on ? 1 : 0);
}
bool GameSettings::Ghosts() {
    // Tested the other way round from ReadFlag, because missing means on here: only 0 is off.
    return Settings::Main().GetInt("Ghosts", 1) != 0;
}
void GameSettings::SetGhosts(bool on) {
    Settings::Main().SetInt("Ghosts", on ? 1 : 0);
}

void GameSettings::SetShowFPSThisRun(bool on) {
    g_showFPSThisRun = on;
}

namespace {
// -1 when no mode was chosen for this run, 1 for full screen, 0 for windowed.
int g_startScreenMode = -1;
}

bool GameSettings::FullScreen() {
    if (g_startScreenMode >= 0) return g_startScreenMode == 1;
    return Settings::Main().GetInt("FullScreen", 0) == 0;
}

void GameSettings::SetFullScreen(bool on) {
    g_startScreenMode = -1;  // the player's own choice replaces the command line's
    // This touches only the window, so the choice is stored separately below; if the flush fails,
    // the window still keeps the new mode.
    ChangeScreenMode(on);
    Settings::Main().SetInt("FullScreen", on ? 0 : 1);
    std::string error;
    if (!Settings::Main().Flush(&error)) Engine::Log::Warning("settings not saved: " + error);
}

// A portrait 1080 x 1920 counts as 1920 x 1080. For 1280 x 1024 the shape 1.25 is too narrow, so
// the smaller side becomes 1280 / 1.6 = 800, and k = max(1.5, 1.35) gives 1920 x 1200.
Engine::Resolution GameSettings::FullScreenResolution(const std::vector<Engine::Resolution>& modes) {
    constexpr int MinWidth = 1920, MinHeight = 1080;
    constexpr double NarrowestShape = 16.0 / 10.0;
    if (modes.empty()) return {MinWidth, MinHeight};
    const Engine::Resolution& last = modes.back();
    double larger = std::max(last.width, last.height);
    double smaller = std::min(last.width, last.height);
    if (smaller <= 0) return {MinWidth, MinHeight};
    if (larger / smaller < NarrowestShape) smaller = larger / NarrowestShape;
    if (larger >= MinWidth && smaller >= MinHeight)
        return {static_cast<int>(larger), static_cast<int>(smaller)};
    // Cut, not rounded: 1366 x 768 scales to 1920.9 x 1080 and stays the usual 1920 x 1080.
    const double k = std::max(MinWidth / larger, MinHeight / smaller);
    // The larger factor brings both sides to their minimum; max catches a product that rounding
    // leaves just short, which the cut would turn into 1919 or 1079.
    return {std::max(MinWidth, static_cast<int>(larger * k)),
            std::max(MinHeight, static_cast<int>(smaller * k))};
}

void GameSettings::ChangeScreenMode(bool fullScreen) {
    if (!fullScreen) {
        Engine::Window::SetResolution(Engine::Window::DefaultWidth, Engine::Window::DefaultHeight, false);
        return;
    }
    Engine::Resolution r = FullScreenResolution(Engine::Window::Resolutions());
    Engine::Window::SetResolution(r.width, r.height, true);
    Engine::Window::SetFullScreen(true);
}

void GameSettings::SetStartScreenModeThisRun(int fullScreen) {
    g_startScreenMode = fullScreen;
}

void GameSettings::OpenInStoredScreenMode() {
    Engine::Window::SetFullScreen(FullScreen());
}

void GameSettings::ApplyStoredScreenMode() {
    // Not SetFullScreen, which would store the mode and drop the one from the command line. The
    // shortcut does go through it, so a switch by key is remembered.
    ChangeScreenMode(FullScreen());
    Engine::Window::SetFullScreenShortcut([](bool on) { SetFullScreen(on); });
}

}  // namespace Player
