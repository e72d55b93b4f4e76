// The stage's head-up display and panels: touch buttons driving the hero, locks, bars, the frame counter,
// the caption screen, and the hints that hide themselves.
#include <gtest/gtest.h>

#include "Engine/Data/AssetDatabase.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Sprite.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphics.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UISystem.h"
#include "Scripts/Character/CharacterConstants.h"
#include "Scripts/Character/CharacterWeaponSkillController.h"
#include "Scripts/Entities/FollowCamera.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/Skills/SkillBase.h"
#include "Scripts/UI/CharacterStatusBar.h"
#include "Scripts/UI/FPSCounter.h"
#include "Scripts/UI/InstantButton.h"
#include "Scripts/UI/Subtitle.h"
#include "Scripts/UI/SwipeGuider.h"
#include "Scripts/UI/Transition.h"
#include "Scripts/UI/WarningToast.h"
#include "tests/Character/HeroFixture.h"
#include "tests/Support/AllocationCounter.h"

using Character::CharacterAnimation;

namespace {

// The hero running on a flat land with the stage's interface template under a canvas.
struct Hud : ::testing::Test {
    void SetUp() override {
        savedRoot = Engine::AssetDatabase::Root();
        Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
        std::string error;
        if (!Engine::AssetDatabase::Load<Engine::Sprite>("UI/Panel", error) &&
            error.find("no loader") != std::string::npos)
            Engine::AssetDatabase::RegisterKind(
                Engine::Sprite::StaticType(), "Sprites", {".png"},
                [](std::string_view, const std::string&, std::string&) -> std::unique_ptr<Engine::Asset> {
                    return std::make_unique<Engine::Sprite>();
                });
        Engine::Time::SetTimeScale(1);
        w.MakeLand({-5, 0}, 300);
        w.MakeHero({0, 0});
        w.Settle();
    }
    void TearDown() override {
        Engine::Input::SetMobilePlatform(false);
        Engine::Time::SetTimeScale(1);
        Engine::AssetDatabase::SetRoot(savedRoot);
    }
    // The interface as the Gaming scene holds it, made after the hero (the buttons bind to it on their
    // first frame).
    void MakeHud(bool touch) {
        Engine::Input::SetMobilePlatform(touch);
        Engine::GameObject* canvas = w.world.CreateObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        std::string error;
        Engine::GameObject* hud = Engine::AssetDatabase::LoadTemplate("UI/GamingHud", error);
        ASSERT_NE(hud, nullptr) << error;
        w.world.Instantiate(*hud, &canvas->transform());
        Engine::GameObject* panels = Engine::AssetDatabase::LoadTemplate("UI/GamingPanels", error);
        ASSERT_NE(panels, nullptr) << error;
        w.world.Instantiate(*panels, &canvas->transform());
        w.Steps(1);
    }
    Engine::GameObject* Find(const std::string& path) const { return w.world.Find("Canvas/" + path); }
    void Press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(driver.Press("Canvas/" + path, &error)) << error;
    }
    void Release(const std::string& path) {
        std::string error;
        ASSERT_TRUE(driver.Release("Canvas/" + path, &error)) << error;
    }

    std::string savedRoot;
    HeroTest::HeroWorld w;
    Engine::UISystem ui{w.world};
    Engine::UITestDriver driver{ui};
};

}  // namespace

