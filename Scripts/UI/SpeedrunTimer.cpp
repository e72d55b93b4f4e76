#include "Scripts/UI/SpeedrunTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Player/GameSettings.h"

namespace UI {

RR_REGISTER(SpeedrunTimer, Engine::Behaviour) {}

void SpeedrunTimer::FormatTime(float seconds, char (&out)[32]) {
    // Cut, not rounded: a timer never shows a hundredth that has not passed yet.
    constexpr long Most = 99999L * 6000 + 5999;  // the widest the label holds
    long hundredths = 0;
    if (seconds >= Most / 100.0)
        hundredths = Most;  // also infinity; a cast of a larger float would be undefined
    else if (seconds > 0)
        hundredths = static_cast<long>(seconds * 100);
    std::snprintf(out, sizeof out, "%ld:%02ld.%02ld", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100);
}

void SpeedrunTimer::Start() {
    _text = GetComponent<Engine::UIText>();
    if (Player::GameSettings::SpeedrunTimer()) return;
    if (Engine::UIText* t = _text.Get()) t->SetEnabled(false);
    SetEnabled(false);
}

void SpeedrunTimer::Update() {
    const Core::GamingManager* gm = Core::GamingManager::Instance();
    const bool running = gm && gm->LoadError().empty() && !gm->IsWin() && !gm->IsDefeat();
    if (running) _elapsed += Engine::Time::DeltaTime();
    const long hundredths = static_cast<long>(_elapsed * 100);
    if (hundredths == _shownHundredths) return;
    _shownHundredths = hundredths;
    FormatTime(_elapsed, _buffer);
    if (Engine::UIText* t = _text.Get()) t->SetText(_buffer);
}

}  // namespace UI
