/*
 * Sets up the chapter list once, at Start: each button found under the container is either locked
 * or given its brain count, according to the current profile. Without a profile the completed
 * count is 0.
 */
#include "Scripts/Scenes/StoryModeScene.h"

#include <vector>

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Scenes/StoryProgress.h"
#include "Scripts/UI/ChapterButton.h"

namespace Scenes {

RR_REGISTER(StoryModeScene, Engine::Behaviour) {
    RR_FIELD(chapterButtonContainer);
    RR_METHOD(OnClick_Back);
}

void StoryModeScene::Start() {
    Engine::GameObject* container = chapterButtonContainer.Get();
    if (!container) return;
    std::vector<UI::ChapterButton*> buttons;
    container->GetComponentsInChildren(buttons);
    const int c = StoryProgress::CompletedStoryStage();
    for (UI::ChapterButton* button : buttons) {
        // The completed count equals the id of the next stage, so a chapter opens when that id
        // reaches its first stage: one starting at 10 needs stages 0 to 9 done.
        if (c < button->FirstStage())
            button->SetClickable(false);
        else
            button->SetObtainedBrainCount(GetObtainedBrainCount(*button));
    }
}

int StoryModeScene::GetObtainedBrainCount(const UI::ChapterButton& button) {
    const Player::PlayerSave* p = StoryProgress::Current();
    if (!p) return 0;
    // The last stage is included, hence the - 1.
    return p->GetBrainCount(button.FirstStage(), button.FirstStage() + button.StageCount() - 1);
}

void StoryModeScene::OnClick_Back() {
    if (Engine::World* w = gameObject()->world())
        w->LoadScene(Enumerations::GameSceneExtensions::Name(Enumerations::GameScene::Main));
}

}  // namespace Scenes
