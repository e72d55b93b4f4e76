#pragma once
// The part of every dialog that does not depend on its classes: the blocking board it stacks under, the
// opening animation restarted at each showing, and the operations buttons call by name.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/GameObject.h"

namespace Core::UI {

class DialogBehaviour : public Engine::Behaviour {
    RR_TYPE(DialogBehaviour)
public:
    // The click-blocking board under the open dialogs (the scene's one, shared by its dialogs). A dialog
    // without one takes no part in stacking.
    Engine::Ref<Engine::GameObject> blockingBoard;

    // Every showing restarts the animators of the dialog and its active children.
    void OnEnable() override;

    // For buttons: open this dialog's class without data, and close it.
    virtual void ShowSelf() = 0;
    virtual void HideSelf() = 0;

protected:
    DialogBehaviour() = default;
    // Show, after OnShow: activates the dialog, draws it above every open dialog and puts the board
    // directly under it.
    void Open();
    // Hide, after OnHide: takes this dialog off the stack and puts the board directly under the dialog
    // now on top, or hides it when none is left.
    void CloseBoard();

    // The dialog has become the one the player works in (opened, or the one above it closed).
    virtual void OnBecameTop() {}
    // Another dialog opened above this one.
    virtual void OnCovered() {}
};

}  // namespace Core::UI
