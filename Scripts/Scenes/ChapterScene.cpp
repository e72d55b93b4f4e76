/*
 * Builds the stage buttons of all chapters, then shows those of the selected one. Awake fills each
 * chapter's container from the template and gives every button its stage record or none. Start
 * then works on the container picked by SelectedChapter: it becomes the scroll content, and its
 * buttons are opened or locked by the current profile's progress. The buttons must exist before
 * Start, because InitializeStageButtons only looks them up in the container.
 */
#include "Scripts/Scenes/ChapterScene.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Localization.h"
#include "Engine/UI/Text.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Scenes/StoryList.h"
#include "Scripts/Scenes/StoryProgress.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/Stage/StageConstants.h"
#include "Scripts/UI/StoryStageButton.h"

namespace Scenes {

RR_REGISTER(ChapterScene, Engine::Behaviour) {
    RR_FIELD(scrollRect);
    RR_FIELD(stageButtonContainers);
    RR_FIELD(textBrainCount);
    RR_FIELD(textChapter);
    RR_FIELD(storyList);
    RR_FIELD(stageButtonTemplate);
    RR_FIELD(columns);
    RR_FIELD(buttonSpacing);
    RR_METHOD(OnClick_Back);
}

using Stage::StageConstants;

namespace {
int ChapterCount() {
    return static_cast<int>(StageConstants::StageCountOfChapters.size());
}
}  // namespace

void ChapterScene::Awake() {
    MakeStageButtons();
}

void ChapterScene::MakeStageButtons() {
    const Engine::GameObject* templ = stageButtonTemplate.Get();
    Engine::World* w = gameObject()->world();
    // Without a template or a world no button is made; the containers stay as the scene has them.
    if (!templ || !w) return;
    const StoryList* list = storyList;
    if (std::string error; list && !list->Validate(error)) {
        // Every stage stays locked rather than open the wrong stage.
        Engine::Log::Error(error);
        list = nullptr;
    }
    // A column count of zero or less would break the division and remainder below, so it counts as
    // one column.
    const int perRow = columns > 0 ? columns : 1;
    // Stops at the shorter of the two lists: a container without a chapter, or a chapter without a
    // container, gets no buttons.
    for (size_t c = 0; c < stageButtonContainers.size() && c < StageConstants::StageCountOfChapters.size();
         ++c) {
        Engine::RectTransform* container = stageButtonContainers[c].Get();
        if (!container) continue;
        const int count = StageConstants::StageCountOfChapters[c];
        // Rounds up so a part-filled last row still counts: 12 stages in rows of 5 give (12 + 4) /
        // 5 = 3 rows.
        const int rows = (count + perRow - 1) / perRow;
        // A container stretched across the view keeps its width; a fixed one is as wide as a row.
        if (container->anchorMin.x == container->anchorMax.x)
            container->sizeDelta.x = buttonSpacing.x * static_cast<float>(perRow);
        container->sizeDelta.y = buttonSpacing.y * static_cast<float>(rows);
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* button = w->Instantiate(*templ, &container->gameObject()->transform());
            button->SetName("Stage" + std::to_string(i + 1));
            if (auto* rect = button->GetComponent<Engine::RectTransform>()) {
                rect->anchorMin = rect->anchorMax = {0.5f, 1};
                rect->pivot = {0.5f, 1};
                const int col = i % perRow, row = i / perRow;
                // Columns are centred around the container's middle and rows go down from its top.
                // With 5 columns and a spacing of 300, column 0 is at (0 - 2) * 300 = -600 and
                // column 4 at 600; the seventh stage (i = 6) is column 1, row 1, at (-300, -300).
                rect->anchoredPosition = {
                    (static_cast<float>(col) - static_cast<float>(perRow - 1) / 2) * buttonSpacing.x,
                    -static_cast<float>(row) * buttonSpacing.y};
            }
            if (Engine::Transform* label = button->transform().Find("Number"))
                if (auto* text = label->gameObject()->GetComponent<Engine::UIText>())
                    text->SetText(std::to_string(i + 1));
            // A null stage is what InitializeStageButtons takes as "not made yet", so a refused
            // list and a gap in the list end the same way.
            if (auto* stageButton = button->GetComponent<UI::StoryStageButton>())
                stageButton->stage = list ? list->StageAt(static_cast<int>(c), i) : nullptr;
        }
    }
}