TEST_F(Hud, TouchButtonsDriveTheHeroOnPress) {
    MakeHud(true);
    ASSERT_NE(Find("Hud/AbilityButtons/JumpButton"), nullptr) << "touch play shows the jump and dive buttons";
    ASSERT_NE(Find("Hud/AbilityButtons/DiveButton"), nullptr);
    Press("Hud/AbilityButtons/JumpButton");
    // On the press, not on the release.
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
    EXPECT_FLOAT_EQ(w.Movement().VelocityY(), Character::CharacterConstants::JumpSpeed);
    auto* image = Find("Hud/AbilityButtons/JumpButton")->GetComponent<Engine::UIImage>();
    EXPECT_FLOAT_EQ(image->color.r, 0.9f);
    EXPECT_FLOAT_EQ(Find("Hud/AbilityButtons/JumpButton")->transform().LocalScale().x, 0.9f);
    Release("Hud/AbilityButtons/JumpButton");
    EXPECT_FLOAT_EQ(image->color.r, 1.f);
    EXPECT_FLOAT_EQ(Find("Hud/AbilityButtons/JumpButton")->transform().LocalScale().x, 1.f);

    // In the air the dive button quick-drops.
    w.Steps(5);
    Press("Hud/AbilityButtons/DiveButton");
    EXPECT_EQ(w.Move(), CharacterAnimation::Drop);
    Release("Hud/AbilityButtons/DiveButton");

    // A locked jump hides its button; a locked skill shows its lock and does nothing when pressed.
    w.Input().JumpLocked = true;
    w.Input().UltimateSkillLocked = true;
    w.Steps(1);
    EXPECT_EQ(Find("Hud/AbilityButtons/JumpButton"), nullptr);
    ASSERT_NE(Find("Hud/AbilityButtons/UltimateSkillButton/LockMask"), nullptr);
    auto* ultimate = Find("Hud/AbilityButtons/UltimateSkillButton")->GetComponent<UI::InstantButton>();
    int presses = 0;
    ultimate->onClick.AddListener([&] { ++presses; });
    Press("Hud/AbilityButtons/UltimateSkillButton");
    EXPECT_EQ(presses, 0);
    EXPECT_FLOAT_EQ(Find("Hud/AbilityButtons/UltimateSkillButton")->GetComponent<Engine::UIImage>()->color.r,
                    1.f);
    w.Input().UltimateSkillLocked = false;
    w.Steps(1);
    Press("Hud/AbilityButtons/UltimateSkillButton");
    EXPECT_EQ(presses, 1);
}

TEST_F(Hud, OnTheDesktopTheKeyboardJumpsAndDives) {
    MakeHud(false);
    EXPECT_EQ(Find("Hud/AbilityButtons/JumpButton"), nullptr);
    EXPECT_EQ(Find("Hud/AbilityButtons/DiveButton"), nullptr);
    EXPECT_NE(Find("Hud/AbilityButtons/WeaponSkillButton"), nullptr);
}

// With keys the two skill buttons leave the road ahead of the hero: they sit left of it and below its
// feet on every screen from 16:10 to 21:9 (the hero stands the camera's offset left of the middle, so
// a wider screen only puts it further right). Touch play keeps them under the right thumb.
TEST_F(Hud, OnTheDesktopTheSkillButtonsStayOutOfTheRoadAhead) {
    MakeHud(false);
    const float height = 1080;  // the canvas's reference height, matched whatever the width
    const float unit = height / 10;
    for (float aspect : {16.f / 10, 16.f / 9, 21.f / 9}) {
        SCOPED_TRACE(aspect);
        const Engine::Rect screen{0, 0, height * aspect, height};
        const float heroLeft = screen.xMax / 2 + (Entities::FollowCamera::DefaultOffset.x - 0.3f) * unit;
        const float heroFeet = height / 2 + Entities::FollowCamera::DefaultOffset.y * unit;
        for (const char* name : {"WeaponSkillButton", "UltimateSkillButton"}) {
            SCOPED_TRACE(name);
            auto* rt = Find(std::string("Hud/AbilityButtons/") + name)->GetComponent<Engine::RectTransform>();
            const Engine::RectTransform::Placement p = Engine::RectTransform::Place(
                screen, rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta);
            EXPECT_LT(p.pivotInParent.x + p.rect.xMax, heroLeft);
            EXPECT_LT(p.pivotInParent.y + p.rect.yMax, heroFeet);
            EXPECT_GT(p.pivotInParent.x + p.rect.xMin, 0);
            EXPECT_GE(p.rect.Width(), 100) << "still a button to click";
        }
    }
    EXPECT_EQ(Find("Hud/AbilityButtons/WeaponSkillButton/Key/Text")->GetComponent<Engine::UIText>()->Text(),
              "Q");
    EXPECT_EQ(Find("Hud/AbilityButtons/UltimateSkillButton/Key/Text")->GetComponent<Engine::UIText>()->Text(),
              "A");
}

TEST_F(Hud, OnATouchScreenTheSkillButtonsStayUnderTheRightThumbWithoutKeys) {
    MakeHud(true);
    auto* rt = Find("Hud/AbilityButtons/WeaponSkillButton")->GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rt->anchorMin.x, 1);
    EXPECT_EQ(rt->sizeDelta.x, 160);
    EXPECT_EQ(Find("Hud/AbilityButtons/WeaponSkillButton/Key"), nullptr);
}

