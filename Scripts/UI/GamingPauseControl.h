#pragma once
// Pausing a stage without the pause button: the window losing the focus pauses it exactly as the button
// does, and a pad's Start (or Escape) pauses it and, on the pause panel, resumes it. The mouse pointer
// is hidden while the stage is played and shown over every panel, pause and outcome (and in touch play,
// where the pointer presses the on-screen buttons); moving the mouse brings it back for a moment, so
// the pause button can still be clicked.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace UI {

class GamingPauseControl : public Engine::Behaviour {
    RR_TYPE(GamingPauseControl)
public:
    // True while a stage runs with nothing else stopping it (no panel, no outcome).
    static bool CanPause();

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Real seconds the pointer stays after it moved.
    static constexpr float PointerShownAfterMove = 1.5f;

    bool _hadFocus = true;
    bool _pointerKnown = false;
    Engine::Vec2 _lastPointer;
    double _pointerShownUntil = 0;
};

}  // namespace UI
