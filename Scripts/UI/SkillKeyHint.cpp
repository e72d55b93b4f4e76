/*
 * Compares the skill's bound key with the one last written every frame, and touches the label only
 * when they differ.
 */
#include "Scripts/UI/SkillKeyHint.h"

#include "Engine/Core/Register.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/Text.h"
#include "Scripts/Player/GameButtons.h"
#include "Scripts/UI/Dialogs/KeySettingDialog.h"

namespace UI {

RR_REGISTER(SkillKeyHint, Engine::Behaviour) {
    RR_FIELD(text);
    RR_FIELD(skill);
}

void SkillKeyHint::Awake() {
    if (Engine::Input::IsMobilePlatform()) gameObject()->SetActive(false);
}

void SkillKeyHint::Update() {
    const Engine::KeyCode key = Player::GameButtons::KeyOf(skill);
    // The flag is needed besides the key, because the initial _shownKey could equal the real key
    // and the first write would be skipped.
    if (_shown && key == _shownKey) return;
    Engine::UIText* label = text.Get();
    // Returns before _shown is set, so a missing label is tried again next frame.
    if (!label) return;
    label->localize = false;  // a key's name, not a text of the game
    label->SetText(UI::Dialogs::KeySettingDialog::GetKeyName(key));
    _shown = true;
    _shownKey = key;
}

}  // namespace UI