// The weapon button shows the hero's weapon, also one found in the middle of a stage.
TEST_F(Hud, TheWeaponButtonShowsTheIconOfTheHerosWeapon) {
    MakeHud(false);
    auto* icon = Find("Hud/AbilityButtons/WeaponSkillButton/Icon")->GetComponent<Engine::UIImage>();
    Character::CharacterWeaponSkillController* weapon = w.hero->WeaponSkillModule();
    ASSERT_NE(weapon->weaponSkill, nullptr);
    EXPECT_EQ(icon->GetSprite(), weapon->weaponSkill->icon);
    EXPECT_TRUE(icon->enabled());
    EXPECT_EQ(Find("Hud/AbilityButtons/WeaponSkillButton/Caption"), nullptr) << "the icon, not the caption";
    std::string error;
    auto* spikes = Engine::AssetDatabase::Load<Skills::SkillBase>("Skills/BoneSpikes", error);
    ASSERT_NE(spikes, nullptr) << error;
    weapon->SetWeaponSkill(spikes);
    w.Steps(1);
    EXPECT_EQ(icon->GetSprite(), spikes->icon);
    // No weapon at all: the caption and the lock.
    weapon->SetWeaponSkill(nullptr);
    w.Steps(1);
    EXPECT_NE(Find("Hud/AbilityButtons/WeaponSkillButton/LockMask"), nullptr);
}

TEST_F(Hud, StatusBarsFollowTheHero) {
    MakeHud(false);
    auto* bar = Find("Hud/StatusBar")->GetComponent<UI::CharacterStatusBar>();
    Engine::Sprite normal, fury;
    bar->SetSkillIco(&normal);
    bar->SetSkillIcoFury(&fury);
    w.hero->SetHealth(w.hero->maxHealth * 0.25f);
    w.hero->SetMana(w.hero->maxMana * 0.5f);
    w.hero->SetRage(99.99f);
    w.Steps(1);
    auto fill = [&](const char* path) { return Find(path)->GetComponent<Engine::UIImage>()->FillAmount(); };
    EXPECT_FLOAT_EQ(fill("Hud/StatusBar/HealthBack/Health"), 0.25f);
    EXPECT_NEAR(fill("Hud/StatusBar/ManaBack/Mana"), 0.5f, 0.01f);  // mana comes back slowly
    EXPECT_NEAR(fill("Hud/StatusBar/RageBack/Rage"), 0.9999f, 1e-5f);
    EXPECT_FLOAT_EQ(fill("Hud/StatusBar/RageBack/RageHighlight"), 1.f);  // a hundredth ahead, clamped
    EXPECT_EQ(Find("Hud/StatusBar/RageBack/Rage")->GetComponent<Engine::UIImage>()->sprite, &normal);
    w.hero->SetRage(100);
    w.Steps(1);
    EXPECT_EQ(Find("Hud/StatusBar/RageBack/Rage")->GetComponent<Engine::UIImage>()->sprite, &fury);
    EXPECT_EQ(Find("Hud/StatusBar/RageBack")->GetComponent<Engine::UIImage>()->sprite, &fury);
}

// A debugging aid: hidden in normal play, shown by the ShowFPS setting or --show-fps.
TEST_F(Hud, FrameCounterIsHiddenUnlessAskedFor) {
    Player::GameSettings::SetShowFPSThisRun(false);
    MakeHud(false);
    auto* label = Find("Hud/FPSCounter")->GetComponent<Engine::UIText>();
    const std::string before = label->Text();
    w.Steps(60);
    EXPECT_FALSE(label->enabled()) << "no frame rate in normal play";
    EXPECT_EQ(label->Text(), before) << "and nothing counted";
}

TEST_F(Hud, FrameCounterCountsScaledTime) {
    Player::GameSettings::SetShowFPSThisRun(true);
    MakeHud(false);
    Player::GameSettings::SetShowFPSThisRun(false);
    auto* label = Find("Hud/FPSCounter")->GetComponent<Engine::UIText>();
    EXPECT_TRUE(label->enabled());
    w.Steps(30);  // 0.6 s of frames of 0.02 s: 50 frames a second
    EXPECT_EQ(label->Text(), "FPS: 50.0");
    Engine::Time::SetTimeScale(0.1f);
    w.Steps(460);  // the interval the change falls in, then a whole one at a tenth
    EXPECT_EQ(label->Text(), "FPS: 500.0") << "ten times the rate at a tenth of the speed";
    Engine::Time::SetTimeScale(0);
    label->SetText("stopped");
    for (int i = 0; i < 100; ++i) w.world.Frame(0.02);
    EXPECT_EQ(label->Text(), "stopped");
}

