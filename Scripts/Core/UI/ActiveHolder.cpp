/*
 * Holds the open dialogs in one static vector whose back is the top of the stack. DialogBehaviour
 * adds an entry as a dialog opens and removes it as it closes; both queries purge dead entries
 * before they read the list.
 */
#include "Scripts/Core/UI/ActiveHolder.h"

#include <algorithm>

namespace Core::UI {

Engine::GameObject* ActiveHolder::TopActiveDialog() {
    RemoveDestroyed();
    return _activeDialogList.empty() ? nullptr : _activeDialogList.back().Get();
}

int ActiveHolder::ActiveCount() {
    RemoveDestroyed();
    return static_cast<int>(_activeDialogList.size());
}

void ActiveHolder::AddDialog(Engine::GameObject* dialog) {
    _activeDialogList.emplace_back(dialog);
}

void ActiveHolder::Remove(Engine::GameObject* dialog) {
    // Searched from the newest entry down, so of two entries for one dialog the later goes. An
    // unlisted dialog changes nothing.
    for (auto it = _activeDialogList.end(); it != _activeDialogList.begin();) {
        --it;
        if (it->Get() == dialog) {
            _activeDialogList.erase(it);
            return;
        }
    }
}

void ActiveHolder::RemoveDestroyed() {
    std::erase_if(_activeDialogList, [](const Engine::Ref<Engine::GameObject>& d) {
        Engine::GameObject* g = d.Get();
        return !g || g->IsDestroying();
    });
}

void ActiveHolder::Clear() {
    _activeDialogList.clear();
}

}  // namespace Core::UI
