/*
 * Fills the panel from one stage asset and the current save, and enters that stage on request.
 * Show stores the asset that the other methods work from, refreshes texts, picture and brains,
 * then activates the object. Entering hands the asset to GamingManager and loads the gaming scene.
 * Closing goes through the "Disappear" animation or directly to Event_Hide.
 */
#include "Scripts/UI/StagePreviewPanel.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Player/PlayerSave.h"
#include "Scripts/Scenes/StoryProgress.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/UI/StoryStageButton.h"

namespace UI {

RR_REGISTER(StagePreviewPanel, Engine::Behaviour) {
    RR_FIELD(textLevelName);
    RR_FIELD(textGoal1);
    RR_FIELD(textGoal2);
    RR_FIELD(imageThumbnail);
    RR_FIELD(brains);
    RR_FIELD(enterGameMask);
    RR_METHOD(OnClick_EnterLevel);
    RR_METHOD(OnClick_Close);
    RR_METHOD(Event_Hide);
}

void StagePreviewPanel::Start() {
    _animator = GetComponent<Engine::Animator>();
}

// The asset is kept as a plain pointer, so it must outlive its use here. With null the panel still
// opens: the texts and picture keep their last content and the brains turn grey.
void StagePreviewPanel::Show(Stage::StageAsset* stageAsset) {
    _stageAsset = stageAsset;
    UpdatePanel();
    UpdateBrains();
    gameObject()->SetActive(true);
}

void StagePreviewPanel::UpdatePanel() {
    if (!_stageAsset) return;
    if (Engine::UIText* t = textLevelName.Get()) t->SetText(_stageAsset->name);
    if (Engine::UIImage* image = imageThumbnail.Get()) {
        // A stage without its own picture shows the one the scene gives.
        if (!_defaultThumbnailTaken) {
            // Taken once, before the first overwrite; later the image may already hold another
            // stage's picture. The separate flag lets a scene sprite of null count as taken too.
            _defaultThumbnail = image->sprite;
            _defaultThumbnailTaken = true;
        }
        Engine::Sprite* own = _stageAsset->Thumbnail();
        image->sprite = own ? own : _defaultThumbnail;
    }
    if (Engine::UIText* t = textGoal1.Get()) t->SetText(_stageAsset->Goal1Text());
    if (Engine::UIText* t = textGoal2.Get()) t->SetText(_stageAsset->Goal2Text());
}

void StagePreviewPanel::UpdateBrains() {
    const Player::PlayerSave* player = Scenes::StoryProgress::Current();
    // Gives null for an index past the list, which TintBrain ignores, so a scene may supply fewer
    // than three brains.
    auto brain = [this](size_t i) { return i < brains.size() ? brains[i].Get() : nullptr; };
    // The status is read only for a completed stage. No stage, no save or an uncompleted stage
    // leaves all three grey.
    if (_stageAsset && player && player->StageCompleted(_stageAsset->id)) {
        const Stage::StageStatus status = player->GetStageStatus(_stageAsset->id);
        StoryStageButton::TintBrain(brain(0), true);
        StoryStageButton::TintBrain(brain(1), Stage::StageStatusExtensions::FirstGoalReached(status));
        StoryStageButton::TintBrain(brain(2), Stage::StageStatusExtensions::SecondGoalReached(status));
    } else {
        for (size_t i = 0; i < 3; ++i) StoryStageButton::TintBrain(brain(i), false);
    }
}

void StagePreviewPanel::OnClick_EnterLevel() {
    if (!_stageAsset) return;
    Engine::World* w = gameObject()->world();
    if (!w) return;
    if (const Engine::GameObject* mask = enterGameMask.Get())
        w->Instantiate(*mask,
                       {_stageAsset->characterSpawnPosition.x, _stageAsset->characterSpawnPosition.y, 0}, 0);
    // Must precede LoadScene, as the gaming scene takes its stage from GamingManager.
    Core::GamingManager::SetUsingStage(_stageAsset);
    w->LoadScene(Enumerations::GameSceneExtensions::Name(Enumerations::GameScene::Gaming));
}

void StagePreviewPanel::OnClick_Close() {
    Engine::Animator* a = _animator.Get();
    // The closing animation ends with Event_Hide; without one the panel goes at once.
    if (a && a->enabled())
        a->Play("Disappear");
    else
        Event_Hide();
}

// Reached either as the end of the closing animation or directly from OnClick_Close.
void StagePreviewPanel::Event_Hide() {
    gameObject()->SetActive(false);
}

}  // namespace UI
