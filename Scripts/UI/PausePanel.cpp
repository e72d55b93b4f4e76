/*
 * Refreshes the goal display each time the panel is enabled, then waits for one of its buttons. On
 * enabling it reads the stage in use from GamingManager and asks GamingRecorder how far each goal
 * has come, which drives both the brain tints and the progress texts. Each button handler sets the
 * time scale back to 1 before it hides the panel or loads a scene.
 */
#include "Scripts/UI/PausePanel.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Localization.h"
#include "Engine/UI/Text.h"
#include "Scripts/Core/GamingManager.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Stage/StageAsset.h"

namespace UI {

RR_REGISTER(PausePanel, Engine::Behaviour) {
    RR_FIELD(goalBar);
    RR_FIELD(textGoal1State);
    RR_FIELD(textGoal2State);
    RR_FIELD(brains);
    RR_METHOD(OnClick_Resume);
    RR_METHOD(OnClick_Main);
    RR_METHOD(OnClick_Back);
    RR_METHOD(OnClick_Restart);
}

using Enumerations::GameScene;
using Enumerations::GameSceneExtensions;

void PausePanel::OnEnable() {
    SingleBehaviour::OnEnable();
    // Without a stage in use there are no goals to read, and both update methods below dereference
    // the stage unchecked, so this return has to come before them.
    if (!Core::GamingManager::UsingStage()) {
        if (Engine::GameObject* bar = goalBar.Get()) bar->SetActive(false);
        return;
    }
    UpdateLevelGoalBrain();
    UpdateLevelGoalText();
}

// Needs a stage in use. Goal i belongs to brains[i + 1], since index 0 is not a goal's brain: the
// second goal (i = 1) tints brains[2], and only if the list holds at least three entries.
void PausePanel::UpdateLevelGoalBrain() {
    const auto& goals = Core::GamingManager::UsingStage()->goals;
    // A brain keeps its scene look until its goal is reached.
    for (size_t i = 0; i < 2 && i < goals.size(); ++i)
        if (GoalReached(goals[i]) && brains.size() > i + 1)
            if (Engine::UIImage* brain = brains[i + 1].Get()) brain->color = NormalHSV;
}

// Needs a stage in use. A stage with fewer than two goals leaves the spare label with the text it
// already had.
void PausePanel::UpdateLevelGoalText() {
    const auto& goals = Core::GamingManager::UsingStage()->goals;
    if (goals.size() >= 1)
        if (Engine::UIText* t = textGoal1State.Get()) t->SetText(GetGoalStateText(goals[0]));
    if (goals.size() >= 2)
        if (Engine::UIText* t = textGoal2State.Get()) t->SetText(GetGoalStateText(goals[1]));
}

// With no recorder in the scene a goal counts as not reached.
bool PausePanel::GoalReached(const Stage::StageGoal& goal) {
    Core::GamingRecorder* rec = Core::GamingRecorder::Instance();
    return rec && rec->GoalReached(goal);
}

// Reached or not is decided by the recorder and not by comparing the two numbers. With 3 recorded
// for a goal of 10 the sentence is followed by "3/10" in the grey style until GoalReached turns
// true. Without a recorder the count is 0.
std::string PausePanel::GetGoalStateText(const Stage::StageGoal& goal) {
    Core::GamingRecorder* rec = Core::GamingRecorder::Instance();
    const int recorded = rec ? rec->GetRecordedGoalNumber(goal) : 0;
    const std::string progress = std::to_string(recorded) + "/" + std::to_string(goal.number);
    return goal.GoalText() + (GoalReached(goal) ? GetStyledProgressText_Succeed(progress)
                                                : GetStyledProgressText_NotSucceed(progress));
}

std::string PausePanel::GetStyledProgressText_Succeed(const std::string& text) {
    return Engine::Localization::Format("<style=SlightlyDarkGreen>（{0}）</style>", {text});
}

std::string PausePanel::GetStyledProgressText_NotSucceed(const std::string& text) {
    return Engine::Localization::Format("<style=SlightlyLightGray>（{0}）</style>", {text});
}

void PausePanel::OnClick_Resume() {
    // The time scale is global, so it must be restored here or the stage would stay stopped after
    // the panel closes.
    Engine::Time::SetTimeScale(1);
    gameObject()->SetActive(false);
}

void PausePanel::OnClick_Main() {
    Engine::Time::SetTimeScale(1);
    if (Engine::World* w = gameObject()->world()) w->LoadScene(GameSceneExtensions::Name(GameScene::Main));
}

void PausePanel::OnClick_Back() {
    Engine::Time::SetTimeScale(1);
    if (Engine::World* w = gameObject()->world()) w->LoadScene(GameSceneExtensions::Name(GameScene::Chapter));
}

// Leaves GamingManager's stage in use untouched and loads the gaming scene afresh.
void PausePanel::OnClick_Restart() {
    Engine::Time::SetTimeScale(1);
    if (Engine::World* w = gameObject()->world()) w->LoadScene(GameSceneExtensions::Name(GameScene::Gaming));
}

}  // namespace UI
