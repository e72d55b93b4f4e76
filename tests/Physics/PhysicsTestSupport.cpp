/*
 * Records physics callbacks as text entries and builds small scenes for tests. Each contact
 * callback appends its entry before running its hook, if it has one, so a hook already finds the
 * current contact in the list. The counting and summary functions read that list in order of
 * arrival. The fixture functions place objects, add colliders or bodies to them, and advance the
 * world.
 */
#include "PhysicsTestSupport.h"

#include "Engine/Core/Register.h"

namespace PhysicsTest {

using namespace Engine;

RR_REGISTER(ContactLog, Component) {}

namespace {
std::string NameOf(const Collider2D* c) {
    // A null collider, or one without an object, is logged as "?" instead of being dereferenced.
    return c && c->gameObject() ? c->gameObject()->Name() : "?";
}
}  // namespace

void ContactLog::OnTriggerEnter2D(Collider2D* other) {
    // A trigger callback carries just the other collider, so the collision part stays default.
    contacts.push_back({"Enter", NameOf(other), {}});
    if (onTriggerEnter) onTriggerEnter(*this, other);
}
void ContactLog::OnTriggerExit2D(Collider2D* other) {
    contacts.push_back({"Exit", NameOf(other), {}});
}
void ContactLog::OnCollisionEnter2D(const Collision2D& c) {
    contacts.push_back({"Begin", NameOf(c.collider), c});
    if (onCollisionEnter) onCollisionEnter(*this, c);
}
void ContactLog::OnCollisionExit2D(const Collision2D& c) {
    contacts.push_back({"End", NameOf(c.collider), c});
}

int ContactLog::Count(const std::string& what, const std::string& other) const {
    int n = 0;
    // Each comparison adds 0 or 1; an empty name matches every object.
    for (auto& c : contacts) n += c.what == what && (other.empty() || c.other == other);
    return n;
}

std::string ContactLog::Summary() const {
    std::string s;
    for (auto& c : contacts) s += (s.empty() ? "" : " ") + c.what + ":" + c.other;
    return s;
}

GameObject* PhysicsWorldFixture::Object(const char* name, Vec2 at, Transform* parent) {
    GameObject* go = world.CreateObject(name, parent);
    // The position is local, so with a parent it is an offset from that parent.
    go->transform().SetLocalPosition({at.x, at.y, 0});
    return go;
}

BoxCollider2D* PhysicsWorldFixture::Box(const char* name, Vec2 at, Vec2 size, bool trigger) {
    GameObject* go = Object(name, at);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

Rigidbody2D* PhysicsWorldFixture::Body(GameObject* go, RigidbodyType2D type, Vec2 velocity,
                                       float gravityScale) {
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    rb->SetGravityScale(gravityScale);
    rb->SetVelocity(velocity);
    return rb;
}

void PhysicsWorldFixture::Steps(int n) {
    // Each frame lasts exactly one fixed time step.
    for (int i = 0; i < n; ++i) world.Frame(world.clock().fixedDeltaTime);
}

}  // namespace PhysicsTest
