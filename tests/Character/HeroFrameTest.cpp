// The hero frame: the class-wide hero, module lookups and the skill points.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Core/GamingRecorder.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Engine::Vec2;

// Nothing here hands the hero to Current(): it has to find the one in the world, and must not keep
// a pointer to it after its object is destroyed.
TEST(HeroFrame, CurrentIsSearchedForAndForgottenWithTheHero) {
    HeroWorld w;
    EXPECT_EQ(Character::ZombieCharacter::Current(), nullptr) << "no hero yet";
    w.MakeHero({0, 0});
    EXPECT_EQ(Character::ZombieCharacter::Current(), w.hero);
    EXPECT_EQ(w.hero->camp, Enumerations::Camp::Zombie);
    EXPECT_FLOAT_EQ(w.hero->Health(), 100);
    // Destroy marks the object and a frame removes it, so one step has to pass before the last
    // check.
    w.world.Destroy(w.hero->gameObject());
    w.Steps(1);
    EXPECT_EQ(Character::ZombieCharacter::Current(), nullptr);
}

// Both the hero and its movement module hand out the input module, so both are checked before and
// after the swap; a pointer kept from the first lookup would dangle here.
TEST(HeroFrame, ModulesAreLookedUpAgainWhenReplaced) {
    HeroWorld w;
    w.MakeHero({0, 0});
    Character::CharacterInputController* first = w.hero->InputModule();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(w.hero->InputModule(), first);
    EXPECT_EQ(w.Movement().InputController(), first);
    // Destroys the component alone; the hero stays, and its lookup must give null until a new
    // module is added.
    w.world.Destroy(first);
    w.Steps(1);
    EXPECT_EQ(w.hero->InputModule(), nullptr);
    auto* second = w.hero->gameObject()->AddComponent<Character::CharacterInputController>();
    EXPECT_EQ(w.hero->InputModule(), second);
    EXPECT_EQ(w.Movement().InputController(), second);
}

// Offsets are added to the hero's position, with x mirrored by the facing. At (3, 1) the offset
// (1, 2) gives (4, 3) facing right and (3 - 1, 1 + 2) = (2, 3) facing left.
TEST(HeroFrame, SkillPointsFollowTheFacing) {
    HeroWorld w;
    w.MakeHero({3, 1});
    w.hero->skillCastOffset = {1, 2};
    w.hero->skillEffectOffset = {-0.5f, 0.25f};
    EXPECT_EQ(w.hero->SkillCastPoint(), Vec2(4, 3));
    EXPECT_EQ(w.hero->SkillEffectPoint(), Vec2(2.5f, 1.25f));
    EXPECT_FLOAT_EQ(w.hero->AttackAngle(), 0);
    // The sign of the x scale is the facing, so no step is needed before the points change.
    w.hero->transform().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(w.hero->SkillCastPoint(), Vec2(2, 3));
    EXPECT_FLOAT_EQ(w.hero->AttackAngle(), 180);
}

namespace {
// An ultimate skill that is being cast, as the skill module reports it during a cast.
class CastingUltimate : public Character::CharacterUltimateSkillController {
    RR_TYPE(CastingUltimate)
public:
    // Sets the base's flag directly, so the test needs no real cast; SetNotCasting() ends it
    // again.
    void Begin() { _isCasting = true; }
};
}  // namespace

// Names the base class that the hero's module lookup asks for; the test below relies on
// UltimateSkillModule() returning this subclass.
RR_REGISTER(CastingUltimate, Character::CharacterUltimateSkillController) {}

TEST(HeroFrame, InjuriesAreRecordedAndRageWaitsForTheUltimateSkill) {
    HeroWorld w;
    // The recorder sits on an object of its own and is not passed to the hero, so the hit must
    // reach it through the world.
    auto* recorder = w.world.CreateObject("Recorder")->AddComponent<Core::GamingRecorder>();
    w.MakeHero({0, 0});
    w.hero->GetDamage(10);
    EXPECT_EQ(recorder->InjureTimes(), 1);
    EXPECT_FLOAT_EQ(w.hero->Health(), 90);
    w.hero->SetLockHealth(true);
    w.Steps(30);
    w.hero->GetDamage(10);
    EXPECT_EQ(recorder->InjureTimes(), 1) << "a locked hero is not hurt and not counted";
    EXPECT_FLOAT_EQ(w.hero->Health(), 90);

    w.world.Destroy(w.hero->UltimateSkillModule());
    auto* ultimate = w.hero->gameObject()->AddComponent<CastingUltimate>();
    w.Steps(1);
    ASSERT_EQ(w.hero->UltimateSkillModule(), ultimate);
    w.hero->AddRageIfPossible(20);
    EXPECT_FLOAT_EQ(w.hero->Rage(), 20);
    ultimate->Begin();
    w.hero->AddRageIfPossible(20);
    EXPECT_FLOAT_EQ(w.hero->Rage(), 20) << "no rage while the ultimate skill is cast";
    ultimate->SetNotCasting();
    // 20 + 90 would be 110; rage stops at 100.
    w.hero->AddRageIfPossible(90);
    EXPECT_FLOAT_EQ(w.hero->Rage(), 100);
}

