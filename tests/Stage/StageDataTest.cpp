// Goal sentences, stage results and the chapter table.
#include <gtest/gtest.h>

#include "Scripts/Enumerations/GameScene.h"
#include "Scripts/Stage/StageConstants.h"
#include "Scripts/Stage/StageGoal.h"
#include "Scripts/Stage/StageStatus.h"

using namespace Stage;
using S = StageStatus;
using X = StageStatusExtensions;

// Each row fills a StageGoal and compares the whole sentence, so the style tags and the blanks
// around them are pinned too. KillTime has no words before its number, yet its text still starts
// with the blank. Type 9 matches no sentence and must give an empty text.
TEST(StageGoal, SentencesKeepTheNumberBetweenTwoBlanks) {
    struct Case {
        StageGoalType type;
        int number;
        const char* unit;
        const char* text;
    };
    const Case cases[] = {
        {StageGoalType::CollectCoins, 30, "", "收集 <style=LevelGoalNumber>30</style> 僵币"},
        {StageGoalType::Collect, 3, "南瓜", "收集 <style=LevelGoalNumber>3</style> 个南瓜"},
        {StageGoalType::Destroy, 5, "豌豆", "摧毁 <style=LevelGoalNumber>5</style> 个豌豆"},
        {StageGoalType::Kill, 2, "食人花", "消灭 <style=LevelGoalNumber>2</style> 个食人花"},
        {StageGoalType::NumberOfInjures, 0, "", "受伤次数不大于 <style=LevelGoalNumber>0</style> 次"},
        {StageGoalType::CompleteTime, 60, "", "通关时间不大于 <style=LevelGoalNumber>60</style> 秒"},
        {StageGoalType::KillTime, 45, "", " <style=LevelGoalNumber>45</style> 秒内击败Boss"},
        {static_cast<StageGoalType>(9), 1, "", ""},
    };
    for (const Case& c : cases) {
        StageGoal g;
        g.type = c.type;
        g.number = c.number;
        g.unit = c.unit;
        EXPECT_EQ(g.GoalText(), c.text);
    }
}

TEST(StageStatus, BrainsAndCombining) {
    EXPECT_EQ(X::BrainCount(S::CompletedOnly), 1);
    EXPECT_EQ(X::BrainCount(S::NoDamage), 1);
    EXPECT_EQ(X::BrainCount(S::ReachedBothGoalsAndNoDamage), 3);
    EXPECT_EQ(X::Combine(S::ReachedFirstGoal, S::NoDamage), S::ReachedFirstGoalsAndNoDamage);
    EXPECT_EQ(X::Combine(S::ReachedSecondGoal, S::ReachedFirstGoal), S::ReachedBothGoals);
    // Runs all 64 pairs of the values 0 to 7 and expects the bitwise or: 5 with 3 gives 7, and a
    // value with itself stays the same. Combining can therefore add flags but never drop one.
    for (int v = 0; v < 8; ++v) {
        EXPECT_EQ(X::Combine(static_cast<S>(v), static_cast<S>(v)), static_cast<S>(v));
        for (int w = 0; w < 8; ++w)
            EXPECT_EQ(static_cast<int>(X::Combine(static_cast<S>(v), static_cast<S>(w))), v | w);
    }
}

// Chapter 0 spans ids 0 to 6, as chapter 1 starts at 7. The later starts fit ten ids a chapter: 17
// + 3 * 10 = 47 for chapter 5.
TEST(StageConstants, ChaptersAndFirstIds) {
    EXPECT_EQ(StageConstants::FirstStageOf(0), 0);
    EXPECT_EQ(StageConstants::FirstStageOf(1), 7);
    EXPECT_EQ(StageConstants::FirstStageOf(2), 17);
    EXPECT_EQ(StageConstants::FirstStageOf(5), 47);
    EXPECT_EQ(Enumerations::GameSceneExtensions::Name(Enumerations::GameScene::StoryMode), "StoryMode");
    // 4 and -1 try values outside the named scenes, one above and one below; both must give an
    // empty name.
    EXPECT_EQ(Enumerations::GameSceneExtensions::Name(static_cast<Enumerations::GameScene>(4)), "");
    EXPECT_EQ(Enumerations::GameSceneExtensions::Name(static_cast<Enumerations::GameScene>(-1)), "");
}
