// The tutorial guide: prompts with the bound key, the slow-down in real time, and the three ways a
// teaching guide ends (the key, the ringed button on phones, the hero running past the trigger).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Engine/App/Options.h"
#include "Engine/Data/AssetDatabase.h"
#include "Engine/Input/InputEvents.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Localization.h"
#include "Engine/UI/Text.h"
#include "Scripts/Guide/GuideTrigger.h"
#include "Scripts/Guide/MobileGuideController.h"
#include "Scripts/Guide/PCGuideController.h"
#include "Scripts/Player/GameButtons.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/UI/InstantButton.h"
#include "Scripts/UI/Subtitle.h"
#include "tests/Triggers/TriggerFixture.h"

using Engine::KeyCode;
using Enumerations::GuideType;
using Guide::GuideTrigger;
using Player::GameSettings;

namespace {

constexpr double Frame = 0.005;  // real seconds per frame: fine enough to see each 0.02 s step

struct Guides : TriggerTest::TriggerFixture {
    void SetUp() override {
        // Input state is global and would otherwise carry keys held in an earlier test into this
        // one.
        Engine::InputState::Reset();
        Engine::Options o;
        o.headless = true;
        std::string error;
        ASSERT_TRUE(input.Start(w.world, o, error)) << error;
        TriggerFixture::SetUp();
        Engine::GameObject* line = w.world.CreateObject("Subtitle");
        subtitleText = w.world.CreateObject("Text", &line->transform())->AddComponent<Engine::UIText>();
        line->AddComponent<UI::Subtitle>()->text = subtitleText;
        // The line starts hidden. Shown reads the text component directly, so it works whether or
        // not the line is switched on.
        line->SetActive(false);
    }
    void TearDown() override {
        // Platform, time scale and translations are global as well. A test that stops halfway on
        // an ASSERT still gets here, so the next one starts from the defaults.
        Engine::Input::SetMobilePlatform(false);
        Engine::Time::SetTimeScale(1);
        Engine::Localization::Clear();
        input.Stop();
        Engine::InputState::Reset();
    }
    Guide::PCGuideController* MakeDesktopGuide() {
        return w.world.CreateObject("GuidePC")->AddComponent<Guide::PCGuideController>();
    }
    // A teaching trigger 2 ahead of the hero, its box `width` wide.
    GuideTrigger* MakeGuide(GuideType type, float width = 1) {
        GuideTrigger* t = MakeTrigger<GuideTrigger>(HeroX() + 2);
        // Six units high so that the hero cannot miss it; the width decides how long the hero
        // stays inside.
        t->GetComponent<Engine::BoxCollider2D>()->SetSize({width, 6});
        t->guideType = type;
        // The word between the tags is a placeholder that gives way to the bound key. The phone
        // text has no tag and is shown as it stands.
        t->guideTextPC = "按<style=Key>空格</style>";
        t->guideTextMobile = "点按发光的按钮";
        return t;
    }
    void Fire(GuideTrigger* t) {
        // An ASSERT inside a helper leaves the helper alone: if the trigger never fires, the
        // failure is recorded and the test body still goes on.
        ASSERT_GT(w.StepUntil([&] { return t->Triggered(); }, 200), 0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) w.world.Frame(Frame);
    }
    void Press(KeyCode key) {
        input.QueueDeviceEvent(Engine::InputEvent::Key(key, true));
        w.world.Frame(Frame);
        // The release stays in the queue until the caller runs another frame. When the same key is
        // pressed twice in a row, the second frame therefore receives the release and then the new
        // press.
        input.QueueDeviceEvent(Engine::InputEvent::Key(key, false));
    }
    std::string Shown() const { return subtitleText->Text(); }
    float Scale() const { return Engine::Time::TimeScale(); }

    Engine::InputSystem input;
    Engine::UIText* subtitleText = nullptr;
};

}  // namespace

