/*
 * Shows one stage's state on its button and opens the preview on a click. Completion, goal status
 * and clickability are set from outside by separate setters, each changing its own part of the
 * look. Completion is not stored in a field but read back from whether the trophy image is active.
 * A click passes the stage to the StagePreviewPanel instance.
 */
#include "Scripts/UI/StoryStageButton.h"

#include "Engine/Core/Register.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Controls.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Scripts/Stage/StageAsset.h"
#include "Scripts/UI/StagePreviewPanel.h"

namespace UI {

RR_REGISTER(StoryStageButton, Engine::Behaviour) {
    RR_FIELD(stage);
    RR_FIELD(imageCompleted);
    RR_FIELD(brains);
    RR_FIELD(sliverTrophy);
    RR_FIELD(goldTrophy);
    RR_FIELD(lockMark);
    RR_FIELD(lockText);
    RR_FIELD(imageThumbnail);
    RR_METHOD(OnClick_OpenPreviewPanel);
}

using Stage::StageStatusExtensions;

void StoryStageButton::Start() {
    // A stage not made yet (or without a picture) shows none rather than another stage's.
    if (Engine::UIImage* image = imageThumbnail.Get()) {
        if (Engine::Sprite* own = stage ? stage->Thumbnail() : nullptr)
            image->sprite = own;
        else
            image->gameObject()->SetActive(false);
    }
}

void StoryStageButton::TintBrain(Engine::UIImage* brain, bool lit) {
    // Accepts null, so callers can pass an unset reference straight through.
    if (brain) brain->color = lit ? NormalHSV : GrayHSV;
}

// Without a trophy image this stays false, even after SetCompleted(true).
bool StoryStageButton::Completed() const {
    const Engine::UIImage* image = imageCompleted.Get();
    return image && image->gameObject()->activeSelf();
}

// Switches the trophy on or off and tints brain 0; which trophy it is comes from SetStageStatus.
void StoryStageButton::SetCompleted(bool completed) {
    if (Engine::UIImage* image = imageCompleted.Get()) image->gameObject()->SetActive(completed);
    if (!brains.empty()) TintBrain(brains[0].Get(), completed);
}

// Covers the two goal brains and the trophy's sprite, but does not make the trophy visible: a
// completed stage needs SetCompleted(true) as well. A status with NoDamage picks goldTrophy, any
// other sliverTrophy.
void StoryStageButton::SetStageStatus(Stage::StageStatus status) {
    _stageStatus = status;
    if (brains.size() > 1) TintBrain(brains[1].Get(), StageStatusExtensions::FirstGoalReached(status));
    if (brains.size() > 2) TintBrain(brains[2].Get(), StageStatusExtensions::SecondGoalReached(status));
    if (Engine::UIImage* image = imageCompleted.Get())
        image->sprite = StageStatusExtensions::NoDamage(status) ? goldTrophy : sliverTrophy;
}

bool StoryStageButton::Clickable() const {
    const Engine::Button* b = GetComponent<Engine::Button>();
    return b && b->interactable;
}

// Keeps three things in step: the button's interactable state, the lock mark and the number.
// Change them together, or a locked stage could show its number under the padlock.
void StoryStageButton::SetClickable(bool clickable) {
    if (Engine::Button* b = GetComponent<Engine::Button>()) b->SetInteractable(clickable);
    if (Engine::GameObject* mark = lockMark.Get()) mark->SetActive(!clickable);
    // The padlock stands where the stage's number is; a locked stage shows only the lock.
    if (Engine::Transform* number = transform().Find("Number")) number->gameObject()->SetActive(clickable);
}

// The text stays on the label after a later SetClickable(true), which only hides the lock mark.
void StoryStageButton::Lock(const std::string& opensWhen) {
    SetClickable(false);
    if (Engine::UIText* t = lockText.Get()) t->SetText(opensWhen);
}

void StoryStageButton::OnClick_OpenPreviewPanel() {
    // A button without a stage, or a scene without a preview panel, ignores the click.
    if (!stage) return;
    if (StagePreviewPanel* panel = StagePreviewPanel::Instance()) panel->Show(stage);
}

}  // namespace UI
