#pragma once
// The pause screen: opened by the pause button with time stopped; shows how far each goal of the stage
// has come and leads back into the stage, to the chapter, to the main scene or to a restart.
#include <string>
#include <vector>

#include "Engine/Core/Math.h"
#include "Scripts/Stage/StageGoal.h"
#include "Scripts/Utils/SingleBehaviour.h"

namespace Engine {
class UIImage;
class UIText;
}  // namespace Engine

namespace UI {

class PausePanel : public Utils::SingleBehaviour<PausePanel> {
    RR_TYPE(PausePanel)
public:
    static constexpr Engine::Color NormalHSV{0, 0.5f, 0.5f, 1};

    Engine::Ref<Engine::GameObject> goalBar;
    Engine::Ref<Engine::UIText> textGoal1State;
    Engine::Ref<Engine::UIText> textGoal2State;
    std::vector<Engine::Ref<Engine::UIImage>> brains;  // 1 and 2 are the brains of the two goals

    void UpdateLevelGoalBrain();
    void UpdateLevelGoalText();
    static bool GoalReached(const Stage::StageGoal& goal);
    // The goal's sentence followed by its progress "(p/n)", green when reached, grey otherwise.
    static std::string GetGoalStateText(const Stage::StageGoal& goal);
    static std::string GetStyledProgressText_Succeed(const std::string& text);
    static std::string GetStyledProgressText_NotSucceed(const std::string& text);

    void OnClick_Resume();
    void OnClick_Main();
    void OnClick_Back();
    void OnClick_Restart();

    void OnEnable() override;
};

}  // namespace UI
