/*
 * Draws a progress value from 0 to 1 as a fill, a marker and a percentage, set at once or
 * approached over time. SetAnimatedProgress fixes a target and a speed, and Update feeds
 * SetProgress until the target is met.
 */
#include "Scripts/UI/SuperProgressBar.h"

#include <algorithm>
#include <string>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"

namespace UI {

RR_REGISTER(SuperProgressBar, Engine::Behaviour) {
    RR_FIELD(bar);
    RR_FIELD(head);
    RR_FIELD(percent);
}

void SuperProgressBar::SetProgress(float value) {
    _progress = std::clamp(value, 0.f, 1.f);
    if (Engine::UIImage* b = bar.Get()) {
        b->fillAmount = _progress;
        if (Engine::UIImage* h = head.Get())
            if (auto* hr = h->GetComponent<Engine::RectTransform>())
                if (auto* br = b->GetComponent<Engine::RectTransform>())
                    hr->anchoredPosition = {_progress * br->Width(), 0};
    }
    // The percentage is cut, not rounded: 0.999 shows 99%.
    if (Engine::UIText* p = percent.Get())
        p->SetText(std::to_string(static_cast<int>(_progress * 100)) + "%");
}

void SuperProgressBar::SetAnimatedProgress(float target) {
    _animatedProgress = std::clamp(target, 0.f, 1.f);
    // The whole gap is the speed per second, so the run takes about one second whatever its
    // length: from 0.2 to 0.8 the speed is 0.6, and a 0.1 s frame adds 0.06.
    _progressSpeed = _animatedProgress - _progress;
}

void SuperProgressBar::Update() {
    if (_progressSpeed == 0) return;
    SetProgress(_progress + Engine::Time::UnscaledDeltaTime() * _progressSpeed);
    if ((_progressSpeed > 0 && _progress >= _animatedProgress) ||
        (_progressSpeed < 0 && _progress <= _animatedProgress)) {
        // The last step may overshoot, so the value is set to the exact target; speed 0 then marks
        // the bar as idle.
        SetProgress(_animatedProgress);
        _progressSpeed = 0;
    }
}

}  // namespace UI
