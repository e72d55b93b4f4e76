#pragma once
// Base of every modal dialog: one instance per dialog class, opened and closed through the class-wide
// Show and Hide from anywhere. T is the dialog class itself, TD the data it is shown with (NoData for
// dialogs that take none).
//
// Show finds the dialog (inactive ones included) when the stored one is gone, ignores a dialog that is
// open already, fills it (OnShow), activates it and stacks it on top, the board directly under it. Hide
// deactivates it, calls OnHide and takes it off the stack, in whatever order the dialogs close: the board
// goes back directly under the dialog left on top.
#include "Engine/Core/Cached.h"
#include "Engine/Core/World.h"
#include "Scripts/Core/UI/DialogBehaviour.h"

namespace Core::UI {

struct NoData {};

template <class T, class TD>
class DialogBase : public DialogBehaviour {
public:
    using DataProvider = TD;

    // The dialog of this class in the loaded scenes, or none.
    static T* Instance() { return Engine::CachedObjectOfType(_instance, true); }

    static void Show(const TD& content = TD{}) {
        T* dialog = Instance();
        if (!dialog || dialog->IsActiveAndEnabled()) return;
        static_cast<DialogBase*>(dialog)->OnShow(content);
        dialog->Open();
    }

    static void Hide() {
        T* dialog = Instance();
        if (!dialog) return;
        dialog->gameObject()->SetActive(false);
        static_cast<DialogBase*>(dialog)->OnHide();
        dialog->CloseBoard();
    }

    static bool IsOpen() {
        T* dialog = Instance();
        return dialog && dialog->IsActiveAndEnabled();
    }

    void Awake() override { _instance = static_cast<T*>(this); }
    void ShowSelf() override { Show(TD{}); }
    void HideSelf() override { Hide(); }

protected:
    DialogBase() = default;
    virtual void OnShow(const TD& /*dataProvider*/) {}
    // After the dialog has been hidden.
    virtual void OnHide() {}

private:
    static inline Engine::Ref<T> _instance;
};

}  // namespace Core::UI
