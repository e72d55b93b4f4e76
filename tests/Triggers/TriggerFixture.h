#pragma once
// The hero running right at 10 units a second along a long flat land from x = 0, and triggers placed in
// its way: each a kinematic body with a box trigger area 1 wide and 6 high standing on the ground.
#include <gtest/gtest.h>

#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Triggers/TriggerBase.h"
#include "tests/Character/HeroFixture.h"

namespace TriggerTest {

class TriggerFixture : public ::testing::Test {
public:
    void SetUp() override {
        w.MakeLand({-200, 0}, 600);
        hero = w.MakeHero({0, 0});
        w.Settle(2);
    }

    template <class T>
    T* MakeTrigger(float x, float y = 0) {
        Engine::GameObject* g = w.world.CreateObject("Trigger");
        g->transform().SetPosition({x, y, 0});
        g->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        auto* box = g->AddComponent<Engine::BoxCollider2D>();
        box->SetSize({1, 6});
        box->SetOffset({0, 3});
        box->SetIsTrigger(true);
        return g->AddComponent<T>();
    }
    // Steps until the hero's x passes `x` (at most 10 s).
    int RunPast(float x) {
        return w.StepUntil([&] { return hero->transform().Position().x > x; }, 500);
    }
    // Puts the hero back at `x` on the ground, running on.
    void PlaceHero(float x) { hero->transform().SetPosition({x, 0, 0}); }
    float HeroX() const { return hero->transform().Position().x; }

    HeroTest::HeroWorld w;
    Character::ZombieCharacter* hero = nullptr;
};

}  // namespace TriggerTest