TEST_F(Guides, TheSlowDownStepsToPointTwoInRealTimeAndNeverRaisesTheScale) {
    MakeDesktopGuide();
    GuideTrigger* t = MakeGuide(GuideType::Jump, 20);  // the hero stays inside it meanwhile
    Fire(t);
    // Each change of the time scale and the real time it came at, from the firing on.
    const float start = Engine::Time::RealTime();
    std::vector<std::pair<float, float>> changes;
    float last = Scale();
    // 100 frames of 0.005 s are about three times the 0.16 s the fade takes, so a ninth step down
    // to 0.1 would be caught.
    for (int i = 0; i < 100; ++i) {  // half a second
        w.world.Frame(Frame);
        if (Scale() != last) changes.push_back({Scale(), Engine::Time::RealTime() - start});
        last = Scale();
    }
    ASSERT_EQ(changes.size(), 8u) << "0.9 down to 0.2, and no 0.1";
    for (size_t k = 0; k < changes.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(changes[k].first, 0.9f - 0.1f * k, 1e-5);
        // A step becomes visible at the end of the frame it falls in, so it may show up to one
        // frame off its due time.
        EXPECT_NEAR(changes[k].second, 0.02f * (k + 1), Frame + 1e-4) << "a step every 0.02 s of real time";
    }
    EXPECT_NEAR(Scale(), 0.2f, 1e-5);
    EXPECT_NEAR(changes.back().second, 0.16f, Frame + 1e-4);

    // Only lowers: a game already slower than a step is left alone.
    Engine::GameObject* second = w.world.CreateObject("Second");
    auto* slower = second->AddComponent<Guide::PCGuideController>();
    Engine::Time::SetTimeScale(0.35f);
    // Called directly, without a trigger. After 20 frames, or 0.1 s, the fade has come to about
    // 0.5, still above the 0.35 that is set; the steps to 0.3 and 0.2 fall due at 0.14 and 0.16 s
    // and do lower it.
    slower->StartGuide(GuideType::Dive, true, false);
    Frames(20);
    EXPECT_FLOAT_EQ(Scale(), 0.35f) << "the steps down to 0.4 change nothing";
    Frames(40);
    EXPECT_NEAR(Scale(), 0.2f, 1e-5);
}

TEST_F(Guides, APressEndsTheGuideAtOnceAndKeepTimeSlowingLeavesTheGameWhereTheFadeWas) {
    struct Case {
        bool keep;
        float after;
    };
    for (Case c : {Case{true, 0.8f}, Case{false, 1.f}}) {
        SCOPED_TRACE(c.keep);
        // The case before may have left the game at 0.8, and the fade has to start from full
        // speed.
        Engine::Time::SetTimeScale(1);
        Guide::PCGuideController* guide = MakeDesktopGuide();
        guide->StartGuide(GuideType::Jump, true, c.keep);
        Frames(9);  // 0.045 s: the step of 0.04 s is in
        ASSERT_FLOAT_EQ(Scale(), 0.8f);
        Press(KeyCode::Space);  // at 0.05 s
        EXPECT_FLOAT_EQ(Scale(), c.after);
        EXPECT_EQ(guide->KeyToPress(), KeyCode::None);
        // Another 0.1 s, in which a fade still running would take several more steps.
        Frames(20);
        EXPECT_FLOAT_EQ(Scale(), c.after) << "the fade has stopped";
        // The old guide has to be gone before the next case makes its own, or two of them would
        // answer the same press.
        w.world.Destroy(guide->gameObject());
        w.Steps(1);
    }
}

