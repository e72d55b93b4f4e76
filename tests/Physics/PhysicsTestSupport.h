#pragma once
// A world with physics and a component that writes down every contact it receives.
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/World.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Physics/Rigidbody2D.h"

namespace PhysicsTest {

struct Contact {
    std::string what;   // "Enter", "Exit", "Begin", "End"
    std::string other;  // the other collider's object
    Engine::Collision2D collision;
};

class ContactLog : public Engine::Component {
    RR_TYPE(ContactLog)
public:
    std::vector<Contact> contacts;
    std::function<void(ContactLog&, Engine::Collider2D*)> onTriggerEnter;
    std::function<void(ContactLog&, const Engine::Collision2D&)> onCollisionEnter;

    void OnTriggerEnter2D(Engine::Collider2D* other) override;
    void OnTriggerExit2D(Engine::Collider2D* other) override;
    void OnCollisionEnter2D(const Engine::Collision2D& c) override;
    void OnCollisionExit2D(const Engine::Collision2D& c) override;

    int Count(const std::string& what, const std::string& other = "") const;
    std::string Summary() const;  // "Begin:Ground Exit:Coin"
};

// Objects are made at the scene root unless a parent is given; the physics system is made last so
// objects made before it are taken in too.
struct PhysicsWorldFixture {
    Engine::World world;
    Engine::PhysicsSystem physics{world};

    Engine::GameObject* Object(const char* name, Engine::Vec2 at, Engine::Transform* parent = nullptr);
    Engine::BoxCollider2D* Box(const char* name, Engine::Vec2 at, Engine::Vec2 size, bool trigger = false);
    Engine::Rigidbody2D* Body(Engine::GameObject* go, Engine::RigidbodyType2D type,
                              Engine::Vec2 velocity = {}, float gravityScale = 0);
    // Physics steps through the whole frame.
    void Steps(int n);
};

}  // namespace PhysicsTest
