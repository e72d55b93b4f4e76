/*
 * Turns a chapter id into what its button shows and does: the brain count, the lock mark with its
 * text, and the scene change on a click. The count and the clickable state are passed in by
 * callers, while the clicked id reaches the next scene through a static of ChapterScene.
 */
#include "Scripts/UI/ChapterButton.h"

#include <string>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Text.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Scenes/ChapterScene.h"
#include "Scripts/Scenes/StoryProgress.h"
#include "Scripts/Stage/StageConstants.h"

namespace UI {

RR_REGISTER(ChapterButton, Engine::Behaviour) {
    RR_FIELD(chapterId);
    RR_FIELD(textBrainCount);
    RR_FIELD(lockMark);
    RR_FIELD(lockText);
    RR_METHOD(OnClick_EnterChapter);
}

// An id outside the table gives 0 instead of reading past its end.
int ChapterButton::StageCount() const {
    const auto& counts = Stage::StageConstants::StageCountOfChapters;
    return chapterId >= 0 && chapterId < static_cast<int>(counts.size())
               ? counts[static_cast<size_t>(chapterId)]
               : 0;
}

int ChapterButton::FirstStage() const {
    return Stage::StageConstants::FirstStageOf(chapterId);
}

// The most a stage gives is three brains: 12 earned over 10 stages shows as "12/30".
void ChapterButton::SetObtainedBrainCount(int count) {
    if (Engine::UIText* t = textBrainCount.Get())
        t->SetText(std::to_string(count) + "/" + std::to_string(3 * StageCount()));
}

void ChapterButton::SetClickable(bool clickable) {
    if (Engine::Button* b = GetComponent<Engine::Button>()) b->SetInteractable(clickable);
    if (Engine::GameObject* mark = lockMark.Get()) mark->SetActive(!clickable);
    if (Engine::UIText* t = lockText.Get())
        t->SetText(clickable ? std::string() : Scenes::StoryProgress::ChapterLockText(chapterId));
}

void ChapterButton::OnClick_EnterChapter() {
    // Stored before LoadScene, so the choice is in place whenever the new scene reads it.
    Scenes::ChapterScene::SelectedChapter = chapterId;
    if (Engine::World* w = gameObject()->world())
        w->LoadScene(Enumerations::GameSceneExtensions::Name(Enumerations::GameScene::Chapter));
}

}  // namespace UI
