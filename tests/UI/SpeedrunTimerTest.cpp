// The speedrun timer: its format, hidden unless chosen, and counting the stage's game time from its first
// frame to the win, still while the game is paused.
#include <gtest/gtest.h>

#include "Engine/UI/Text.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/UI/SpeedrunTimer.h"
#include "tests/Core/StageRunFixture.h"

using UI::SpeedrunTimer;

TEST(SpeedrunTimerText, MinutesSecondsAndHundredthsCut) {
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{0, "0:00.00"},     {0.999f, "0:00.99"}, {59.995f, "0:59.99"}, {83.456f, "1:23.45"},
                 {3660, "61:00.00"}, {-3, "0:00.00"},     {NAN, "0:00.00"},     {1e30f, "99999:59.99"}};
    for (const Case& c : cases) {
        char out[32];
        SpeedrunTimer::FormatTime(c.seconds, out);
        EXPECT_STREQ(out, c.shown) << c.seconds;
    }
}

namespace StageRun {

class SpeedrunTimerTest : public StageRunTest {
protected:
    // Puts the label and the timer on one object. The tests call it after Load, and the starting
    // text lets them see whether the timer has written to the label.
    Engine::UIText* MakeTimer() {
        Engine::GameObject* go = world.CreateObject("Timer");
        label = go->AddComponent<Engine::UIText>();
        label->SetText("0:00.00");
        timer = go->AddComponent<SpeedrunTimer>();
        return label;
    }
    Engine::UIText* label = nullptr;
    SpeedrunTimer* timer = nullptr;
};

// Relies on the setting being off at the start, since nothing here turns it off.
TEST_F(SpeedrunTimerTest, HiddenUnlessChosen) {
    Load(MakeStage());
    MakeTimer();
    Frames(50);
    EXPECT_FALSE(label->enabled());
    EXPECT_EQ(label->Text(), "0:00.00");
}

TEST_F(SpeedrunTimerTest, CountsGameTimeAndStopsAtTheWin) {
    Player::GameSettings::SetSpeedrunTimer(true);
    Load(MakeStage());
    MakeTimer();
    Frames(50);
    EXPECT_TRUE(label->enabled());
    // Fifty frames make about one second, so a frame is 0.02 s and the tolerance allows one frame
    // either way.
    EXPECT_NEAR(timer->Elapsed(), 1.0f, 0.021f);
    // Frames still run at scale 0, but no game time passes in them.
    Engine::Time::SetTimeScale(0);  // paused
    Frames(50);
    EXPECT_NEAR(timer->Elapsed(), 1.0f, 0.021f);
    Engine::Time::SetTimeScale(1);
    PlaceHero(10);
    Frames(1);
    ASSERT_TRUE(Manager().IsWin());
    const std::string atWin = label->Text();
    Frames(100);
    EXPECT_EQ(label->Text(), atWin) << "the time stands at the win";
    // Formatting Elapsed again shows that the counter itself stopped, not just the label; another
    // 100 frames would have added two seconds.
    char shown[32];
    SpeedrunTimer::FormatTime(timer->Elapsed(), shown);
    EXPECT_EQ(atWin, shown);
    EXPECT_NEAR(timer->Elapsed(), 1.0f, 0.041f) << "the second before the pause and the frame of the win";
}

}  // namespace StageRun
