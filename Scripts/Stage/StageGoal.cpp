#include "Scripts/Stage/StageGoal.h"

#include "Engine/Core/Register.h"

namespace Stage {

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
            return "收集" + n + "僵币";
        case StageGoalType::Collect:
            return "收集" + n + "个" + unit;
        case StageGoalType::Destroy:
            return "摧毁" + n + "个" + unit;
        case StageGoalType::Kill:
            return "消灭" + n + "个" + unit;
        case StageGoalType::NumberOfInjures:
            return "受伤次数不大于" + n + "次";
        case StageGoalType::CompleteTime:
            return "通关时间不大于" + n + "秒";
        case StageGoalType::KillTime:
            return GetStyledNumberText_LineStart(number) + "秒内击败Boss";
    }
    return {};
}

}  // namespace Stage
