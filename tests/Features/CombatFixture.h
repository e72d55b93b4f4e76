#pragma once
// A physics world with a recorder and a hero, and small makers for creatures, damage sources, pickups
// and templates. Every frame is one fixed physics step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody2D.h"
#include "Scripts/Character/ZombieCharacter.h"
#include "Scripts/Core/GamingRecorder.h"
#include "Scripts/Entities/Creature.h"
#include "Scripts/Features/CollisionDamage.h"

namespace CombatTest {

using Enumerations::Camp;
using Strength = Features::CollisionDamage::Strength;

class CombatFixture : public ::testing::Test {
protected:
    CombatFixture();
    ~CombatFixture() override;

    Engine::World world;
    Engine::PhysicsSystem physics{world};
    Core::GamingRecorder* recorder = nullptr;

    // The hero: a dynamic body without gravity, a 1 x 2 box, the creature and its modules.
    Character::ZombieCharacter* MakeHero(Engine::Vec2 at);
    // A plain creature with a dynamic body (no gravity) and a 1 x 1 box.
    Entities::Creature* MakeCreature(const char* name, Engine::Vec2 at, Camp camp);
    // A damage source on a static 1 x 1 trigger box; with `body`, on a kinematic body instead.
    Features::CollisionDamage* MakeSource(const char* name, Engine::Vec2 at, Camp camp,
                                          Strength strength = Strength::Normal, bool body = false);
    // A detached object that serves as a template; freed with the fixture.
    Engine::GameObject* MakeTemplate(const char* name);

    void Frames(int n);
    void Seconds(float s);
    // Live objects of the world with this name.
    int CountNamed(const char* name) const;
    // Teleports an object (and its body) to a new place.
    static void MoveTo(Engine::Component* c, Engine::Vec2 at);

private:
    std::vector<Engine::GameObject*> _templates;
};

}  // namespace CombatTest
