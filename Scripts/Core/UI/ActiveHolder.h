#pragma once
// The open dialogs that stack under a blocking board, oldest first. Class-wide for the whole run.
#include <vector>

#include "Engine/Core/GameObject.h"

namespace Core::UI {

class ActiveHolder {
public:
    // The dialog opened last, or none. Entries of dialogs that no longer exist (their scene was
    // unloaded while they were open) are dropped first, here and in ActiveCount, so they neither count
    // nor keep the board up in the next scene.
    static Engine::GameObject* TopActiveDialog();
    static int ActiveCount();
    static void AddDialog(Engine::GameObject* dialog);
    // Removes the dialog's entry, wherever it stands: a dialog closed before the one above it must not
    // take that one's entry with it.
    static void Remove(Engine::GameObject* dialog);
    static void RemoveDestroyed();
    static void Clear();

private:
    static inline std::vector<Engine::Ref<Engine::GameObject>> _activeDialogList;
};

}  // namespace Core::UI
