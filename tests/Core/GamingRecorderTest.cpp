// What the recorder counts and how it judges the stage goals.
#include <gtest/gtest.h>

#include "tests/Core/StageRunFixture.h"

using namespace StageRun;
using Stage::StageGoal;
using Stage::StageGoalType;

namespace {
StageGoal Goal(StageGoalType type, int number, const char* unit = "") {
    StageGoal g;
    g.type = type;
    g.number = number;
    g.unit = unit;
    return g;
}
}  // namespace

TEST_F(StageRunTest, InjuriesCloserThanHalfASecondCountOnce) {
    // Frames of 0.02 s: each entry is the frame of a hit and the count after it.
    struct Hit {
        int frame;
        int counted;
    };
    const Hit hits[] = {
        {0, 1},   // the first injury counts at once, even at the start of the clock
        {15, 1},  // 0.3 s later
        {30, 1},  // 0.3 s later: still one, the window restarts at every hit
        {60, 2},  // 0.6 s after the last: counts
        {85, 3},  // exactly 0.5 s after the last: counts
    };
    Load(MakeStage());
    int frame = 0;
    for (const Hit& h : hits) {
        Frames(h.frame - frame);
        frame = h.frame;
        Recorder().RecordInjure();
        EXPECT_EQ(Recorder().InjureTimes(), h.counted) << "hit at frame " << h.frame;
    }
}

TEST_F(StageRunTest, GoalsAreJudgedByTheirKind) {
    Load(MakeStage());
    Frames(1);
    Core::GamingRecorder& r = Recorder();
    r.SetCoinCollectCount(20);
    r.RecordCollect("南瓜");
    r.RecordCollect("南瓜");
    r.SetInjureTimes(2);
    r.SetEscapedTime(60.f);
    struct Case {
        StageGoal goal;
        bool reached;
        int shown;
    };
    const Case cases[] = {
        {Goal(StageGoalType::CollectCoins, 20), true, 20},
        {Goal(StageGoalType::CollectCoins, 21), false, 20},
        {Goal(StageGoalType::Collect, 2, "南瓜"), true, 2},
        {Goal(StageGoalType::Destroy, 3, "南瓜"), false, 2},
        {Goal(StageGoalType::Kill, 1, "食人花"), false, 0},
        {Goal(StageGoalType::Kill, 0, "食人花"), true, 0},
        {Goal(StageGoalType::NumberOfInjures, 2), true, 2},
        {Goal(StageGoalType::NumberOfInjures, 1), false, 2},
        {Goal(StageGoalType::CompleteTime, 60), true, 60},
        {Goal(StageGoalType::KillTime, 59), false, 60},
        {Goal(static_cast<StageGoalType>(9), 0), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goal.GoalText());
        EXPECT_EQ(r.GoalReached(c.goal), c.reached);
        EXPECT_EQ(r.GetRecordedGoalNumber(c.goal), c.shown);
    }
    r.SetEscapedTime(60.01f);
    EXPECT_FALSE(r.GoalReached(Goal(StageGoalType::CompleteTime, 60)));
    EXPECT_EQ(r.GetRecordedGoalNumber(Goal(StageGoalType::CompleteTime, 60)), 60);
    EXPECT_EQ(r.GetCollectCount("从没见过"), 0);
}

TEST_F(StageRunTest, TheClockRunsInScaledTimeAndStopsAtTheOutcome) {
    Load(MakeStage());
    Frames(50);
    EXPECT_NEAR(Recorder().EscapedTime(), 1.0f, 1e-4);
    Engine::Time::SetTimeScale(0);
    Frames(50);
    EXPECT_NEAR(Recorder().EscapedTime(), 1.0f, 1e-4) << "paused time does not count";
    Engine::Time::SetTimeScale(0.5f);
    Frames(50);
    EXPECT_NEAR(Recorder().EscapedTime(), 1.5f, 1e-4);
    Engine::Time::SetTimeScale(1);
    // A count-down trigger resets the clock: time goals measure from there.
    Recorder().SetEscapedTime(0);
    Frames(25);
    EXPECT_NEAR(Recorder().EscapedTime(), 0.5f, 1e-4);
    PlaceHero(10);
    Frames(1);
    const float atWin = Recorder().EscapedTime();
    Frames(20);
    EXPECT_FLOAT_EQ(Recorder().EscapedTime(), atWin);
}
