/*
 * Start reads the stage's goals and the recorder's results once and sets the brains, texts and
 * trophy from them. OnClick_Continue restores the time scale and loads the chapter scene. The goal
 * checks are static and need no panel.
 */
#include "Scripts/UI/WinPanel.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Stage/StageAsset.h"

namespace UI {

RR_REGISTER(WinPanel, Engine::Behaviour) {
    RR_FIELD(goal1Brain);
    RR_FIELD(goal2Brain);
    RR_FIELD(goal1Text);
    RR_FIELD(goal2Text);
    RR_FIELD(goldTrophy);
    RR_METHOD(OnClick_Continue);
}

namespace {
bool GoalReached(size_t index) {
    Stage::StageAsset* stage = Core::GamingManager::UsingStage();
    // In a stage with one goal, size 1 <= index 1 makes the second goal count as reached, so its
    // brain is enabled too; the same holds without a stage.
    if (!stage || stage->goals.size() <= index) return true;
    Core::GamingRecorder* rec = Core::GamingRecorder::Instance();
    // A goal that exists counts as not reached when there is no recorder.
    return rec && rec->GoalReached(stage->goals[index]);
}
}  // namespace

bool WinPanel::Goal1Reached() {
    return GoalReached(0);
}
bool WinPanel::Goal2Reached() {
    return GoalReached(1);
}

void WinPanel::Start() {
    if (Engine::Animator* a = goal1Brain.Get()) a->SetEnabled(Goal1Reached());
    if (Engine::Animator* a = goal2Brain.Get()) a->SetEnabled(Goal2Reached());
    if (Stage::StageAsset* stage = Core::GamingManager::UsingStage()) {
        if (Engine::UIText* t = goal1Text.Get()) t->SetText(stage->Goal1Text());
        if (Engine::UIText* t = goal2Text.Get()) t->SetText(stage->Goal2Text());
    }
    Core::GamingRecorder* rec = Core::GamingRecorder::Instance();
    // Without a recorder the trophy is hidden as well.
    if (Engine::GameObject* trophy = goldTrophy.Get()) trophy->SetActive(rec && rec->InjureTimes() == 0);
}

void WinPanel::OnClick_Continue() {
    Engine::Time::SetTimeScale(1);
    if (Engine::World* w = gameObject()->world())
        w->LoadScene(Enumerations::GameSceneExtensions::Name(Enumerations::GameScene::Chapter));
}

}  // namespace UI
