/*
 * Sets up what a hero-relative test runs on: the constructor prepares one animator layer of
 * looping states without clips, and MakePlant gives that shared controller to each plant it makes.
 * A test then adds the behaviour to be checked, and StateOf reads back by name which state it
 * played. MakeRunningHero moves the hero through its body's velocity, with the movement component
 * switched off.
 */
#include "tests/Features/HeroRelativeFixture.h"

#include "Scripts/Character/CharacterMovementController.h"

namespace CombatTest {

using namespace Engine;

HeroRelativeFixture::HeroRelativeFixture() {
    AnimatorLayer layer;
    layer.name = "Base";
    for (const char* name : {"Idle", "Run", "ChargeUp", "Charge"}) {
        AnimatorState s;
        s.name = name;
        s.loop = StateLoop::Loop;
        layer.states.push_back(s);
    }
    controller.layers.push_back(layer);
    std::string error;
    // EXPECT and not ASSERT: a gtest ASSERT returns from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(controller.Prepare(error)) << error;
}

Character::ZombieCharacter* HeroRelativeFixture::MakeRunningHero(Vec2 at, float speed) {
    Character::ZombieCharacter* hero = MakeHero(at);
    auto* movement = hero->gameObject()->AddComponent<Character::CharacterMovementController>();
    movement->SetEnabled(false);  // the body below does the running
    movement->SetRunSpeed(speed);
    hero->GetComponent<Rigidbody2D>()->SetVelocity({speed, 0});
    return hero;
}

GameObject* HeroRelativeFixture::MakePlant(const char* name, Vec2 at, float scaleX) {
    GameObject* go = world.CreateObject(name);
    go->transform().SetLocalPosition({at.x, at.y, 0});
    go->transform().SetLocalScale({scaleX, 1, 1});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    go->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    go->AddComponent<Animator>()->SetController(&controller);
    return go;
}

std::string HeroRelativeFixture::StateOf(const GameObject* plant) {
    const Animator* a = plant->GetComponent<Animator>();
    // A plant without an animator reads as an empty name.
    return a ? a->CurrentStateName(0) : std::string{};
}

}  // namespace CombatTest
