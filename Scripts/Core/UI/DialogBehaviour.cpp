#include "Scripts/Core/UI/DialogBehaviour.h"

#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Scripts/Core/UI/ActiveHolder.h"

namespace Core::UI {

RR_REGISTER(DialogBehaviour, Engine::Behaviour) {
    RR_FIELD(blockingBoard);
    RR_METHOD(ShowSelf);
    RR_METHOD(HideSelf);
}

namespace {
bool SameParent(const Engine::GameObject& a, const Engine::GameObject& b) {
    return a.transform().Parent() && a.transform().Parent() == b.transform().Parent();
}

// Puts the board right before the dialog in their parent's child list: drawn just below it, above
// everything before it. Wherever the board was, and however often dialogs opened and closed before.
void PlaceBoardUnder(Engine::GameObject& board, const Engine::GameObject& dialog) {
    if (!SameParent(board, dialog)) return;
    const size_t b = board.transform().SiblingIndex(), d = dialog.transform().SiblingIndex();
    if (b + 1 == d) return;
    // Taking the board out first moves a dialog after it one place down.
    board.transform().SetSiblingIndex(b < d ? d - 1 : d);
}
}  // namespace

void DialogBehaviour::OnEnable() {
    std::vector<Engine::Animator*> animators;
    gameObject()->GetComponentsInChildren<Engine::Animator>(animators);
    for (Engine::Animator* a : animators) a->SetController(a->controller);
}

void DialogBehaviour::Open() {
    gameObject()->SetActive(true);
    Engine::GameObject* board = blockingBoard.Get();
    if (!board) {
        OnBecameTop();
        return;
    }
    Engine::GameObject* below = ActiveHolder::TopActiveDialog();
    // A dialog that stands before the open one in the scene (the name dialog after a message, say)
    // would be drawn under it: it goes right after it, so the stack and the drawing order agree.
    if (below && SameParent(*below, *gameObject()) &&
        gameObject()->transform().SiblingIndex() < below->transform().SiblingIndex())
        gameObject()->transform().SetSiblingIndex(below->transform().SiblingIndex());
    board->SetActive(true);
    ActiveHolder::AddDialog(gameObject());
    PlaceBoardUnder(*board, *gameObject());
    if (below)
        if (auto* d = below->GetComponent<DialogBehaviour>()) d->OnCovered();
    OnBecameTop();
}

void DialogBehaviour::CloseBoard() {
    Engine::GameObject* board = blockingBoard.Get();
    if (!board) return;
    ActiveHolder::Remove(gameObject());
    Engine::GameObject* top = ActiveHolder::TopActiveDialog();
    if (!top) {
        board->SetActive(false);
        return;
    }
    PlaceBoardUnder(*board, *top);
    if (auto* d = top->GetComponent<DialogBehaviour>()) d->OnBecameTop();
}

}  // namespace Core::UI
