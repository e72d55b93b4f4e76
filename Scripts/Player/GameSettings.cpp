#include "Scripts/Player/GameSettings.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Data/Settings.h"
#include "Engine/Render/Window.h"

namespace Player {

using Engine::KeyCode;
using Engine::Settings;

namespace {

// A stored number that names no key (a hand-edited or damaged file) reads as the default, so the input
// module never sees a key outside its tables.
KeyCode ReadKey(const char* key, KeyCode fallback) {
    int v = Settings::Main().GetInt(key, static_cast<int>(fallback));
    return Engine::IsKeyCode(v) ? static_cast<KeyCode>(v) : fallback;
}

void WriteKey(const char* key, KeyCode k) {
    Settings::Main().SetInt(key, static_cast<int>(k));
}

// Volumes outside 0..1 (or not numbers) from a damaged file would drive the mixer above full level.
float ReadVolume(const char* key) {
    float v = Settings::Main().GetFloat(key, 1.f);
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
}

bool GameSettings::ShowFPS() {
    return g_showFPSThisRun || Settings::Main().GetInt("ShowFPS", 0) == 1;
}
void GameSettings::SetShowFPS(bool on) {
    Settings::Main().SetInt("ShowFPS", on ? 1 : 0);
}
bool GameSettings::AssistMode() {
    return Settings::Main().GetInt("AssistMode", 0) == 1;
}
void GameSettings::SetAssistMode(bool on) {
    Settings::Main().SetInt("AssistMode", on ? 1 : 0);
}
bool GameSettings::Ghosts() {
    return Settings::Main().GetInt("Ghosts", 1) != 0;
}
void GameSettings::SetGhosts(bool on) {
    Settings::Main().SetInt("Ghosts", on ? 1 : 0);
}

void GameSettings::SetShowFPSThisRun(bool on) {
    g_showFPSThisRun = on;
}

bool GameSettings::FullScreen() {
    return Settings::Main().GetInt("FullScreen", 0) == 0;
}

void GameSettings::SetFullScreen(bool on) {
    ChangeScreenMode(on);
    Settings::Main().SetInt("FullScreen", on ? 0 : 1);
    std::string error;
    if (!Settings::Main().Flush(&error)) Engine::Log::Warning("settings not saved: " + error);
}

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

void GameSettings::OpenInStoredScreenMode() {
    Engine::Window::SetFullScreen(FullScreen());
}

void GameSettings::ApplyStoredScreenMode() {
    ChangeScreenMode(FullScreen());
    Engine::Window::SetFullScreenShortcut([](bool on) { SetFullScreen(on); });
}

}  // namespace Player
