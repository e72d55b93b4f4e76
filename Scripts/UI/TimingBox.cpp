/*
 * Each Update reads the remaining time from the gaming manager, compares it in whole tenths with
 * the last count shown and rewrites the label on a difference. The colour is set on every pass
 * that has a manager and a label.
 */
#include "Scripts/UI/TimingBox.h"

#include "Engine/Core/Register.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"

namespace UI {

RR_REGISTER(TimingBox, Engine::Behaviour) {
    RR_FIELD(text);
    RR_METHOD(MoveToCenter);
}

std::string TimingBox::GetTimeText(float time) {
    const int whole = static_cast<int>(time);
    const int tenths = static_cast<int>((time - static_cast<float>(whole)) * 10.f);
    return std::to_string(whole) + ":" + std::to_string(tenths);
}

void TimingBox::MoveToCenter() {
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        rect->anchorMin = {0.5f, 1};
        rect->anchorMax = {0.5f, 1};
        rect->anchoredPosition = {0, 0};
    }
}

void TimingBox::Update() {
    Core::GamingManager* gm = Core::GamingManager::Instance();
    Engine::UIText* label = text.Get();
    if (!gm || !label) return;
    const float t = gm->RemainingTime();
    // The text changes ten times a second; lay it out only then.
    const int tenths =
        static_cast<int>(t) * 10 + static_cast<int>((t - static_cast<float>(static_cast<int>(t))) * 10.f);
    // A time of 12.34 counts as 12 * 10 + 3 = 123. The starting -1 matches no count of a
    // non-negative time, so the first pass writes the text.
    if (tenths != _shownTenths || label->Text().empty()) {
        _shownTenths = tenths;
        label->SetText(GetTimeText(t));
    }
    label->color = t > 10 ? Engine::Color{1, 1, 1, 1} : Engine::Color{1, 0, 0, 1};
}

}  // namespace UI
