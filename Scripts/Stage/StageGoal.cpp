/*
 * Builds the sentence that tells the player a stage goal and registers the goal's fields for the
 * records. GoalText styles the number, picks a pattern by goal type and has the localization fill
 * it in; the collect, destroy and kill goals also look up the name in `unit`.
 */
#include "Scripts/Stage/StageGoal.h"

#include "Engine/Core/Register.h"
#include "Engine/UI/Localization.h"

namespace Stage {

// These names and numbers repeat the enum in the header, so a new goal type needs an entry in
// both, and a case in GoalText.
RR_ENUM_NAMES(StageGoalType, {{"CollectCoins", 0},
                              {"Collect", 1},
                              {"Destroy", 2},
                              {"Kill", 3},
                              {"NumberOfInjures", 4},
                              {"CompleteTime", 5},
                              {"KillTime", 6}});

RR_REGISTER_STRUCT(StageGoal) {
    RR_FIELD(type);
    RR_FIELD(number);
    RR_FIELD(unit);
}

// 5 gives " <style=LevelGoalNumber>5</style> ". The blanks belong to the result, so the patterns
// below put none around {0}.
std::string StageGoal::GetStyledNumberText(int count) {
    return " <style=LevelGoalNumber>" + std::to_string(count) + "</style> ";
}

std::string StageGoal::GetStyledNumberText_LineStart(int count) {
    return GetStyledNumberText(count);
}

std::string StageGoal::GoalText() const {
    const std::string n = GetStyledNumberText(number);
    switch (type) {
        case StageGoalType::CollectCoins:
            return Engine::Localization::Format("收集{0}僵币", {n});
        case StageGoalType::Collect:
            return Engine::Localization::Format("收集{0}个{1}", {n, Engine::Localization::Lookup(unit)});
        case StageGoalType::Destroy:
            return Engine::Localization::Format("摧毁{0}个{1}", {n, Engine::Localization::Lookup(unit)});
        case StageGoalType::Kill:
            return Engine::Localization::Format("消灭{0}个{1}", {n, Engine::Localization::Lookup(unit)});
        case StageGoalType::NumberOfInjures:
            return Engine::Localization::Format("受伤次数不大于{0}次", {n});
        case StageGoalType::CompleteTime:
            return Engine::Localization::Format("通关时间不大于{0}秒", {n});
        case StageGoalType::KillTime:
            return Engine::Localization::Format("{0}秒内击败Boss", {GetStyledNumberText_LineStart(number)});
    }
    // Reached only when `type` holds a value outside the enum; the sentence is then empty.
    return {};
}

}  // namespace Stage