TEST_F(Guides, OnTheDesktopTheBoundKeyEndsTheGuideAndTheHeroActsOnTheSamePress) {
    // Bound before the guide starts, so the guide has to take its key from the settings.
    GameSettings::SetKeyJump(KeyCode::J);
    Guide::PCGuideController* guide = MakeDesktopGuide();
    w.Input().JumpLocked = true;
    GuideTrigger* t = MakeGuide(GuideType::Jump, 0.5f);
    Fire(t);
    EXPECT_FALSE(w.Input().JumpLocked) << "the guide unlocks what it teaches";
    // 0.2 s, longer than the whole fade, so the game is at its slowest when the keys are tried.
    Frames(40);
    ASSERT_LT(Scale(), 1.f);
    Press(KeyCode::Space);
    EXPECT_LT(Scale(), 1.f) << "Space is not the jump key any more";
    // Behind the pause panel the key belongs to the panel: the game must stay stopped.
    Engine::Time::SetTimeScale(0);
    Press(KeyCode::J);
    EXPECT_EQ(Scale(), 0.f);
    // The ignored press did not use the guide up: it still waits for J.
    EXPECT_EQ(guide->KeyToPress(), KeyCode::J);
    // Ends the pause by hand, at the slowed speed the guide had reached.
    Engine::Time::SetTimeScale(0.2f);
    Press(KeyCode::J);
    EXPECT_EQ(Scale(), 1.f);
    EXPECT_EQ(w.Move(), Character::CharacterAnimation::Jump);
    EXPECT_TRUE(t->Active()) << "the pass test goes on";
    // A slow-down from elsewhere is ended once more when the hero passes the trigger.
    Engine::Time::SetTimeScale(0.5f);
    // The key ended the slow-down but not the trigger, which keeps watching the hero until it has
    // run past and then sets the scale to 1 once more.
    ASSERT_GT(w.StepUntil([&] { return !t->Active(); }, 300), 0);
    EXPECT_EQ(Scale(), 1.f);
}

TEST_F(Guides, OnAPhoneTheRingedButtonEndsTheGuideAfterTheHerosOwnCommand) {
    Engine::Input::SetMobilePlatform(true);
    std::string error;
    const std::string root = Engine::AssetDatabase::Root();
    Engine::AssetDatabase::SetRoot(ROTRUNNER_SOURCE_ASSETS);
    Engine::GameObject* ringTemplate = Engine::AssetDatabase::LoadTemplate("UI/GuideCircle", error);
    // The asset root is global, so it is put back right after the load and before the ASSERT,
    // which could otherwise leave it changed for later tests.
    Engine::AssetDatabase::SetRoot(root);
    ASSERT_TRUE(ringTemplate) << error;

    Engine::GameObject* canvas = w.world.CreateObject("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::GameObject* jump = w.world.CreateObject("JumpButton", &canvas->transform());
    auto* jumpRect = jump->AddComponent<Engine::RectTransform>();
    jumpRect->sizeDelta = {220, 220};
    auto* button = jump->AddComponent<UI::InstantButton>();
    std::vector<std::string> order;
    // Stands for the game's own use of the button and is added before the guide's listener, as the
    // order check needs.
    button->onClick.AddListener([&] {
        order.push_back("command");
        w.Input().CommandJump();
    });

    Engine::GameObject* both = w.world.CreateObject("Guides");
    // Held by Ref because the component is about to be destroyed: the Ref then reads as null,
    // where a plain pointer would dangle.
    Engine::Ref<Guide::PCGuideController> desktop = both->AddComponent<Guide::PCGuideController>();
    auto* phone = w.world.CreateObject("GuideMobile")->AddComponent<Guide::MobileGuideController>();
    phone->rightControlButton = jumpRect;
    phone->guideCircle = ringTemplate;
    w.Steps(1);
    EXPECT_FALSE(desktop.Get()) << "the desktop guide has gone";
    ASSERT_EQ(Guide::GuideController::Instance(), phone);

    GuideTrigger* t = MakeGuide(GuideType::Jump);
    Fire(t);
    EXPECT_EQ(Shown(), "点按发光的按钮") << "the phone's own prompt";
    Engine::Ref<Engine::GameObject> ring = phone->GuidingCircle();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->transform().Parent(), &jump->transform());
    // The ring is 1.5 times as wide as the button, here 240 * 220 / 160 = 330.
    EXPECT_FLOAT_EQ(ring->GetComponent<Engine::RectTransform>()->sizeDelta.x, 240.f * 220 / 160);
    // Added behind the guide's listener, which removes itself while Invoke is still going through
    // the list. This one must be called all the same.
    button->onClick.AddListener([&] { order.push_back("after"); });
    Frames(40);
    ASSERT_LT(Scale(), 1.f);

    button->onClick.Invoke();
    EXPECT_EQ(w.Move(), Character::CharacterAnimation::Jump);
    EXPECT_EQ(order, (std::vector<std::string>{"command", "after"}))
        << "the guide's own listener came last and the hero's command ran first";
    EXPECT_EQ(Scale(), 1.f);
    // The guide lets go of the ring at once, while the object itself is destroyed a little later,
    // hence the two frames before the next check.
    EXPECT_FALSE(phone->GuidingCircle());
    EXPECT_EQ(button->onClick.ListenerCount(), 2u) << "the guide's listener is gone";
    Frames(2);
    EXPECT_FALSE(ring.Get()) << "the ring is destroyed";

    // A second guide while a ring is up replaces it rather than leaving one behind.
    phone->StartGuide(GuideType::Jump, false, false);
    Engine::Ref<Engine::GameObject> first = phone->GuidingCircle();
    phone->StartGuide(GuideType::Jump, false, false);
    Frames(1);
    EXPECT_FALSE(first.Get());
    // Three are the command, the "after" listener and one from the guide. A fourth would mean that
    // the first guide's listener had been left on the button.
    EXPECT_EQ(button->onClick.ListenerCount(), 3u);
}

