#include "Scripts/Scenes/ChapterScene.h"

#include <string>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Text.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Scenes/FrontEndProfiles.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Stage/StageConstants.h"
#include "Scripts/UI/StoryStageButton.h"

namespace Scenes {

RR_REGISTER(ChapterScene, Engine::Behaviour) {
    RR_FIELD(scrollRect);
    RR_FIELD(stageButtonContainers);
    RR_FIELD(textBrainCount);
    RR_FIELD(textChapter);
    RR_METHOD(OnClick_Back);
}

using Stage::StageConstants;

namespace {
int ChapterCount() {
    return static_cast<int>(StageConstants::StageCountOfChapters.size());
}
}  // namespace

void ChapterScene::Start() {
    InitializeScrollView();
    InitializeStageButtons();
    InitializeBrainCount();
    if (Engine::UIText* t = textChapter.Get()) {
        const bool known = SelectedChapter >= 0 && SelectedChapter < static_cast<int>(ChapterNames.size());
        t->SetText(std::string("第") + (known ? ChapterNames[static_cast<size_t>(SelectedChapter)] : "") +
                   "章");
    }
}

void ChapterScene::InitializeScrollView() {
    for (size_t i = 0; i < stageButtonContainers.size(); ++i) {
        Engine::RectTransform* container = stageButtonContainers[i].Get();
        if (!container) continue;
        const bool selected = static_cast<int>(i) == SelectedChapter;
        container->gameObject()->SetActive(selected);
        if (selected)
            if (Engine::ScrollView* view = scrollRect.Get()) view->SetContent(container);
    }
}

void ChapterScene::InitializeStageButtons() {
    if (SelectedChapter < 0 || SelectedChapter >= static_cast<int>(stageButtonContainers.size())) return;
    Engine::RectTransform* container = stageButtonContainers[static_cast<size_t>(SelectedChapter)].Get();
    if (!container) return;
    const Player::PlayerSave* p = FrontEndProfiles::Current();
    const int c = FrontEndProfiles::CompletedStoryStage();
    std::vector<UI::StoryStageButton*> buttons;
    container->gameObject()->GetComponentsInChildren(buttons);
    for (UI::StoryStageButton* button : buttons) {
        // A stage not made yet cannot be entered, whatever the progress.
        if (!button->stage) {
            button->SetClickable(false);
            button->SetCompleted(false);
            continue;
        }
        const int id = button->stage->id;
        button->SetClickable(id <= c);
        button->SetCompleted(id < c);
        if (id < c && p && p->StageCompleted(id)) button->SetStageStatus(p->GetStageStatus(id));
    }
}

void ChapterScene::InitializeBrainCount() {
    Engine::UIText* t = textBrainCount.Get();
    if (!t || SelectedChapter < 0 || SelectedChapter >= ChapterCount()) return;
    const int first = StageConstants::FirstStageOf(SelectedChapter);
    const int n = StageConstants::StageCountOfChapters[static_cast<size_t>(SelectedChapter)];
    const Player::PlayerSave* p = FrontEndProfiles::Current();
    const int brains = p ? p->GetBrainCount(first, first + n - 1) : 0;
    t->SetText(std::to_string(brains) + "/" + std::to_string(3 * n));
}

void ChapterScene::OnClick_Back() {
    Engine::World* w = gameObject()->world();
    if (!w) return;
    const bool firstChapterOpen =
        FrontEndProfiles::CompletedStoryStage() < StageConstants::StageCountOfChapters[0];
    w->LoadScene(Enumerations::GameSceneExtensions::Name(
        firstChapterOpen ? Enumerations::GameScene::Main : Enumerations::GameScene::StoryMode));
}

}  // namespace Scenes
