// The hero frame: the class-wide hero, module lookups and the skill points.
#include <gtest/gtest.h>

#include "Engine/Core/Register.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"
#include "Scripts/Core/GamingRecorder.h"
#include "tests/Character/HeroFixture.h"

using namespace HeroTest;
using Engine::Vec2;

TEST(HeroFrame, CurrentIsSearchedForAndForgottenWithTheHero) {
    HeroWorld w;
    EXPECT_EQ(Character::ZombieCharacter::Current(), nullptr) << "no hero yet";
    w.MakeHero({0, 0});
    EXPECT_EQ(Character::ZombieCharacter::Current(), w.hero);
    EXPECT_EQ(w.hero->camp, Enumerations::Camp::Zombie);
    EXPECT_FLOAT_EQ(w.hero->Health(), 100);
    w.world.Destroy(w.hero->gameObject());
    w.Steps(1);
    EXPECT_EQ(Character::ZombieCharacter::Current(), nullptr);
}

TEST(HeroFrame, ModulesAreLookedUpAgainWhenReplaced) {
    HeroWorld w;
    w.MakeHero({0, 0});
    Character::CharacterInputController* first = w.hero->InputModule();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(w.hero->InputModule(), first);
    EXPECT_EQ(w.Movement().InputController(), first);
    w.world.Destroy(first);
    w.Steps(1);
    EXPECT_EQ(w.hero->InputModule(), nullptr);
    auto* second = w.hero->gameObject()->AddComponent<Character::CharacterInputController>();
    EXPECT_EQ(w.hero->InputModule(), second);
    EXPECT_EQ(w.Movement().InputController(), second);
}

TEST(HeroFrame, SkillPointsFollowTheFacing) {
    HeroWorld w;
    w.MakeHero({3, 1});
    w.hero->skillCastOffset = {1, 2};
    w.hero->skillEffectOffset = {-0.5f, 0.25f};
    EXPECT_EQ(w.hero->SkillCastPoint(), Vec2(4, 3));
    EXPECT_EQ(w.hero->SkillEffectPoint(), Vec2(2.5f, 1.25f));
    EXPECT_FLOAT_EQ(w.hero->AttackAngle(), 0);
    w.hero->transform().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(w.hero->SkillCastPoint(), Vec2(2, 3));
    EXPECT_FLOAT_EQ(w.hero->AttackAngle(), 180);
}

namespace {
// An ultimate skill that is being cast, as the skill module reports it during a cast.
class CastingUltimate : public Character::CharacterUltimateSkillController {
    RR_TYPE(CastingUltimate)
public:
    void Begin() { _isCasting = true; }
};
}  // namespace

RR_REGISTER(CastingUltimate, Character::CharacterUltimateSkillController) {}

TEST(HeroFrame, InjuriesAreRecordedAndRageWaitsForTheUltimateSkill) {
    HeroWorld w;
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
    w.hero->AddRageIfPossible(90);
    EXPECT_FLOAT_EQ(w.hero->Rage(), 100);
}

TEST(HeroFrame, ManaRefillsAtOnePerSecondUpToItsBound) {
    HeroWorld w;
    w.MakeHero({0, 0});
    w.hero->maxMana = 3;
    w.Steps(100);  // 2 s
    EXPECT_NEAR(w.hero->Mana(), 2, 1e-3);
    w.Steps(100);
    EXPECT_FLOAT_EQ(w.hero->Mana(), 3);
    // Scaled time: half speed refills half as fast.
    w.hero->SetMana(0);
    Engine::Time::SetTimeScale(0.5f);
    for (int i = 0; i < 100; ++i) w.world.Frame(0.02);
    Engine::Time::SetTimeScale(1);
    EXPECT_NEAR(w.hero->Mana(), 1, 1e-3);
}
