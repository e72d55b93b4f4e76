#pragma once

namespace Stage {

// The result of a won stage: three facts (first goal, second goal, no damage) as bits 1, 2 and 4.
enum class StageStatus : int {
    CompletedOnly = 0,
    ReachedFirstGoal = 1,
    ReachedSecondGoal = 2,
    ReachedBothGoals = 3,
    NoDamage = 4,
    ReachedFirstGoalsAndNoDamage = 5,
    ReachedSecondGoalAndNoDamage = 6,
    ReachedBothGoalsAndNoDamage = 7,
};

struct StageStatusExtensions {
    static bool FirstGoalReached(StageStatus s) { return static_cast<int>(s) % 2 == 1; }
    static bool SecondGoalReached(StageStatus s) { return static_cast<int>(s) % 4 > 1; }
    static bool NoDamage(StageStatus s) { return static_cast<int>(s) > 3; }
    // Brains shown for the result: completing earns one, each goal one more; no damage earns none.
    static int BrainCount(StageStatus s) {
        return 1 + (FirstGoalReached(s) ? 1 : 0) + (SecondGoalReached(s) ? 1 : 0);
    }
    // Every fact that holds in either.
    static StageStatus Combine(StageStatus s, StageStatus other) {
        int v = ((FirstGoalReached(s) || FirstGoalReached(other)) ? 1 : 0) +
                ((SecondGoalReached(s) || SecondGoalReached(other)) ? 2 : 0) +
                ((NoDamage(s) || NoDamage(other)) ? 4 : 0);
        return static_cast<StageStatus>(v);
    }
};

}  // namespace Stage
