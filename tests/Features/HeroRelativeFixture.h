#pragma once
// The combat world with a hero that runs at a set speed on its own body (no ground, no gravity) and
// makers of plants with an animator whose states play nothing, so a test reads which state was played.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "tests/Features/CombatFixture.h"

namespace CombatTest {

class HeroRelativeFixture : public CombatFixture {
protected:
    HeroRelativeFixture();

    // The hero at `at`, moving at (speed, 0); its movement module reports `speed` as the run speed.
    Character::ZombieCharacter* MakeRunningHero(Engine::Vec2 at, float speed);
    // A plant on a kinematic body with a 1 x 1 trigger box and an animator with the states Idle (the
    // first), Run, ChargeUp and Charge.
    Engine::GameObject* MakePlant(const char* name, Engine::Vec2 at, float scaleX = 1);
    static std::string StateOf(const Engine::GameObject* plant);
    Engine::Vec2 At(const Engine::GameObject* g) const { return g->transform().Position().XY(); }

    Engine::AnimatorController controller;
};

}  // namespace CombatTest
