#pragma once
// The boss tests' rig: the hero's world with bosses made from their shipped templates, a skill record
// that only writes down when it was cast, and the data check of spoiled copies.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Data/AssetDatabase.h"
#include "Scripts/Features/BehaviourDataCheck.h"
#include "Scripts/Skills/SkillBase.h"
#include "tests/Character/HeroFixture.h"

namespace BossRig {

class CastLog : public Skills::SkillBase {
    RR_TYPE(CastLog)
public:
    std::vector<float> times;                         // the game clock at each cast
    std::function<void(Entities::Creature&)> onCast;  // what a cast does besides, if anything
    int Count() const { return static_cast<int>(times.size()); }

protected:
    void OnCast(Entities::Creature& caster) override;
};

// A shipped template, loaded from the source tree's assets whatever root a test has set.
Engine::GameObject* ShippedTemplate(const std::string& name);

struct RigWorld : HeroTest::HeroWorld {
    // A copy of the boss template `name` with its feet (its anchor height) at `at`; T is its behaviour.
    template <class T>
    T* MakeBoss(const std::string& name, Engine::Vec2 at) {
        Engine::GameObject* go = world.Instantiate(*ShippedTemplate(name), Engine::Vec3(at.x, at.y, 0), 0);
        return go->GetComponent<T>();
    }
    // Steps of 0.02 s for `seconds` of game time.
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / StepLength() + 0.5f)); }
};

// One spoiled field of a boss's phase data, and the phase and field its refusal must name.
template <class T>
struct Spoil {
    const char* phase;
    const char* field;
    void (*spoil)(T&);
    const char* what = "";  // what is spoiled, for the failure's trace
};

// The shipped template passes the data check; each spoiled copy of it is refused, naming the boss, the
// phase and the field. With `component`, the refusal must begin "component C: boss (name), phase "p"".
template <class T>
void ExpectEachRefused(const std::string& templateName, const std::string& bossName,
                       std::initializer_list<Spoil<T>> cases, const char* component = nullptr) {
    std::string problem;
    {
        RigWorld w;
        T* boss = w.MakeBoss<T>(templateName, {0, 0});
        EXPECT_TRUE(Features::BehaviourDataCheck::Check(*boss->gameObject(), problem)) << problem;
    }
    for (const Spoil<T>& c : cases) {
        SCOPED_TRACE(std::string(c.phase) + " " + c.field + " " + c.what);
        RigWorld w;
        T* boss = w.MakeBoss<T>(templateName, {0, 0});
        c.spoil(*boss);
        problem.clear();
        EXPECT_FALSE(Features::BehaviourDataCheck::Check(*boss->gameObject(), problem));
        EXPECT_NE(problem.find(bossName), std::string::npos) << problem;
        EXPECT_NE(problem.find(std::string("phase \"") + c.phase + "\""), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.field), std::string::npos) << problem;
        if (component) {
            EXPECT_NE(problem.find(std::string("component ") + component + ": boss (" + bossName +
                                   "), phase \"" + c.phase + "\""),
                      std::string::npos)
                << problem;
        }
    }
}

}  // namespace BossRig