TEST_F(Guides, AGuideNobodyAnswersEndsWhenTheHeroPassesTheLargerOfTheBoxEdgeAndOnePastTheTrigger) {
    MakeDesktopGuide();
    for (float width : {4.f, 0.5f}) {
        SCOPED_TRACE(width);
        Engine::Time::SetTimeScale(1);
        GuideTrigger* t = MakeGuide(GuideType::Dive, width);
        const float x = t->transform().Position().x;
        // With the trigger at x, width 4 ends at x + 2 because the box edge lies further; width
        // 0.5 ends at x + 1 because its edge is just 0.25 past.
        const float end = std::max(x + width / 2, x + 1);
        Fire(t);
        float before = HeroX();
        ASSERT_GT(w.StepUntil(
                      [&] {
                          // Keeps the hero's last position with the guide still active, so the two
                          // checks below pin the end to the single step that crossed the line.
                          if (t->Active()) before = HeroX();
                          return !t->Active();
                      },
                      2000),
                  0);
        EXPECT_LE(before, end);
        EXPECT_GT(HeroX(), end);
        EXPECT_EQ(Scale(), 1.f);
        // Takes the hero clear of the old trigger before the next one is made ahead of it.
        PlaceHero(HeroX() + 4);
        w.Steps(2);
    }
}

