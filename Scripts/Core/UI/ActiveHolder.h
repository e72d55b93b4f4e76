#pragma once
// The open dialogs that stack under a blocking board, oldest first. Class-wide for the whole run.
#include <vector>

#include "Engine/Core/GameObject.h"

namespace Core::UI {

class ActiveHolder {
public:
    // The dialog opened last. Only while ActiveCount() > 0.
    static Engine::GameObject* TopActiveDialog();
    static int ActiveCount();
    static void AddDialog(Engine::GameObject* dialog);
    // Removes the last entry, whichever dialog is closing.
    static void RemoveTop();
    // Drops the entries of dialogs that no longer exist (their scene was unloaded while they were
    // open), so the board is not left covering the next scene.
    static void RemoveDestroyed();
    static void Clear();

private:
    static inline std::vector<Engine::Ref<Engine::GameObject>> _activeDialogList;
};

}  // namespace Core::UI
