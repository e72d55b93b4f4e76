#pragma once
// A hero on a long flat land and a boss made from its shipped template, with skills that only write
// down when they were cast.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Behaviour.h"
#include "Scripts/Core/BossAI/BossPhase.h"
#include "Scripts/Entities/Boss.h"
#include "Scripts/Skills/SkillBase.h"
#include "tests/BossAI/BossRig.h"
#include "tests/Character/HeroFixture.h"

namespace BossTest {

// Runs one phase each frame in place of the boss's own choice (which the test switches off).
class PhaseDriver : public Engine::Behaviour {
    RR_TYPE(PhaseDriver)
public:
    std::function<void()> update;
    void Update() override {
        if (update) update();
    }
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
    // The boss component `ai` off; `phase` runs each frame instead.
    static void Drive(Engine::Behaviour& ai, BossAI::BossPhase& phase);

    HeroTest::HeroWorld w;
    BossRig::CastLog shot, burst;
};

}  // namespace BossTest