TEST_F(Guides, PromptsNameTheBoundKeyAndTextOnlyChangesNothing) {
    MakeDesktopGuide();
    struct Case {
        GuideType type;
        KeyCode jump, dive;
        const char* shown;
    };
    // Left and right variants lose their side: LeftShift reads Shift and RightControl reads
    // Control. A swipe has no key and reads None, while TextOnly leaves the text untouched,
    // placeholder included.
    const Case cases[] = {
        {GuideType::Jump, KeyCode::Space, KeyCode::LeftShift, "按<style=Key>Space</style>"},
        {GuideType::Dive, KeyCode::Space, KeyCode::LeftShift, "按<style=Key>Shift</style>"},
        {GuideType::Dive, KeyCode::Space, KeyCode::RightControl, "按<style=Key>Control</style>"},
        {GuideType::Jump, KeyCode::UpArrow, KeyCode::LeftShift, "按<style=Key>UpArrow</style>"},
        {GuideType::Swipe, KeyCode::Space, KeyCode::LeftShift, "按<style=Key>None</style>"},
        {GuideType::TextOnly, KeyCode::J, KeyCode::LeftShift, "按<style=Key>空格</style>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        GameSettings::SetKeyJump(c.jump);
        GameSettings::SetKeyDive(c.dive);
        // Everything is locked first, so an unlock by the wrong guide type would show.
        w.Input().LockAllAbilities();
        GuideTrigger* t = MakeGuide(c.type);
        // TextOnly keeps slowTime on and must still not slow the game; for the swipe it is
        // switched off here.
        t->slowTime = c.type != GuideType::Swipe;
        Fire(t);
        EXPECT_EQ(Shown(), c.shown);
        if (c.type == GuideType::TextOnly || c.type == GuideType::Swipe) {
            EXPECT_TRUE(w.Input().JumpLocked && w.Input().DiveLocked) << "nothing unlocked";
            Frames(30);
            EXPECT_EQ(Scale(), 1.f) << "no slow-down";
            EXPECT_FALSE(t->Active());
        }
        Engine::Time::SetTimeScale(1);
        // Puts the hero past the trigger, so that guides still waiting for it end before the next
        // case.
        PlaceHero(HeroX() + 6);
        w.Steps(2);
    }
    // Every key tag takes the key, also in a translation, whose own tags are the ones replaced.
    std::string error;
    // The whole prompt, placeholder included, is the key of the translation. The lookup therefore
    // has to come before the key name is put in, or the changed sentence would not be found.
    ASSERT_TRUE(Engine::Localization::LoadText(
        R"({"language": "English", "texts": {"按<style=Key>空格</style>两次": "<style=Key>X</style>, then <style=Key>X</style> again"}})",
        "en.json", error))
        << error;
    GameSettings::SetKeyJump(KeyCode::Space);
    GuideTrigger* t = MakeGuide(GuideType::Jump);
    t->guideTextPC = "按<style=Key>空格</style>两次";
    EXPECT_EQ(t->DesktopText(), "<style=Key>Space</style>, then <style=Key>Space</style> again");
}

TEST_F(Guides, WithoutSlowTimeTheGameSpeedNeverChanges) {
    MakeDesktopGuide();
    GuideTrigger* t = MakeGuide(GuideType::Jump);
    t->slowTime = false;
    Fire(t);
    // Checked on each frame for 0.3 s, so even a brief dip would be noticed; a slow-down would
    // take its first step after 0.02 s.
    for (int i = 0; i < 60; ++i) {
        w.world.Frame(Frame);
        ASSERT_EQ(Scale(), 1.f);
    }
}

TEST_F(Guides, APadPlayerEndsTheGuideWithThePadsButtonForTheMove) {
    Guide::PCGuideController* guide = MakeDesktopGuide();
    guide->StartGuide(GuideType::Dive, true, false);
    // 0.1 s is enough for several steps down, so a return to full speed can be told apart.
    Frames(20);
    ASSERT_LT(Scale(), 1.f);
    input.QueueDeviceEvent(Engine::InputEvent::Button(Player::GameButtons::Jump, true));
    w.world.Frame(Frame);
    input.QueueDeviceEvent(Engine::InputEvent::Button(Player::GameButtons::Jump, false));
    EXPECT_LT(Scale(), 1.f) << "another move's button";
    input.QueueDeviceEvent(Engine::InputEvent::Button(Player::GameButtons::Dive, true));
    w.world.Frame(Frame);
    EXPECT_EQ(Scale(), 1.f);
}

TEST_F(Guides, WithoutAGuideInTheSceneATeachingTriggerStillUnlocksItsMove) {
    w.Input().DiveLocked = true;
    // No guide controller was made, so the unlocking has to come from the trigger itself, and
    // there is nothing to slow the game.
    GuideTrigger* t = MakeGuide(GuideType::Dive);
    Fire(t);
    EXPECT_FALSE(w.Input().DiveLocked) << "the course after it expects the dive";
    EXPECT_EQ(Scale(), 1.f);
}
