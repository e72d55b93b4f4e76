#pragma once
// One line of text to type, committed by its button (or Return), optionally cancelable.
#include <functional>
#include <string>

#include "Engine/UI/Controls.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/UI/DialogBase.h"

namespace UI::Dialogs {

struct InputDialogData {
    std::string title;
    std::string content;
    // The field's text when the dialog opens.
    std::string text;
    std::function<void(const std::string&)> onCommit;
    bool cancelable = true;
};

class InputDialog : public Core::UI::DialogBase<InputDialog, InputDialogData> {
    RR_TYPE(InputDialog)
public:
    InputDialog() = default;

    Engine::Ref<Engine::UIText> textTitle;
    Engine::Ref<Engine::UIText> textContent;
    Engine::Ref<Engine::InputField> inputField;
    Engine::Ref<Engine::Button> btnCancel;
    // Characters that cannot be typed (each code point of the text). The profile names typed here are
    // file names and are joined by "-" in the stored list.
    std::string invalidateCharacters;

    void Awake() override;

    // Empty text does nothing; otherwise the callback runs while the dialog is still open, then it closes.
    void OnClick_Commit();
    // The field's filter: 0 refuses the character.
    char32_t Action_ValidateInput(const std::string& text, int pos, char32_t ch) const;

protected:
    void OnShow(const DataProvider& data) override;
    void OnHide() override;
    void OnBecameTop() override;
    void OnCovered() override;

private:
    void LetGoOfTheKeyboard();

    std::function<void(const std::string&)> _onCommit;
    std::u32string _refused;
};

}  // namespace UI::Dialogs
