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

}  // namespace UI
