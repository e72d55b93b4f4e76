/*
 * Connects the options' controls to GameSettings. OnShow puts the stored values into the controls
 * without firing their handlers; from then on each handler reads its own control and stores the
 * value at once, so there is no apply step, and hiding the dialog flushes the settings. The volume
 * handlers also drive the mixer, and the reduced-motion one the menu backdrop. A control that is
 * not set is skipped, so a scene may leave some out.
 */
#include "Scripts/UI/Dialogs/OptionsDialog.h"

#include "Engine/Audio/AudioMixer.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Data/Settings.h"
#include "Engine/Input/Input.h"
#include "Scripts/Core/AudioManager.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/UI/Dialogs/KeySettingDialog.h"
#include "Scripts/UI/Dialogs/MessageDialog.h"
#include "Scripts/UI/MenuBackdrop.h"

namespace UI::Dialogs {

using Player::GameSettings;

RR_REGISTER(OptionsDialog, Core::UI::DialogBehaviour) {
    RR_FIELD(sliderMusic);
    RR_FIELD(sliderSound);
    RR_FIELD(toggleFullscreen);
    RR_FIELD(toggleMuteOnFocusLoss);
    RR_FIELD(toggleReduceFlashes);
    RR_FIELD(toggleReduceMotion);
    RR_FIELD(toggleSpeedrunTimer);
    RR_FIELD(toggleShowFPS);
    RR_FIELD(toggleAssist);
    RR_FIELD(toggleGhosts);
    RR_FIELD(buttonKey);
    RR_FIELD(buttonLanguage);
    RR_FIELD(textLanguage);
    RR_FIELD(audioMixer);
    RR_METHOD(OnSlide_MusicVolume);
    RR_METHOD(OnSlide_SoundVolume);
    RR_METHOD(OnCheckChanged_Fullscreen);
    RR_METHOD(OnCheckChanged_MuteOnFocusLoss);
    RR_METHOD(OnCheckChanged_ReduceFlashes);
    RR_METHOD(OnCheckChanged_ReduceMotion);
    RR_METHOD(OnCheckChanged_SpeedrunTimer);
    RR_METHOD(OnCheckChanged_ShowFPS);
    RR_METHOD(OnClick_Language);
    RR_METHOD(OnCheckChanged_Assist);
    RR_METHOD(OnCheckChanged_Ghosts);
}

void OptionsDialog::Awake() {
    // This override replaces the base's Awake, so the base's part has to be called here.
    DialogBase::Awake();
    // The key dialog lives beside this one in the scene, outside this dialog's own tree.
    if (buttonKey) buttonKey->onClick.AddListener([] { KeySettingDialog::Show(); });
}

void OptionsDialog::OnShow(const DataProvider&) {
    // Showing the stored values changes nothing: no volume is re-applied, no screen mode switched.
    if (sliderMusic) sliderMusic->SetValueWithoutNotify(GameSettings::MusicVolume());
    if (sliderSound) sliderSound->SetValueWithoutNotify(GameSettings::SoundsVolume());
    const bool mobile = Engine::Input::IsMobilePlatform();
    if (toggleFullscreen) {
        // Full screen and key bindings exist only off mobile: there both controls are hidden, and
        // the toggle's state is not even loaded.
        toggleFullscreen->gameObject()->SetActive(!mobile);
        if (!mobile) toggleFullscreen->SetIsOnWithoutNotify(GameSettings::FullScreen());
    }
    if (buttonKey) buttonKey->gameObject()->SetActive(!mobile);
    if (toggleMuteOnFocusLoss) toggleMuteOnFocusLoss->SetIsOnWithoutNotify(GameSettings::MuteOnFocusLoss());
    if (toggleReduceFlashes) toggleReduceFlashes->SetIsOnWithoutNotify(GameSettings::ReduceFlashes());
    if (toggleReduceMotion) toggleReduceMotion->SetIsOnWithoutNotify(GameSettings::ReduceMotion());
    if (toggleSpeedrunTimer) toggleSpeedrunTimer->SetIsOnWithoutNotify(GameSettings::SpeedrunTimer());
    if (toggleShowFPS) toggleShowFPS->SetIsOnWithoutNotify(GameSettings::ShowFPS());
    // Any stored language other than "en" shows as Chinese, the same two-way split
    // OnClick_Language uses.
    if (textLanguage) textLanguage->SetText(GameSettings::Language() == "en" ? "English" : "中文");
    if (toggleAssist) toggleAssist->SetIsOnWithoutNotify(GameSettings::AssistMode());
    if (toggleGhosts) toggleGhosts->SetIsOnWithoutNotify(GameSettings::Ghosts());
}

// Follows a full-screen change made by something other than this toggle while the dialog is open.
// A hidden toggle is left alone, and setting it without notice keeps OnCheckChanged_Fullscreen
// from storing the value again.
void OptionsDialog::Update() {
    Engine::Toggle* toggle = toggleFullscreen.Get();
    if (toggle && toggle->gameObject()->activeSelf() && toggle->IsOn() != GameSettings::FullScreen())
        toggle->SetIsOnWithoutNotify(GameSettings::FullScreen());
}

void OptionsDialog::OnHide() {
    std::string error;
    // One flush on closing covers all the changes made while the dialog was open; it returns true
    // on success and otherwise fills in the error text.
    if (Engine::Settings::Main().Flush(&error)) return;
    // The game goes on with the values in memory; the player learns they will not last.
    Engine::Log::Warning("settings not saved: " + error);
    MessageDialog::Show({"提示:", "设置未能保存（无法写入设置文件）"});
}

void OptionsDialog::OnSlide_MusicVolume() {
    if (!sliderMusic) return;
    float v = sliderMusic->Value();
    // The mixer gets the value converted by Remap01ToDB, while the setting keeps the slider's raw
    // value, so OnShow can put it back without converting.
    if (audioMixer) audioMixer->SetFloat("MusicVolume", Core::AudioManager::Remap01ToDB(v));
    GameSettings::SetMusicVolume(v);
}

void OptionsDialog::OnSlide_SoundVolume() {
    if (!sliderSound) return;
    float v = sliderSound->Value();
    // The mixer parameter is found by this text, which has to match the name in the mixer for the
    // slider to be heard.
    if (audioMixer) audioMixer->SetFloat("SoundsVolume", Core::AudioManager::Remap01ToDB(v));
    GameSettings::SetSoundsVolume(v);
}

void OptionsDialog::OnCheckChanged_Fullscreen() {
    // If the setting does not take the new value, the next Update turns the toggle back.
    if (toggleFullscreen) GameSettings::SetFullScreen(toggleFullscreen->IsOn());
}

void OptionsDialog::OnCheckChanged_MuteOnFocusLoss() {
    if (toggleMuteOnFocusLoss) GameSettings::SetMuteOnFocusLoss(toggleMuteOnFocusLoss->IsOn());
}

void OptionsDialog::OnCheckChanged_ReduceFlashes() {
    if (toggleReduceFlashes) GameSettings::SetReduceFlashes(toggleReduceFlashes->IsOn());
}

void OptionsDialog::OnCheckChanged_ReduceMotion() {
    if (!toggleReduceMotion) return;
    // Stored first, because ApplySetting is not handed the new value.
    GameSettings::SetReduceMotion(toggleReduceMotion->IsOn());
    UI::MenuBackdrop::ApplySetting();
}

void OptionsDialog::OnCheckChanged_SpeedrunTimer() {
    if (toggleSpeedrunTimer) GameSettings::SetSpeedrunTimer(toggleSpeedrunTimer->IsOn());
}

void OptionsDialog::OnClick_Language() {
    // Switches between two languages: "en" goes to "zh", and anything else goes to "en".
    GameSettings::SetLanguage(GameSettings::Language() == "en" ? "zh" : "en");
    // The caption is read back from the setting, so it shows what was really stored.
    if (textLanguage) textLanguage->SetText(GameSettings::Language() == "en" ? "English" : "中文");
}

void OptionsDialog::OnCheckChanged_ShowFPS() {
    if (toggleShowFPS) GameSettings::SetShowFPS(toggleShowFPS->IsOn());
}

void OptionsDialog::OnCheckChanged_Assist() {
    // Only stores the choice, as most of the toggles do; nothing in this dialog applies it to a
    // running game.
    if (toggleAssist) GameSettings::SetAssistMode(toggleAssist->IsOn());
}

void OptionsDialog::OnCheckChanged_Ghosts() {
    if (toggleGhosts) GameSettings::SetGhosts(toggleGhosts->IsOn());
}

}  // namespace UI::Dialogs
