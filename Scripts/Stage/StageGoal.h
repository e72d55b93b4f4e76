#pragma once
#include <string>

#include "Engine/Core/TypeMacros.h"

namespace Stage {

enum class StageGoalType : int {
    CollectCoins = 0,
    Collect = 1,
    Destroy = 2,
    Kill = 3,
    NumberOfInjures = 4,
    CompleteTime = 5,
    KillTime = 6,
};

// One extra goal of a stage.
struct StageGoal {
    RR_STRUCT_TYPE(StageGoal)

    StageGoalType type = StageGoalType::CollectCoins;
    int number = 0;
    // For Collect, Destroy and Kill: the name of the thing counted, shown and used as the counting key.
    std::string unit;

    // The goal's sentence, the number styled in the goal colour between two blanks.
    std::string GoalText() const;
    static std::string GetStyledNumberText(int count);
    static std::string GetStyledNumberText_LineStart(int count);
};

}  // namespace Stage
