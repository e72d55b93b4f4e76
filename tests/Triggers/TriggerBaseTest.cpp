// When a trigger fires: on the first entry or every one, only from its side, after a delay in scaled time,
// by itself on its first frame, and never again once its area is switched off.
#include <gtest/gtest.h>

#include "Engine/Core/World.h"
#include "Scripts/Character/CharacterMovementController.h"
#include "Scripts/Triggers/CallbackTrigger.h"
#include "tests/Triggers/TriggerFixture.h"

using namespace TriggerTest;
using Triggers::CallbackTrigger;
using Direction = Triggers::TriggerBase::TriggerDirection;

namespace {

// Runs the hero through a trigger area and counts how often its callback is called. Counting makes
// a callback trigger whose listener adds to a counter, the tests set the trigger's fields before
// the hero arrives, and RunPast or a fixed number of steps carries him through. Firings and the
// Triggered() mark are checked apart, because with a delay or an automatic firing one comes
// without the other.
struct Firing : TriggerFixture {
    CallbackTrigger* Counting(float x) {
        CallbackTrigger* t = MakeTrigger<CallbackTrigger>(x);
        t->callback.AddListener([this] { ++fired; });
        return t;
    }
    int fired = 0;
};

}  // namespace

TEST_F(Firing, OnceManyTimesAndWithTheAreaSwitchedOff) {
    struct Case {
        bool manyTimes;
        bool disableCollider;
        int expected;  // firings after three runs through the area
    };
    for (const Case c : {Case{false, false, 1}, Case{true, false, 3}, Case{true, true, 1}}) {
        SCOPED_TRACE(testing::Message() << "manyTimes " << c.manyTimes << " disable " << c.disableCollider);
        CallbackTrigger* t = Counting(5);
        t->triggerManyTimes = c.manyTimes;
        t->disableColliderAfterTrigger = c.disableCollider;
        fired = 0;
        for (int run = 0; run < 3; ++run) {
            PlaceHero(0);
            ASSERT_GT(RunPast(8), 0);
        }
        EXPECT_EQ(fired, c.expected);
        EXPECT_TRUE(t->Triggered());
        EXPECT_EQ(t->GetComponent<Engine::BoxCollider2D>()->enabled(), !c.disableCollider)
            << "the area is switched off, not removed";
        // The next case puts its trigger in the same place and counts into the same fired, so this
        // one has to go first.
        w.world.Destroy(t->gameObject());
    }
}

TEST_F(Firing, OnlyFromItsSide) {
    struct Case {
        // The side the hero comes from, not the way he runs: Left fires for a hero running right
        // from 0 and refuses one running left from 10.
        Direction direction;
        bool runLeft;  // the hero enters from the right
        bool fires;
    };
    for (const Case c : {Case{Direction::Both, false, true}, Case{Direction::Both, true, true},
                         Case{Direction::Left, false, true}, Case{Direction::Left, true, false},
                         Case{Direction::Right, false, false}, Case{Direction::Right, true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "direction " << int(c.direction) << " from the right " << c.runLeft);
        CallbackTrigger* t = Counting(5);
        t->triggerDirection = c.direction;
        fired = 0;
        hero->MovementModule()->RunReverse = c.runLeft;
        PlaceHero(c.runLeft ? 10 : 0);
        // 100 steps of 0.02 s at 10 units a second are 20 units, enough to cross the area from 4.5
        // to 5.5 either way. RunPast waits for a greater x, so it can't serve the run to the left.
        w.Steps(100);
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        EXPECT_EQ(t->Triggered(), c.fires) << "a refused entry leaves the trigger ready";
        w.world.Destroy(t->gameObject());
        w.Steps(1);
    }
}

TEST_F(Firing, ADelayRunsInScaledTimeAndASecondEntryMeanwhileDoesNothing) {
    CallbackTrigger* t = Counting(5);
    t->delay = 2;
    ASSERT_GT(RunPast(6), 0);
    EXPECT_TRUE(t->Triggered()) << "marked at the entry";
    EXPECT_EQ(fired, 0);
    PlaceHero(0);  // a second entry during the delay
    ASSERT_GT(RunPast(6), 0);
    w.world.clock().timeScale = 0;
    // 300 frames of 0.02 s are 6 s, three times the delay, so a delay counted in real time would
    // have run out here.
    for (int i = 0; i < 300; ++i) w.world.Frame(0.02);
    EXPECT_EQ(fired, 0) << "the delay stands still while the game does";
    w.world.clock().timeScale = 1;
    w.Steps(110);
    EXPECT_EQ(fired, 1);
    w.Steps(200);
    EXPECT_EQ(fired, 1);
}

TEST_F(Firing, ManyTimesWithADelayStartsOneCallPerEntry) {
    CallbackTrigger* t = Counting(5);
    t->delay = 1;
    t->triggerManyTimes = true;
    ASSERT_GT(RunPast(6), 0);
    PlaceHero(0);
    ASSERT_GT(RunPast(6), 0);
    // Roughly 0.8 s have gone by since the first entry, less than the delay of 1; the 60 steps
    // below are 1.2 s, so both calls come due in them.
    EXPECT_EQ(fired, 0);
    w.Steps(60);
    EXPECT_EQ(fired, 2);
}

TEST_F(Firing, AnAutomaticTriggerFiresOnItsFirstFrameForTheCurrentHeroAndIgnoresContacts) {
    Character::ZombieCharacter* seen = nullptr;
    auto* t = MakeTrigger<CallbackTrigger>(5);
    t->autoTrigger = true;
    int count = 0;
    t->callback.AddListener([&] {
        ++count;
        seen = Character::ZombieCharacter::Current();
    });
    w.Steps(1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(seen, hero);
    EXPECT_FALSE(t->Triggered()) << "an automatic firing is not a firing by contact";
    ASSERT_GT(RunPast(8), 0);
    EXPECT_EQ(count, 1);
}

TEST_F(Firing, OnlyAnEnabledHeroCounts) {
    CallbackTrigger* t = Counting(5);
    hero->SetEnabled(false);
    ASSERT_GT(RunPast(8), 0);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(t->Triggered());
}

TEST_F(Firing, ADelayedCallIsLostWithItsObject) {
    CallbackTrigger* t = Counting(5);
    t->delay = 0.5f;
    ASSERT_GT(RunPast(6), 0);
    // The hero passes 6 well inside the half second of delay, so the call is still waiting when
    // the object is switched off.
    t->gameObject()->SetActive(false);
    w.Steps(60);
    EXPECT_EQ(fired, 0);
}
