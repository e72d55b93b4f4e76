#pragma once
// The four key bindings of the desktop game. A click on an action's button waits for a key; a key that
// is bound already (to any action, this one included) is refused with a notice and the wait goes on.
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Input/KeyCode.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/UI/DialogBase.h"
#include "Scripts/Enumerations/GuideType.h"

namespace UI::Dialogs {

class KeySettingDialog : public Core::UI::DialogBase<KeySettingDialog, Core::UI::NoData> {
    RR_TYPE(KeySettingDialog)
public:
    KeySettingDialog() = default;

    static constexpr const char* EnteringText = "<color=white>. . .</color>";
    // Presses closer together than this (game time) are one press.
    static constexpr float KeyRepeatGuard = 0.1f;
    static constexpr float RefusalNoticeSeconds = 1.5f;

    Engine::Ref<Engine::UIText> textJumpKey;
    Engine::Ref<Engine::UIText> textDiveKey;
    Engine::Ref<Engine::UIText> textWeaponSkillKey;
    Engine::Ref<Engine::UIText> textUltimateSkillKey;

    void Update() override;

    void RefreshKeyTexts();
    void OnClick_SetJumpKey();
    void OnClick_SetDiveKey();
    void OnClick_SetWeaponSkillKey();
    void OnClick_SetUltimateSkillKey();
    // Every key back to its default (a wait for a key ends).
    void OnClick_ResetKeys();
    // Binds `key` to the action being set (nothing for other values of the setting action).
    void SetKey(Engine::KeyCode key);
    Enumerations::GuideType SettingKey() const { return _settingKey; }

    // True when one of the four actions has `key`.
    static bool KeyExisted(Engine::KeyCode key);
    // The key's name without "Left" and "Right" (LeftShift shows as Shift), except for the arrows.
    static std::string GetKeyName(Engine::KeyCode key);
    static bool AnyMouseDown();

protected:
    void OnShow(const DataProvider& data) override;

private:
    void BeginCapture(Enumerations::GuideType action, Engine::UIText* label);
    void EndCapture();

    Enumerations::GuideType _settingKey = Enumerations::GuideType::TextOnly;
    float _lastKeyDownTime = -1;
    uint64_t _captureFrame = 0;
};

}  // namespace UI::Dialogs