void ChapterScene::Start() {
    InitializeScrollView();
    InitializeStageButtons();
    InitializeBrainCount();
    if (Engine::UIText* t = textChapter.Get())
        t->SetText(Engine::Localization::Format("第{0}章", {ChapterName(SelectedChapter)}));
}

// The empty result for a chapter out of range matters to StoryProgress::ChapterLockText, which
// asks for the chapter before the first one and tests for it.
std::string_view ChapterScene::ChapterName(int chapter) {
    if (chapter < 0 || chapter >= static_cast<int>(ChapterNames.size())) return {};
    return Engine::Localization::Lookup(ChapterNames[static_cast<size_t>(chapter)]);
}

// Exactly the selected container is left active. If SelectedChapter matches no container, all are
// hidden and the scroll view keeps its content.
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
    const Player::PlayerSave* p = StoryProgress::Current();
    // The count of completed stages is also the id of the next stage to play, since ids start at 0
    // and story stages are completed in order.
    const int c = StoryProgress::CompletedStoryStage();
    std::vector<UI::StoryStageButton*> buttons;
    container->gameObject()->GetComponentsInChildren(buttons);
    for (UI::StoryStageButton* button : buttons) {
        // A stage not made yet cannot be entered, whatever the progress.
        if (!button->stage) {
            button->Lock(StoryProgress::ComingSoonText());
            button->SetCompleted(false);
            continue;
        }
        const int id = button->stage->id;
        // With c = 3, stages 0 to 2 are done, stage 3 is open and not completed, and stage 4
        // onwards is locked. The lock text wants the position within the chapter, hence the
        // subtraction of the chapter's first id.
        if (id <= c)
            button->SetClickable(true);
        else
            button->Lock(StoryProgress::StageLockText(SelectedChapter,
                                                      id - StageConstants::FirstStageOf(SelectedChapter)));
        button->SetCompleted(id < c);
        // GetStageStatus indexes the list without a check, so the id is tested against this
        // profile first.
        if (id < c && p && p->StageCompleted(id)) button->SetStageStatus(p->GetStageStatus(id));
    }
}

void ChapterScene::InitializeBrainCount() {
    Engine::UIText* t = textBrainCount.Get();
    if (!t || SelectedChapter < 0 || SelectedChapter >= ChapterCount()) return;
    const int first = StageConstants::FirstStageOf(SelectedChapter);
    const int n = StageConstants::StageCountOfChapters[static_cast<size_t>(SelectedChapter)];
    const Player::PlayerSave* p = StoryProgress::Current();
    // GetBrainCount includes both ends, hence the - 1. The total shown counts three brains for
    // each stage, so 10 stages read "/30".
    const int brains = p ? p->GetBrainCount(first, first + n - 1) : 0;
    t->SetText(std::to_string(brains) + "/" + std::to_string(3 * n));
}

void ChapterScene::OnClick_Back() {
    Engine::World* w = gameObject()->world();
    if (!w) return;
    // Mirrors MainScene::OnClick_OpenStoryMode: until the first chapter is finished that scene
    // skips the chapter list, so going back skips it too. Change the two conditions together.
    const bool firstChapterOpen =
        StoryProgress::CompletedStoryStage() < StageConstants::StageCountOfChapters[0];
    w->LoadScene(Enumerations::GameSceneExtensions::Name(
        firstChapterOpen ? Enumerations::GameScene::Main : Enumerations::GameScene::StoryMode));
}

}  // namespace Scenes
