/*
 * Builds small combat scenes and drives them one fixed step at a time. The constructor turns
 * gravity off and adds the recorder; the makers then put together objects from a body, a collider
 * and a behaviour, and return the behaviour so a test can set its fields before the first frame.
 * Templates are kept apart from the world and freed by the fixture itself.
 */
#include "tests/Features/CombatFixture.h"

#include <cmath>
#include <cstring>

#include "Scripts/Character/CharacterAnimationController.h"
#include "Scripts/Character/CharacterInputController.h"
#include "Scripts/Character/CharacterUltimateSkillController.h"

namespace CombatTest {

using namespace Engine;

CombatFixture::CombatFixture() {
    // With no gravity the bodies stay where a test puts them.
    Physics2D::SetGravity({0, 0});
    recorder = world.CreateObject("Recorder")->AddComponent<Core::GamingRecorder>();
}

CombatFixture::~CombatFixture() {
    // The world doesn't own detached templates. This body runs before the members are destroyed,
    // so the world still exists while they are freed.
    for (GameObject* t : _templates) World::DestroyDetached(t);
}

Character::ZombieCharacter* CombatFixture::MakeHero(Vec2 at) {
    GameObject* go = world.CreateObject("Hero");
    go->transform().SetLocalPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    // Without this an off-centre push could turn the box and change what it overlaps.
    body->SetFixedRotation(true);
    go->AddComponent<BoxCollider2D>()->SetSize({1, 2});
    auto* hero = go->AddComponent<Character::ZombieCharacter>();
    // The modules rage and the rope rule look at; no movement, so the hero stays where it is put.
    go->AddComponent<Character::CharacterInputController>();
    go->AddComponent<Character::CharacterUltimateSkillController>();
    go->AddComponent<Character::CharacterAnimationController>();
    return hero;
}

Entities::Creature* CombatFixture::MakeCreature(const char* name, Vec2 at, Camp camp) {
    GameObject* go = world.CreateObject(name);
    go->transform().SetLocalPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetFixedRotation(true);
    go->AddComponent<BoxCollider2D>();
    auto* c = go->AddComponent<Entities::Creature>();
    c->camp = camp;
    return c;
}

Features::CollisionDamage* CombatFixture::MakeSource(const char* name, Vec2 at, Camp camp, Strength strength,
                                                     bool body) {
    GameObject* go = world.CreateObject(name);
    go->transform().SetLocalPosition({at.x, at.y, 0});
    if (body) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetGravityScale(0);
    }
    // A trigger reports overlap without pushing, so a source can sit right on its victim.
    go->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* d = go->AddComponent<Features::CollisionDamage>();
    d->camp = camp;
    d->strength = strength;
    return d;
}

GameObject* CombatFixture::MakeTemplate(const char* name) {
    auto* go = new GameObject(name);
    _templates.push_back(go);
    return go;
}

void CombatFixture::Frames(int n) {
    // Passing exactly the fixed step as frame time makes one frame equal one physics step, so
    // frame counts are exact.
    for (int i = 0; i < n; ++i) world.Frame(world.clock().fixedDeltaTime);
}

void CombatFixture::Seconds(float s) {
    // Rounds instead of cutting off: a quotient of 14.9999 must give 15 frames, not 14.
    Frames(static_cast<int>(std::lround(s / world.clock().fixedDeltaTime)));
}

int CombatFixture::CountNamed(const char* name) const {
    int n = 0;
    // A static member of a local struct can call itself, which the walk down the children needs.
    struct Walk {
        static void Count(const GameObject* g, const char* name, int& n) {
            // Leaves out the children of a dying object too, since the walk stops here.
            if (g->IsDestroying()) return;
            n += g->Name() == name;
            for (size_t i = 0; i < g->transform().ChildCount(); ++i)
                Count(g->transform().GetChild(i)->gameObject(), name, n);
        }
    };
    for (const GameObject* r : world.Roots()) Walk::Count(r, name, n);
    return n;
}

void CombatFixture::MoveTo(Component* c, Vec2 at) {
    // Sets the world position and puts z back to 0.
    c->transform().SetPosition({at.x, at.y, 0});
}

}  // namespace CombatTest
