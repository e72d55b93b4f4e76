#pragma once
// A message with a title and one button that closes it.
#include <string>

#include "Engine/UI/Text.h"
#include "Scripts/Core/UI/DialogBase.h"

namespace UI::Dialogs {

struct MessageDialogData {
    std::string title;
    std::string content;
};

class MessageDialog : public Core::UI::DialogBase<MessageDialog, MessageDialogData> {
    RR_TYPE(MessageDialog)
public:
    MessageDialog() = default;

    Engine::Ref<Engine::UIText> textTitle;
    Engine::Ref<Engine::UIText> textContent;

protected:
    void OnShow(const DataProvider& data) override;
};

}  // namespace UI::Dialogs
