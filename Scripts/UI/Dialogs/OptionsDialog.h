#pragma once
// Music and sound volume and full screen; on the desktop also the way to the key bindings. Below them
// the player options (mute in the background, softer hit flashes, the speedrun timer, assist mode, the
// best run's ghost) and the frame-rate label for debugging. The stored settings reach the disk when the
// dialog closes.
#include "Engine/UI/Controls.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/UI/DialogBase.h"

namespace Engine {
class AudioMixer;
}

namespace UI::Dialogs {

class OptionsDialog : public Core::UI::DialogBase<OptionsDialog, Core::UI::NoData> {
    RR_TYPE(OptionsDialog)
public:
    OptionsDialog() = default;

    // Over 0..1.
    Engine::Ref<Engine::Slider> sliderMusic;
    Engine::Ref<Engine::Slider> sliderSound;
    Engine::Ref<Engine::Toggle> toggleFullscreen;
    Engine::Ref<Engine::Toggle> toggleMuteOnFocusLoss;
    Engine::Ref<Engine::Toggle> toggleReduceFlashes;
    Engine::Ref<Engine::Toggle> toggleReduceMotion;
    Engine::Ref<Engine::Toggle> toggleSpeedrunTimer;
    Engine::Ref<Engine::Toggle> toggleShowFPS;
    // Assist mode (stages slower) and the ghost of the best run.
    Engine::Ref<Engine::Toggle> toggleAssist;
    Engine::Ref<Engine::Toggle> toggleGhosts;
    // Opens the key dialog.
    Engine::Ref<Engine::Button> buttonKey;
    // Switches between Chinese and English; its caption names the language shown.
    Engine::Ref<Engine::Button> buttonLanguage;
    Engine::Ref<Engine::UIText> textLanguage;
    // Its exposed "MusicVolume" and "SoundsVolume" are set, in decibels.
    Engine::AudioMixer* audioMixer = nullptr;

    void Awake() override;
    // Keeps the check box in step with the setting, which Alt+Return changes too.
    void Update() override;

    void OnSlide_MusicVolume();
    void OnSlide_SoundVolume();
    void OnCheckChanged_Fullscreen();
    void OnCheckChanged_MuteOnFocusLoss();
    void OnCheckChanged_ReduceFlashes();
    void OnCheckChanged_ReduceMotion();
    void OnCheckChanged_SpeedrunTimer();
    void OnCheckChanged_ShowFPS();
    void OnClick_Language();
    void OnCheckChanged_Assist();
    void OnCheckChanged_Ghosts();

protected:
    void OnShow(const DataProvider& data) override;
    void OnHide() override;
};

}  // namespace UI::Dialogs
