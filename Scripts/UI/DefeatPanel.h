#pragma once
// Shown by the gaming manager two seconds after a defeat, with the music paused and time stopped.
// Half a second later (real time) its bar runs up to the distance the hero covered.
#include "Engine/Core/Routine.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class Sprite;
class UIImage;
}  // namespace Engine

namespace UI {

class SuperProgressBar;

class DefeatPanel : public Utils::SingleBehaviour<DefeatPanel> {
    RR_TYPE(DefeatPanel)
public:
    Engine::Ref<Engine::UIImage> imageDefeat;
    Engine::Sprite* overtimeSprite = nullptr;
    Engine::Ref<SuperProgressBar> progressBar;

    bool IsOvertime() const { return _isOvertime; }
    void SetIsOvertime(bool on) { _isOvertime = on; }

    void OnClick_Back();
    void OnClick_Restart();
    void Start() override;

private:
    Engine::Routine ShowProgress();
    bool _isOvertime = false;
};

}  // namespace UI
