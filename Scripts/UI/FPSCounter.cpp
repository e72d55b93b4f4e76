/*
 * Counts frames and adds up their time until updateInterval is reached, then writes the average to
 * the text on its own object and starts over.
 */
#include "Scripts/UI/FPSCounter.h"

#include <cstdio>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Text.h"
#include "Scripts/Player/GameSettings.h"

namespace UI {

RR_REGISTER(FPSCounter, Engine::Behaviour) {
    RR_FIELD(updateInterval);
}

void FPSCounter::Start() {
    _fpsText = GetComponent<Engine::UIText>();
    if (Player::GameSettings::ShowFPS()) return;
    // A debugging aid: hidden and not counting unless asked for.
    if (Engine::UIText* t = _fpsText.Get()) t->SetEnabled(false);
    SetEnabled(false);
}

void FPSCounter::Update() {
    ++_frameCount;
    _deltaTime += Engine::Time::DeltaTime();
    // The second test prevents a division by zero when the interval is 0 and the clock stands
    // still.
    if (_deltaTime < updateInterval || _deltaTime <= 0) return;
    // 30 frames in 0.5 seconds give 60.0.
    _currentFPS = static_cast<float>(_frameCount) / _deltaTime;
    std::snprintf(_buffer, sizeof _buffer, "FPS: %.1f", static_cast<double>(_currentFPS));
    if (Engine::UIText* t = _fpsText.Get()) t->SetText(_buffer);
    _frameCount = 0;
    _deltaTime = 0;
}

}  // namespace UI
