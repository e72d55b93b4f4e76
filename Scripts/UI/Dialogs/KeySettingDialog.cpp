/*
 * Rebinds the four action keys with a small state machine kept in _settingKey: TextOnly means
 * idle, another value names the action waiting for a key. A button starts the capture, then Update
 * polls the input until a usable key comes, stores it through GameSettings and ends the capture.
 * The key names are read from GameSettings at each refresh, so the dialog keeps no copy of the
 * bindings.
 */
#include "Scripts/UI/Dialogs/KeySettingDialog.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/UISystem.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/UI/Subtitle.h"

namespace UI::Dialogs {

using Engine::KeyCode;
using Enumerations::GuideType;
using Player::GameSettings;

RR_REGISTER(KeySettingDialog, Core::UI::DialogBehaviour) {
    RR_FIELD(textJumpKey);
    RR_FIELD(textDiveKey);
    RR_FIELD(textWeaponSkillKey);
    RR_FIELD(textUltimateSkillKey);
    RR_METHOD(OnClick_SetJumpKey);
    RR_METHOD(OnClick_SetDiveKey);
    RR_METHOD(OnClick_SetWeaponSkillKey);
    RR_METHOD(OnClick_SetUltimateSkillKey);
    RR_METHOD(OnClick_ResetKeys);
}

void KeySettingDialog::OnShow(const DataProvider&) {
    RefreshKeyTexts();
}

void KeySettingDialog::RefreshKeyTexts() {
    if (textJumpKey) textJumpKey->SetText(GetKeyName(GameSettings::KeyJump()));
    if (textDiveKey) textDiveKey->SetText(GetKeyName(GameSettings::KeyDive()));
    if (textWeaponSkillKey) textWeaponSkillKey->SetText(GetKeyName(GameSettings::KeyWeaponSkill()));
    if (textUltimateSkillKey) textUltimateSkillKey->SetText(GetKeyName(GameSettings::KeyUltimateSkill()));
}

// A second key button may be clicked while the first still waits. The refresh puts the first
// label's key name back before the new label gets the waiting text, and the new action replaces
// the old one.
void KeySettingDialog::BeginCapture(GuideType action, Engine::UIText* label) {
    RefreshKeyTexts();
    _settingKey = action;
    _captureFrame = Engine::Time::FrameCount();
    if (label) label->SetText(EnteringText);
    // Every key is the capture's now: Escape binds rather than closes, arrows and Return bind rather
    // than move the menu's selection.
    if (Engine::UISystem* ui = Engine::UISystem::Current()) ui->CaptureKeys(this);
}

// Pairs with BeginCapture: going idle and giving the keys back to the interface belong together,
// or the menu would stay without its keys.
void KeySettingDialog::EndCapture() {
    _settingKey = GuideType::TextOnly;
    if (Engine::UISystem* ui = Engine::UISystem::Current()) ui->ReleaseKeys(this);
}

void KeySettingDialog::OnClick_SetJumpKey() {
    BeginCapture(GuideType::Jump, textJumpKey.Get());
}
void KeySettingDialog::OnClick_SetDiveKey() {
    BeginCapture(GuideType::Dive, textDiveKey.Get());
}
void KeySettingDialog::OnClick_SetWeaponSkillKey() {
    BeginCapture(GuideType::WeaponSkill, textWeaponSkillKey.Get());
}
void KeySettingDialog::OnClick_SetUltimateSkillKey() {
    BeginCapture(GuideType::UltimateSkill, textUltimateSkillKey.Get());
}

void KeySettingDialog::OnClick_ResetKeys() {
    // Without this the next key pressed would still be bound to the action that was waiting.
    if (_settingKey != GuideType::TextOnly) EndCapture();
    GameSettings::ResetKeys();
    RefreshKeyTexts();
}

void KeySettingDialog::Update() {
    const float now = Engine::Time::GameTime();
    // After a handled press at 5.00 s, one at 5.05 s is dropped and one at 5.20 s counts. The
    // starting value of -1 lets a press through even at time 0.
    if (now - _lastKeyDownTime < KeyRepeatGuard) return;
    if (_settingKey == GuideType::TextOnly) return;
    // The press that started the capture (Return on a key button) is not the key to bind.
    if (Engine::Time::FrameCount() == _captureFrame) return;
    if (!Engine::Input::AnyKeyDown()) return;
    // Mouse buttons cannot be bound (and the click on a key button itself is one).
    if (AnyMouseDown()) return;
    KeyCode key = Engine::Input::CurrentEventKey();
    // Side mouse buttons count as keys but are no key event: nothing to bind.
    if (key == KeyCode::None) return;
    if (KeyExisted(key)) {
        UI::Subtitle::Show("按键重复", RefusalNoticeSeconds);
    } else {
        // SetKey picks the setting by _settingKey, so EndCapture, which clears it, has to come
        // last.
        SetKey(key);
        RefreshKeyTexts();
        EndCapture();
    }
    // Refused and bound keys both restart the guard time; the early returns above leave it alone.
    _lastKeyDownTime = now;
}

void KeySettingDialog::SetKey(KeyCode key) {
    switch (_settingKey) {
        case GuideType::Dive:
            GameSettings::SetKeyDive(key);
            break;
        case GuideType::Jump:
            GameSettings::SetKeyJump(key);
            break;
        case GuideType::WeaponSkill:
            GameSettings::SetKeyWeaponSkill(key);
            break;
        case GuideType::UltimateSkill:
            GameSettings::SetKeyUltimateSkill(key);
            break;
        default:
            break;
    }
}

bool KeySettingDialog::KeyExisted(KeyCode key) {
    return key == GameSettings::KeyDive() || key == GameSettings::KeyJump() ||
           key == GameSettings::KeyWeaponSkill() || key == GameSettings::KeyUltimateSkill();
}

std::string KeySettingDialog::GetKeyName(KeyCode key) {
    std::string name(Engine::KeyCodeName(key));
    // Arrows keep their full name, since LeftArrow and RightArrow would otherwise both shrink to
    // Arrow.
    if (name.find("Arrow") != std::string::npos) return name;
    for (const char* word : {"Left", "Right"})
        for (size_t at; (at = name.find(word)) != std::string::npos;)
            name.erase(at, std::string_view(word).size());
    return name;
}

// Covers buttons 0 to 2 only; Update sorts out other mouse buttons by their missing key event.
bool KeySettingDialog::AnyMouseDown() {
    return Engine::Input::GetMouseButtonDown(0) || Engine::Input::GetMouseButtonDown(1) ||
           Engine::Input::GetMouseButtonDown(2);
}

}  // namespace UI::Dialogs
