// The boss bar's entry, fill-up and trailing bar; the defeat panel's animated bar; the time-limit box.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/UI/BossHealthBar.h"
#include "Scripts/UI/SuperProgressBar.h"
#include "Scripts/UI/TimingBox.h"

namespace {

// Builds bars by hand in a bare world and steps it with chosen frame times, so that each expected
// fill follows from elapsed seconds. The boss bar and the animated bar are wired to plain images
// and texts, while the time text is checked through a static call without the fixture. The time
// scale is global, so it is set to 1 before and after each fixture test.
struct Bars : ::testing::Test {
    void SetUp() override { Engine::Time::SetTimeScale(1); }
    void TearDown() override { Engine::Time::SetTimeScale(1); }

    Engine::UIImage* Image(const char* name, Engine::GameObject* parent) {
        Engine::GameObject* g = world.CreateObject(name, &parent->transform());
        auto* rect = g->AddComponent<Engine::RectTransform>();
        rect->sizeDelta = {400, 20};
        return g->AddComponent<Engine::UIImage>();
    }
    // At the default step, 20 frames make one second.
    void Frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) world.Frame(dt);
    }

    Engine::World world;
};

}  // namespace

TEST_F(Bars, BossBarEntersFillsUpThenTrailsTheBossHealth) {
    Engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* barObject = world.CreateObject("BossHealthBar", &canvas->transform());
    // Kept inactive until its images, text and boss are set, so the first active frame finds all
    // of them in place.
    barObject->SetActive(false);
    auto* bar = barObject->AddComponent<UI::BossHealthBar>();
    bar->healthBar = Image("Health", barObject);
    bar->secondaryHealthBar = Image("Trail", barObject);
    Engine::GameObject* name = world.CreateObject("Name", &barObject->transform());
    name->AddComponent<Engine::RectTransform>();
    bar->textName = name->AddComponent<Engine::UIText>();
    bar->healthBar->fillAmount = 0;
    bar->secondaryHealthBar->fillAmount = 0;
    Engine::GameObject* bossObject = world.CreateObject("Boss");
    auto* boss = bossObject->AddComponent<Entities::Boss>();
    boss->useHealthBar = false;
    boss->maxHealth = 100;
    boss->name = "僵尸君";
    world.Frame(0.05);
    bar->SetBoss(boss);
    barObject->SetActive(true);
    EXPECT_EQ(bar->textName->Text(), "僵尸君");

    Frames(14);  // 0.7 s: the entry animation's time shows nothing of the boss
    EXPECT_EQ(bar->healthBar->fillAmount, 0.f);
    // 1.3 s since the bar was shown. The wide range below accepts any fill that is clearly under
    // way but not finished.
    Frames(12);  // into the fill-up second
    EXPECT_GT(bar->healthBar->fillAmount, 0.3f);
    EXPECT_LT(bar->healthBar->fillAmount, 0.9f);
    EXPECT_EQ(bar->healthBar->fillAmount, bar->secondaryHealthBar->fillAmount);
    // 2.3 s in all, past both the entry and the fill-up.
    Frames(20);
    EXPECT_FLOAT_EQ(bar->healthBar->FillAmount(), 1.f);

    // A hit of half the health: the trailing bar starts at 2 x 0.5 = 1 bar per second.
    boss->SetHealth(50);
    // The main bar drops to 0.5 at once, while the trailing bar loses only 1 x 0.01 and stands
    // near 0.99, a gap of 0.49.
    Frames(1, 0.01);
    const float trail = bar->secondaryHealthBar->fillAmount;
    EXPECT_FLOAT_EQ(bar->healthBar->fillAmount, 0.5f);
    EXPECT_NEAR(bar->secondaryHealthBar->FillAmount() - 0.5f, 0.5f - 0.01f, 0.002f);
    // Close to the health it never goes slower than 0.03 per second, and lands on it.
    Frames(200, 0.05);
    // The speed is twice the gap, so the floor takes over below a gap of 0.015. Without it the gap
    // would shrink by a tenth each frame and only creep towards the health.
    EXPECT_FLOAT_EQ(bar->secondaryHealthBar->fillAmount, 0.5f);
    EXPECT_LT(bar->secondaryHealthBar->fillAmount, trail);

    // An empty trailing bar hides the boss bar.
    boss->SetHealth(0);
    // Five seconds let the trailing bar drain from 0.5 to nothing; the health reaching 0 is not
    // enough to hide the bar.
    Frames(100);
    EXPECT_FALSE(barObject->activeSelf());
}

TEST_F(Bars, TheAnimatedBarRunsToItsTargetInOneSecondOfRealTime) {
    Engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* g = world.CreateObject("Progress", &canvas->transform());
    auto* bar = g->AddComponent<UI::SuperProgressBar>();
    bar->bar = Image("Bar", g);
    bar->head = Image("Head", g);
    Engine::GameObject* label = world.CreateObject("Percent", &g->transform());
    label->AddComponent<Engine::RectTransform>();
    bar->percent = label->AddComponent<Engine::UIText>();
    Engine::Time::SetTimeScale(0);  // the defeat panel's bar runs while the game is stopped
    // A target above 1 is clamped, so 1.5 runs to a full bar.
    bar->SetAnimatedProgress(1.5f);
    EXPECT_FLOAT_EQ(bar->AnimatedProgress(), 1.f);
    // Half a second of real time gives half the bar; scaled time would stand still at a scale of
    // 0.
    Frames(10);
    EXPECT_NEAR(bar->Progress(), 0.5f, 1e-4f);
    EXPECT_EQ(bar->percent->Text(), "50%");
    // 1.25 s in all: the bar must stay at its target after the second is over.
    Frames(15);
    EXPECT_FLOAT_EQ(bar->Progress(), 1.f);
    EXPECT_EQ(bar->percent->Text(), "100%");
    // The head travels with the progress along the bar's width, 400 x 1 at the end.
    EXPECT_FLOAT_EQ(bar->head->GetComponent<Engine::RectTransform>()->anchoredPosition.x, 400.f);
}

TEST(TimingBoxText, SecondsAndTenths) {
    struct Case {
        float time;
        const char* text;
    } cases[] = {{12.34f, "12:3"}, {9.99f, "9:9"}, {0.05f, "0:0"}, {10.f, "10:0"}, {60.f, "60:0"}};
    // Tenths are cut off, not rounded: 9.99 gives 9:9, where rounding would give 10:0. Seconds do
    // not roll over into minutes, so 60 stays 60:0.
    for (const Case& c : cases) EXPECT_EQ(UI::TimingBox::GetTimeText(c.time), c.text) << c.time;
}
