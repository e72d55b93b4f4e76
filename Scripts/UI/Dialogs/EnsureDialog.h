#pragma once
// A yes/no question: two buttons, each closing the dialog and then calling its callback.
#include <functional>
#include <string>

#include "Engine/UI/Text.h"
#include "Scripts/Core/UI/DialogBase.h"

namespace UI::Dialogs {

struct EnsureDialogData {
    std::string title;
    std::string content;
    std::string positiveText = "确定";
    std::string negativeText = "取消";
    std::function<void()> onPositiveClick;
    std::function<void()> onNegativeClick;
};

class EnsureDialog : public Core::UI::DialogBase<EnsureDialog, EnsureDialogData> {
    RR_TYPE(EnsureDialog)
public:
    EnsureDialog() = default;

    Engine::Ref<Engine::UIText> textTitle;
    Engine::Ref<Engine::UIText> textContent;
    // The captions of the two buttons.
    Engine::Ref<Engine::UIText> textPositive;
    Engine::Ref<Engine::UIText> textNegative;

    void OnClick_Positive();
    void OnClick_Negative();

protected:
    void OnShow(const DataProvider& data) override;

private:
    std::function<void()> _onPositiveClick;
    std::function<void()> _onNegativeClick;
};

}  // namespace UI::Dialogs
