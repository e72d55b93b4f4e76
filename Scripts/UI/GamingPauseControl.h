#pragma once
// Pausing a stage without the pause button: the window losing the focus pauses it exactly as the button
// does, and a pad's Start (or Escape) pauses it and, on the pause panel, resumes it.
#include "Engine/Core/Behaviour.h"

namespace UI {

class GamingPauseControl : public Engine::Behaviour {
    RR_TYPE(GamingPauseControl)
public:
    // True while a stage runs with nothing else stopping it (no panel, no outcome).
    static bool CanPause();

    void Update() override;

private:
    bool _hadFocus = true;
};

}  // namespace UI
