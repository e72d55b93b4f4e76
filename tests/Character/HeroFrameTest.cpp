// The hero frame: the class-wide hero, module lookups and the skill points.
#include <gtest/gtest.h>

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
