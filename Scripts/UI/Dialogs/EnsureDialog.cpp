/*
 * Each show replaces the texts and both callbacks, and each button hides the dialog before running
 * its callback. The callbacks stay stored after closing, until the next show.
 */
#include "Scripts/UI/Dialogs/EnsureDialog.h"

#include "Engine/Core/Register.h"

namespace UI::Dialogs {

RR_REGISTER(EnsureDialog, Core::UI::DialogBehaviour) {
    RR_FIELD(textTitle);
    RR_FIELD(textContent);
    RR_FIELD(textPositive);
    RR_FIELD(textNegative);
    RR_METHOD(OnClick_Positive);
    RR_METHOD(OnClick_Negative);
}

void EnsureDialog::OnShow(const DataProvider& data) {
    if (textTitle) textTitle->SetText(data.title);
    if (textContent) textContent->SetText(data.content);
    if (textPositive) textPositive->SetText(data.positiveText);
    if (textNegative) textNegative->SetText(data.negativeText);
    _onPositiveClick = data.onPositiveClick;
    _onNegativeClick = data.onNegativeClick;
}

// The callback is copied first: it may show this dialog again with new callbacks.
void EnsureDialog::OnClick_Positive() {
    // Hiding comes first, so a dialog shown again by the callback is not closed by this call.
    Hide();
    if (auto callback = _onPositiveClick) callback();
}

void EnsureDialog::OnClick_Negative() {
    Hide();
    // An empty callback is skipped, so a question may leave it unset.
    if (auto callback = _onNegativeClick) callback();
}

}  // namespace UI::Dialogs