TEST_F(Hud, CaptionStopsTheGameForItsDurationAndOneSecondMore) {
    MakeHud(false);
    auto* transition = w.world.FindObjectOfType<UI::Transition>(true);
    ASSERT_NE(transition, nullptr);
    transition->Show("第一章", 2, true);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    ASSERT_NE(Find("Panels/Transition"), nullptr);
    EXPECT_EQ(Find("Panels/Transition/Text")->GetComponent<Engine::UIText>()->Text(), "第一章");
    EXPECT_TRUE(Find("Panels/Transition/BlackMask")->GetComponent<Engine::UIImage>()->enabled());
    for (int i = 0; i < 145; ++i) w.world.Frame(0.02);  // 2.9 s of real time
    EXPECT_EQ(Engine::Time::TimeScale(), 0.f);
    for (int i = 0; i < 10; ++i) w.world.Frame(0.02);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.f);
    w.Steps(30);  // the fade out
    EXPECT_EQ(Find("Panels/Transition"), nullptr);
}

TEST_F(Hud, HintsHideThemselves) {
    MakeHud(false);
    w.world.FindObjectOfType<UI::SwipeGuider>(true)->gameObject()->SetActive(true);
    w.world.FindObjectOfType<UI::WarningToast>(true)->gameObject()->SetActive(true);
    w.Steps(95);  // 1.9 s
    EXPECT_NE(Find("Hud/SwipeGuider"), nullptr);
    EXPECT_NE(Find("Hud/WarningToast"), nullptr);
    w.Steps(10);
    EXPECT_EQ(Find("Hud/WarningToast"), nullptr);
    w.Steps(100);  // past 3 s
    EXPECT_EQ(Find("Hud/SwipeGuider"), nullptr);
}

TEST_F(Hud, TheSubtitleFadesOutWhenItsFirstTimeIsUp) {
    MakeHud(false);
    UI::Subtitle::Show("前方危险", 1.5f);
    ASSERT_NE(Find("Hud/Subtitle"), nullptr);
    EXPECT_EQ(Find("Hud/Subtitle/Text")->GetComponent<Engine::UIText>()->Text(), "前方危险");
    w.Steps(50);  // 1 s: shown again, which does not put off the first one's hiding
    UI::Subtitle::Show("快跳", 1.5f);
    w.Steps(26);  // 1.52 s: the hiding animation runs
    ASSERT_NE(Find("Hud/Subtitle"), nullptr);
    EXPECT_EQ(Find("Hud/Subtitle/Text")->GetComponent<Engine::UIText>()->Text(), "快跳");
    w.Steps(20);  // and ends by hiding the line
    EXPECT_EQ(Find("Hud/Subtitle"), nullptr);
    // Shown once more, it fades in from the start, not from where the hiding left it.
    UI::Subtitle::Show("再来", 1.5f);
    w.Steps(20);
    EXPECT_NE(Find("Hud/Subtitle"), nullptr);
    EXPECT_FLOAT_EQ(Find("Hud/Subtitle/Text")->GetComponent<Engine::UIText>()->color.a, 1.f);
    // The second line's hiding is still due (at 2.5 s) and takes this line with it.
    w.Steps(30);
    EXPECT_EQ(Find("Hud/Subtitle"), nullptr);
}

// With keys: the key-caps read the bound keys every frame, the weapon button its skill.
TEST_F(Hud, SteadyFramesOfTheDesktopSkillButtonsAllocateNothing) {
    MakeHud(false);
    w.LeaveOutEffectCopies();
    for (int i = 0; i < 60; ++i) {
        w.Steps(1);
        ui.Draw();
    }
    const size_t before = TestSupport::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        w.Steps(1);
        ui.Draw();
    }
    EXPECT_EQ(TestSupport::AllocationCount(), before);
}

TEST_F(Hud, SteadyFramesOfTheRunningStageInterfaceAllocateNothing) {
    MakeHud(true);
    w.LeaveOutEffectCopies();
    // Bars, buttons, frame counter and the paused-only navigator, over a second of running and jumping.
    for (int i = 0; i < 60; ++i) {
        w.Steps(1);
        ui.Draw();
    }
    // Presses go through the interface's own input path, as a finger would.
    const Engine::Vec2 jump =
        Find("Hud/AbilityButtons/JumpButton")->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    bool jumped = false;
    const size_t before = TestSupport::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        if (i % 40 == 0) {
            ui.InjectPointer(jump, true);
            ui.InjectPointer(jump, false);
        }
        w.Steps(1);
        ui.Draw();
        jumped |= w.Move() == CharacterAnimation::Jump;
    }
    EXPECT_EQ(TestSupport::AllocationCount(), before);
    EXPECT_TRUE(jumped);
}
