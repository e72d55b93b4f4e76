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
// Taking the board out of the child list and putting it back at the dialog's index places it right
// above a dialog after it and right below a dialog before it.
void MoveBoardTo(Engine::GameObject& board, Engine::GameObject* dialog) {
    if (dialog) board.transform().SetSiblingIndex(dialog->transform().SiblingIndex());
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
    if (!board) return;
    ActiveHolder::RemoveDestroyed();
    board->SetActive(true);
    if (ActiveHolder::ActiveCount() > 0) MoveBoardTo(*board, ActiveHolder::TopActiveDialog());
    ActiveHolder::AddDialog(gameObject());
}

void DialogBehaviour::CloseBoard() {
    Engine::GameObject* board = blockingBoard.Get();
    if (!board) return;
    ActiveHolder::RemoveDestroyed();
    ActiveHolder::RemoveTop();
    if (ActiveHolder::ActiveCount() <= 0)
        board->SetActive(false);
    else
        MoveBoardTo(*board, ActiveHolder::TopActiveDialog());
}

}  // namespace Core::UI
