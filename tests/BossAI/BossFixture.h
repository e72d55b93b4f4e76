#pragma once
// A hero on a long flat land and a boss made from its shipped template, with skills that only write
// down when they were cast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Skills/SkillBase.h"
#include "tests/Character/HeroFixture.h"

namespace BossTest {

class CountedSkill : public Skills::SkillBase {
    RR_TYPE(CountedSkill)
public:
    std::vector<float> times;  // the game clock at each cast

protected:
    void OnCast(Entities::Creature&) override;
};

class BossWorld : public ::testing::Test {
protected:
    static constexpr float Step = 0.02f;

    // The hero at x 0 on a land 2000 long, the boss copied from `templateName` at (20, 0).
    template <class T>
    T* MakeBoss(const char* templateName) {
        w.MakeLand({-5, 0}, 2000);
        w.MakeHero({0, 0});
        Engine::GameObject* go = Instantiate(templateName);
        return go ? go->GetComponent<T>() : nullptr;
    }
    Engine::GameObject* Instantiate(const char* templateName);
    // One frame of one physics step.
    void Frames(int n) { w.Steps(n); }
    float Clock() const;
    static bool InState(const Engine::Component& c, const char* state, int layer);

    HeroTest::HeroWorld w;
    CountedSkill shot, burst;
};

}  // namespace BossTest
