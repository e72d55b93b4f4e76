#pragma once
// The device-wide settings shared by every profile: the four desktop key bindings, the music and sound
// volumes (0..1) and full screen. Every property reads and writes the stored-settings store directly;
// nothing is cached. Only FullScreen flushes the store; the options dialog flushes the rest on closing.
#include <string>
#include <vector>

#include "Engine/Input/KeyCode.h"

namespace Engine {
struct Resolution;
}

namespace Player {

class GameSettings {
public:
    static constexpr Engine::KeyCode DefaultKeyDive = Engine::KeyCode::LeftShift;
    static constexpr Engine::KeyCode DefaultKeyJump = Engine::KeyCode::Space;
    static constexpr Engine::KeyCode DefaultKeyWeaponSkill = Engine::KeyCode::Q;
    static constexpr Engine::KeyCode DefaultKeyUltimateSkill = Engine::KeyCode::A;

    static Engine::KeyCode KeyDive();
    static void SetKeyDive(Engine::KeyCode k);
    static Engine::KeyCode KeyJump();
    static void SetKeyJump(Engine::KeyCode k);
    static Engine::KeyCode KeyWeaponSkill();
    static void SetKeyWeaponSkill(Engine::KeyCode k);
    static Engine::KeyCode KeyUltimateSkill();
    static void SetKeyUltimateSkill(Engine::KeyCode k);

    static float SoundsVolume();
    static void SetSoundsVolume(float v);
    static float MusicVolume();
    static void SetMusicVolume(float v);

    // Stored inverted: 0 (or missing) is full screen, 1 windowed. Writing changes the screen mode first,
    // then stores and flushes. A mode chosen on the command line is read instead until then.
    static bool FullScreen();
    static void SetFullScreen(bool on);

    // The stage's frame-rate label, a debugging aid: shown when the stored "ShowFPS" is 1 (missing or 0
    // hides it) or for one run with --show-fps. Writing does not flush, and replaces --show-fps.
    static bool ShowFPS();
    static void SetShowFPS(bool on);
    static void SetShowFPSThisRun(bool on);

    // Player options, each stored as 1 (on) or 0; missing is off. Writing does not flush.
    // The sound falls silent while the window is in the background.
    static bool MuteOnFocusLoss();
    static void SetMuteOnFocusLoss(bool on);
    // Hits flash at a third of their brightness, without the second flash, and jolt a third as far.
    static bool ReduceFlashes();
    static void SetReduceFlashes(bool on);
    // The menus' backdrop stands still: its layers do not slide and the hero does not run.
    static bool ReduceMotion();
    static void SetReduceMotion(bool on);
    // The stage's running time on the HUD, to the hundredth of a second.
    static bool SpeedrunTimer();
    static void SetSpeedrunTimer(bool on);
    // The four keys back to their defaults.
    static void ResetKeys();

    // The language of the shown texts: "zh" (the game's own) or "en" (Assets/Locales/en.json). Stored as
    // "Language"; missing (or another value) follows the system's locale: English for an English one,
    // Chinese for a Chinese or any other. Writing stores (no flush) and applies.
    static std::string Language();
    static void SetLanguage(const std::string& language);
    // The language from locale variables as the C library reads them (LC_ALL, LC_MESSAGES, LANG).
    static std::string LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
    // Loads the stored language's table (at start-up, once the data folder is known). A table that
    // cannot be read is reported and the texts stay as written.
    static void ApplyLanguage();

    // Assist mode (stored "AssistMode", 1 on): stages run at AssistSpeed of their speed. Ghosts
    // (stored "Ghosts", 0 off; on when missing): the best run of a stage runs beside the player.
    // Writing does not flush.
    static constexpr float AssistSpeed = 0.8f;
    static bool AssistMode();
    static void SetAssistMode(bool on);
    static bool Ghosts();
    static void SetGhosts(bool on);

    // Windowed: 960 x 600. Full screen: FullScreenResolution of the display's modes. The one way the
    // screen mode changes: the options dialog's check box, Alt+Return and the start of the game.
    static void ChangeScreenMode(bool fullScreen);
    // The full-screen resolution ChangeScreenMode picks from a mode list (smallest first): the largest
    // mode, larger side first, when it is at least 1920 x 1080; a smaller one scaled up to cover
    // 1920 x 1080, keeping its shape, so the picture fills the screen as the window does. Shapes
    // narrower than 16:10 get 16:10 (bars above and below): the screens are laid out for 16:10 and wider.
    static Engine::Resolution FullScreenResolution(const std::vector<Engine::Resolution>& modes);

    // At start-up: the window opens in the stored mode (call before the window opens), then takes its
    // resolution and hands Alt+Return to SetFullScreen (call once it is open).
    static void OpenInStoredScreenMode();
    static void ApplyStoredScreenMode();
    // --fullscreen / --window: FullScreen() reads this mode instead of the stored one, which stays as it
    // is, until the player changes the mode (SetFullScreen). -1 goes back to the stored mode.
    static void SetStartScreenModeThisRun(int fullScreen);
};

}  // namespace Player
