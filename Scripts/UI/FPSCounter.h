#pragma once
// Frames per second over the scaled clock, refreshed every updateInterval seconds. Only while the
// ShowFPS setting (or --show-fps) asks for it; otherwise its label is hidden from the first frame.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class UIText;
}

namespace UI {

class FPSCounter : public Engine::Behaviour {
    RR_TYPE(FPSCounter)
public:
    float updateInterval = 0.5f;

    float CurrentFPS() const { return _currentFPS; }

    void Start() override;
    void Update() override;

private:
    int _frameCount = 0;
    float _deltaTime = 0;
    float _currentFPS = 0;
    Engine::Ref<Engine::UIText> _fpsText;
    char _buffer[32] = {};
};

}  // namespace UI
