#pragma once
// A progress bar with a marker and a percent label that can run up to a target in one second of real
// time (it moves while the game is paused).
#include "Engine/Core/Behaviour.h"

namespace Engine {
class UIImage;
class UIText;
}  // namespace Engine

namespace UI {

class SuperProgressBar : public Engine::Behaviour {
    RR_TYPE(SuperProgressBar)
public:
    Engine::Ref<Engine::UIImage> bar;
    Engine::Ref<Engine::UIImage> head;
    Engine::Ref<Engine::UIText> percent;

    float Progress() const { return _progress; }
    // Clamped to 0..1; moves the fill, the marker and the label at once.
    void SetProgress(float value);
    float AnimatedProgress() const { return _animatedProgress; }
    // Clamped to 0..1; the bar runs there in one second.
    void SetAnimatedProgress(float target);

    void Update() override;

private:
    float _progress = 0;
    float _animatedProgress = 0;
    float _progressSpeed = 0;
};

}  // namespace UI
