/*
 * Copies the title and the content into their labels at each show, skipping a label that is not
 * set.
 */
#include "Scripts/UI/Dialogs/MessageDialog.h"

#include "Engine/Core/Register.h"

namespace UI::Dialogs {

RR_REGISTER(MessageDialog, Core::UI::DialogBehaviour) {
    RR_FIELD(textTitle);
    RR_FIELD(textContent);
}

void MessageDialog::OnShow(const DataProvider& data) {
    if (textTitle) textTitle->SetText(data.title);
    if (textContent) textContent->SetText(data.content);
}

}  // namespace UI::Dialogs
