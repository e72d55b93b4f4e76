// The four commands from the bound keys and a pad, by where the hero is, with locks, phones, bounces
// and death.
#include <gtest/gtest.h>

#include "Engine/App/Options.h"
#include "Engine/Core/World.h"
#include "Engine/Input/InputEvents.h"
#include "Engine/Input/InputRecording.h"
#include "Engine/Input/InputSystem.h"
#include "Scripts/Player/GameButtons.h"
#include "Scripts/Player/GameSettings.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Character::CharacterAnimation;
using Engine::InputEvent;
using Engine::KeyCode;

namespace {

// A hero running on a long flat land, with an input system fed by queued device events. `input` is
// declared after `w`, so it is destroyed first, while the world it was started with still exists.
struct Keys : ::testing::Test {
    void SetUp() override {
        // The input state outlives a single test, so it is cleared before and after; a key left
        // down by one test would otherwise be held in the next.
        Engine::InputState::Reset();
        Engine::Options o;
        o.headless = true;
        std::string error;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // without input.
        ASSERT_TRUE(input.Start(w.world, o, error)) << error;
        w.MakeLand({-5, 0}, 300);
        w.MakeHero({0, 0});
        // The hero must be on the land before the first key: in the air the same keys give a flip
        // or a drop.
        w.Settle();
    }
    void TearDown() override {
        // Undoes the global switch made by the phone test, also when an assertion ended that test
        // early.
        Engine::Input::SetMobilePlatform(false);
        input.Stop();
        Engine::InputState::Reset();
    }
    // Presses (and releases in the frame after) the keys, all in one frame.
    void Press(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) input.QueueDeviceEvent(InputEvent::Key(k, true));
        w.Steps(1);
        // The releases are only queued here and arrive with the next frame. If another Press
        // follows at once, they are handled in the same frame as its new key presses.
        for (KeyCode k : keys) input.QueueDeviceEvent(InputEvent::Key(k, false));
    }
    HeroWorld w;
    Engine::InputSystem input;
};

}  // namespace

// The same key means different things by place: Space jumps from the ground and flips in the air,
// and LeftShift, which dives on the ground, drops in the air.
TEST_F(Keys, DefaultBindingsDriveTheCommands) {
    Press({KeyCode::Space});
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
    w.Steps(2);
    Press({KeyCode::Space});
    EXPECT_EQ(w.Move(), CharacterAnimation::Flip);
    w.Steps(2);
    Press({KeyCode::LeftShift});
    EXPECT_EQ(w.Move(), CharacterAnimation::Drop);
}

// LeftShift is queued first, so it is not the order of the events that makes the jump win. The
// zero dive time shows that the dive did not start beside the jump.
TEST_F(Keys, JumpAndDiveTogetherJumpOnly) {
    Press({KeyCode::LeftShift, KeyCode::Space});
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
    EXPECT_EQ(w.Movement().RemainingDiveTime, 0);
}

// Jump normally wins over dive when both keys arrive together; a locked jump must not use up that
// turn, so the dive goes through.
TEST_F(Keys, ALockedCommandLetsTheNextOneThrough) {
    w.Input().JumpLocked = true;
    Press({KeyCode::Space});
    EXPECT_EQ(w.Move(), CharacterAnimation::Run);
    Press({KeyCode::LeftShift, KeyCode::Space});
    EXPECT_EQ(w.Move(), CharacterAnimation::Dive);
    w.Input().LockAllAbilities();
    EXPECT_TRUE(w.Input().DiveLocked && w.Input().WeaponSkillLocked && w.Input().UltimateSkillLocked);
    w.Input().UnlockAllAbilities();
    EXPECT_FALSE(w.Input().DiveLocked || w.Input().JumpLocked || w.Input().WeaponSkillLocked ||
                 w.Input().UltimateSkillLocked);
}

// Checks the old key as well as the new one: Space has to stop working in the same run in which J
// starts to.
TEST_F(Keys, RebindingTakesEffectAtOnce) {
    Player::GameSettings::SetKeyJump(KeyCode::J);
    Press({KeyCode::Space});
    EXPECT_EQ(w.Move(), CharacterAnimation::Run);
    Press({KeyCode::J});
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
    // Puts the default back, so tests that follow find the jump on Space again.
    Player::GameSettings::SetKeyJump(Player::GameSettings::DefaultKeyJump);
}

TEST_F(Keys, APadButtonJumpsToo) {
    input.QueueDeviceEvent(InputEvent::Button(Player::GameButtons::Jump, true));
    w.Steps(1);
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
}

// The game names the engine's action buttons; recordings carry those names and still read the numbers.
TEST(GameButtons, RecordingsUseTheGameNames) {
    Engine::InputRecording r;
    r.events.push_back({3, InputEvent::Button(Player::GameButtons::Dive, true)});
    r.events.push_back({4, InputEvent::Button(Player::GameButtons::UltimateSkill, false)});
    // The text carries the game's names, and reading it back must give events equal to the ones
    // written.
    const std::string text = r.ToText();
    EXPECT_NE(text.find("button_down Dive"), std::string::npos) << text;
    EXPECT_NE(text.find("button_up UltimateSkill"), std::string::npos) << text;
    Engine::InputRecording back;
    std::string error;
    ASSERT_TRUE(back.FromText(text, "a.replay", error)) << error;
    EXPECT_EQ(back.events, r.events);
    Engine::VirtualButton b{};
    // The engine's own name still resolves after the button was renamed, and gives the same button
    // as Jump.
    ASSERT_TRUE(Engine::VirtualButtonFromName("Action0", b));
    EXPECT_EQ(b, Player::GameButtons::Jump);
    EXPECT_FALSE(Engine::SetVirtualButtonName(Engine::VirtualButton::Confirm, "Shoot"))
        << "navigation keeps its name";
    EXPECT_FALSE(Engine::SetVirtualButtonName(Player::GameButtons::Dive, "Jump")) << "one name, one button";
    // The refused rename must leave the old name in place.
    EXPECT_STREQ(Engine::VirtualButtonName(Player::GameButtons::Dive), "Dive");
}

