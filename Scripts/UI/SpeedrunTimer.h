#pragma once
// The speedrun timer on the head-up display, shown when the SpeedrunTimer setting is on: the stage's
// running time as "minutes:seconds.hundredths", on the game clock (still while paused), stopped at the
// win or defeat. Otherwise its label is hidden from the first frame.
#include <string>

#include "Engine/Core/Behaviour.h"

namespace Engine {
class UIText;
}

namespace UI {

class SpeedrunTimer : public Engine::Behaviour {
    RR_TYPE(SpeedrunTimer)
public:
    float Elapsed() const { return _elapsed; }
    // 83.456 gives "1:23.45"; an hour or more still counts in minutes ("61:00.00").
    static void FormatTime(float seconds, char (&out)[32]);

    void Start() override;
    void Update() override;

private:
    float _elapsed = 0;
    long _shownHundredths = -1;
    Engine::Ref<Engine::UIText> _text;
    char _buffer[32] = {};
};

}  // namespace UI
