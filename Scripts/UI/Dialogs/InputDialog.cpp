#include "Scripts/UI/Dialogs/InputDialog.h"

#include "Engine/Core/Register.h"
#include "Engine/UI/UISystem.h"

namespace UI::Dialogs {

RR_REGISTER(InputDialog, Core::UI::DialogBehaviour) {
    RR_FIELD(textTitle);
    RR_FIELD(textContent);
    RR_FIELD(inputField);
    RR_FIELD(btnCancel);
    RR_FIELD(invalidateCharacters);
    RR_METHOD(OnClick_Commit);
}

namespace {
std::u32string CodePoints(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : 0;
        char32_t cp = n == 0 ? b : n == 1 ? (b & 0x1F) : n == 2 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k <= n && i + size_t(k) < s.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out += cp;
        i += size_t(n) + 1;
    }
    return out;
}
}  // namespace

// On creation rather than on the first frame: text typed in the frame the dialog first opens arrives
// before that frame's first-frame step.
void InputDialog::Awake() {
    DialogBase::Awake();
    _refused = CodePoints(invalidateCharacters);
    if (!inputField) return;
    Engine::Ref<InputDialog> self(this);
    inputField->AddValidator([self](const std::string& text, int pos, char32_t ch) -> char32_t {
        InputDialog* d = self.Get();
        return d ? d->Action_ValidateInput(text, pos, ch) : ch;
    });
}

// The field has the keyboard whenever this dialog is on top: ready to type at once, and kept through a
// stray click, Return on an empty field or Escape. A dialog above it (a message) takes it away.
void InputDialog::OnBecameTop() {
    Engine::UISystem* ui = Engine::UISystem::Current();
    if (!ui || !inputField) return;
    ui->SetFocusKeeper(inputField.Get());
    inputField->Focus();
}

void InputDialog::OnCovered() {
    LetGoOfTheKeyboard();
}

void InputDialog::OnHide() {
    LetGoOfTheKeyboard();
}

void InputDialog::LetGoOfTheKeyboard() {
    Engine::UISystem* ui = Engine::UISystem::Current();
    if (!ui || !inputField) return;
    if (ui->FocusKeeper() == inputField.Get()) ui->SetFocusKeeper(nullptr);
    ui->Unfocus(inputField.Get());
}

void InputDialog::OnShow(const DataProvider& data) {
    if (textTitle) textTitle->SetText(data.title);
    if (textContent) textContent->SetText(data.content);
    if (inputField) inputField->SetText(data.text);
    _onCommit = data.onCommit;
    if (btnCancel) btnCancel->SetInteractable(data.cancelable);
}

void InputDialog::OnClick_Commit() {
    if (!inputField) return;
    std::string text = inputField->Text();
    if (text.empty()) return;
    if (auto callback = _onCommit) callback(text);
    Hide();
}

char32_t InputDialog::Action_ValidateInput(const std::string&, int, char32_t ch) const {
    return _refused.find(ch) != std::u32string::npos ? 0 : ch;
}

}  // namespace UI::Dialogs