TEST(HeroFrame, ManaRefillsAtOnePerSecondUpToItsBound) {
    HeroWorld w;
    w.MakeHero({0, 0});
    // A low bound lets the test reach it: the refill from 0 gives 2 after 2 s, and after 4 s the
    // value stays at 3 instead of reaching 4.
    w.hero->maxMana = 3;
    w.Steps(100);  // 2 s
    EXPECT_NEAR(w.hero->Mana(), 2, 1e-3);
    w.Steps(100);
    EXPECT_FLOAT_EQ(w.hero->Mana(), 3);
    // Scaled time: half speed refills half as fast.
    w.hero->SetMana(0);
    // The time scale is global, so it goes back to 1 before the test ends. 100 frames of 0.02 s at
    // half speed are 1 s of game time and refill 1 point.
    Engine::Time::SetTimeScale(0.5f);
    for (int i = 0; i < 100; ++i) w.world.Frame(0.02);
    Engine::Time::SetTimeScale(1);
    EXPECT_NEAR(w.hero->Mana(), 1, 1e-3);
}

TEST(HeroFrame, TheTraceRecordHoldsTheMovementStateTheVelocityDoesNotShow) {
    using Record = Entities::CreatureTrace;
    // One state to bring about and the check on its record. Both are plain function pointers, so
    // the lambdas can capture nothing and get the world or the record as an argument.
    struct Case {
        const char* what;
        void (*act)(HeroWorld&);
        bool (*holds)(const Record&);
    };
    const Case cases[] = {
        {"running", [](HeroWorld&) {},
         [](const Record& r) {
             return r.hasMovement && std::string(r.land) == "Ground" && !r.rope && r.runSpeed == 10 &&
                    r.gravityMultiply == 1 && r.facing == 1 && !r.runReverse && r.remainingDiveTime == 0 &&
                    r.velocityLockTime == 0 && !r.diveQueued && std::string(r.standing) == "land";
         }},
        {"diving", [](HeroWorld& w) { w.Action().Dive(); },
         [](const Record& r) { return r.remainingDiveTime == 0.5f; }},
        {"a dive queued in the air",
         [](HeroWorld& w) {
             // The jump comes first because the dive command acts differently in the air: the
             // first press drops, the second is kept for the landing.
             w.Action().Jump();
             w.Steps(5);
             w.Input().CommandDive();  // a quick drop
             w.Input().CommandDive();  // within 0.2 s: dive on landing
         },
         [](const Record& r) { return r.diveQueued && std::string(r.standing) == "air"; }},
        {"bounced",
         [](HeroWorld& w) {
             // No step follows, so the record still shows the full lock of 0.4 s, and its
             // velocityXBeforeBounce holds the 12 passed here.
             w.Action().Bounce({12, 9}, 0.4f, nullptr);
         },
         [](const Record& r) {
             return r.velocityLockTime == 0.4f && r.velocityXBeforeBounce == 12 && !r.land;
         }},
        {"lighter and slower",
         [](HeroWorld& w) {
             w.Movement().GravityMultiply = 0.5f;
             w.Movement().SetRunSpeed(6);
         },
         [](const Record& r) { return r.gravityMultiply == 0.5f && r.runSpeed == 6; }},
        {"running left",
         [](HeroWorld& w) {
             // The facing changes during a step, not when the flag is set.
             w.Movement().RunReverse = true;
             w.Steps(2);
         },
         [](const Record& r) { return r.runReverse && r.facing == -1; }},
        {"on a rope",
         [](HeroWorld& w) {
             w.MakeRope({-5, 3}, 200)->gameObject()->SetName("Wire");
             w.Steps(3);
         },
         [](const Record& r) { return r.rope && std::string(r.rope) == "Wire" && !r.land; }},
    };
    for (const Case& c : cases) {
        // A fresh world per case keeps a lock, a queued dive or a changed gravity from reaching
        // the next one.
        HeroWorld w;
        w.MakeLand({-5, 0}, 200)->gameObject()->SetName("Ground");
        w.MakeHero({0, 0});
        w.Settle(20);  // past the stage's first 0.2 s, so a quick drop is a fresh one
        c.act(w);
        Record r;
        w.hero->FillTrace(r);
        EXPECT_TRUE(c.holds(r)) << c.what;
    }
}
