#include "Scripts/UI/GamingPauseControl.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Window.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/UI/PausePanel.h"

namespace UI {

RR_REGISTER(GamingPauseControl, Engine::Behaviour) {}

bool GamingPauseControl::CanPause() {
    Core::GamingManager* gm = Core::GamingManager::Instance();
    if (!gm || gm->IsWin() || gm->IsDefeat() || gm->RunEnded()) return false;
    // A stopped clock means a panel or caption holds the game already.
    if (Engine::Time::TimeScale() <= 0) return false;
    PausePanel* panel = PausePanel::Instance();
    return !(panel && panel->gameObject()->activeInHierarchy());
}

void GamingPauseControl::Update() {
    // The moment the focus goes; a focus that is away stays paused until the player resumes.
    const bool focus = Engine::Window::HasFocus();
    const bool focusLost = _hadFocus && !focus;
    _hadFocus = focus;
    const bool pausePressed = Engine::Input::GetButtonDown(Engine::VirtualButton::Pause);
    if ((focusLost || pausePressed) && CanPause()) {
        Core::GamingManager::Instance()->OnClick_Pause();
        return;
    }
    if (pausePressed)
        if (PausePanel* panel = PausePanel::Instance(); panel && panel->gameObject()->activeInHierarchy())
            panel->OnClick_Resume();
}

void GamingPauseControl::LateUpdate() {
    const Engine::Vec2 pointer = Engine::Input::MousePosition();
    const double now = Engine::Time::RealTime();
    if (_pointerKnown && pointer != _lastPointer) _pointerShownUntil = now + PointerShownAfterMove;
    _pointerKnown = true;
    _lastPointer = pointer;
    // After every frame tick, so a panel opened this frame already shows the pointer.
    Engine::Window::SetCursorVisible(Engine::Input::IsMobilePlatform() || !CanPause() ||
                                     now < _pointerShownUntil);
}

void GamingPauseControl::OnDisable() {
    // Leaving the stage (or its scene unloading) gives the menus their pointer back.
    Engine::Window::SetCursorVisible(true);
}

}  // namespace UI