// The key is ignored on a phone, while a call from an on-screen button acts at once, without a
// step in between.
TEST_F(Keys, OnAPhoneOnlyTheButtonsCommand) {
    Engine::Input::SetMobilePlatform(true);
    Press({KeyCode::Space});
    EXPECT_EQ(w.Move(), CharacterAnimation::Run);
    w.Input().CommandJump();  // the on-screen button
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
}

TEST_F(Keys, NothingCommandsABouncingOrDeadHero) {
    // The bounce holds the hero for 0.3 s; the key press and the dive command both fall within the
    // first step of it.
    w.Action().Bounce({5, 5}, 0.3f, nullptr);
    Press({KeyCode::Space});
    w.Input().CommandDive();
    EXPECT_EQ(w.Move(), CharacterAnimation::Bounce);
    // Waits for the bounce to end in a run, so that the second half tests death alone; Run then
    // staying unchanged shows that no command got through.
    ASSERT_GT(w.StepUntil([&] { return w.Move() == CharacterAnimation::Run; }), 0);
    w.hero->SetHealth(0);
    Press({KeyCode::Space});
    w.Input().CommandJump();
    w.Input().CommandDive();
    w.Input().CommandWeaponSkill();
    w.Input().CommandUltimateSkill();
    EXPECT_EQ(w.Move(), CharacterAnimation::Run);
}

TEST_F(Keys, KeysPressedWhileTheGameIsStoppedDoNothingLater) {
    // Frames still run at time scale 0, so the key events are taken in during the stop. They must
    // be dropped there, not kept until time goes on.
    Engine::Time::SetTimeScale(0);
    Press({KeyCode::Space});
    Press({KeyCode::LeftShift});
    w.Steps(2);
    Engine::Time::SetTimeScale(1);
    w.Steps(5);
    EXPECT_EQ(w.Move(), CharacterAnimation::Run);
    EXPECT_EQ(w.Movement().RemainingDiveTime, 0);
    // A new press after the stop still works, so the commands were dropped and not blocked for
    // good.
    Press({KeyCode::Space});
    EXPECT_EQ(w.Move(), CharacterAnimation::Jump);
}

// Rage is held between 0 and 100: 30 + 300 stops at 100, and -4 becomes 0. With the ultimate skill
// locked, the 10 added at the end changes nothing.
TEST_F(Keys, RageIsEarnedOnlyWhileTheUltimateSkillIsFree) {
    w.hero->AddRageIfPossible(30);
    EXPECT_FLOAT_EQ(w.hero->Rage(), 30);
    w.hero->AddRageIfPossible(300);
    EXPECT_FLOAT_EQ(w.hero->Rage(), 100);
    w.hero->SetRage(-4);
    EXPECT_FLOAT_EQ(w.hero->Rage(), 0);
    w.Input().UltimateSkillLocked = true;
    w.hero->AddRageIfPossible(10);
    EXPECT_FLOAT_EQ(w.hero->Rage(), 0);
    // Mana refills at one per second up to maxMana.
    w.hero->SetMana(49.5f);
    // 50 steps are 1 s, which would take 49.5 to 50.5; the bound of 50 holds it.
    w.Steps(50);
    EXPECT_FLOAT_EQ(w.hero->Mana(), 50);
    w.hero->SetMana(-1);
    EXPECT_FLOAT_EQ(w.hero->Mana(), 0);
}

TEST(DiveIcon, InTheAirItHidesForAFifthOfASecondAfterAQuickDropUnlessARopeIsNear) {
    for (bool rope : {false, true}) {
        SCOPED_TRACE(rope ? "rope below" : "open air");
        HeroWorld w;
        if (rope) w.MakeRope({-5, 0}, 100);
        w.MakeHero({0, 20});               // the rope within the 30 units the hero looks up and down
        w.Movement().GravityMultiply = 0;  // hover while the stage's first 0.2 s pass
        // 15 steps are 0.3 s, past the first 0.2 s in which the icon could still be hidden.
        w.Steps(15);
        EXPECT_TRUE(w.Input().ShowDownIcon()) << "a quick drop is ready";
        w.Action().QuickDrop();
        w.Steps(1);
        EXPECT_EQ(w.Input().ShowDownIcon(), rope) << "just dropped: a second press only queues a dive";
        // With the step before this makes 9 steps, 0.18 s; the next two make 11, 0.22 s, so the
        // checks lie on both sides of 0.2 s. With a rope near, the icon is expected to show
        // throughout.
        w.Steps(8);
        EXPECT_EQ(w.Input().ShowDownIcon(), rope) << "0.18 s after the drop";
        w.Steps(2);
        EXPECT_TRUE(w.Input().ShowDownIcon()) << "0.22 s after the drop";
    }
}
