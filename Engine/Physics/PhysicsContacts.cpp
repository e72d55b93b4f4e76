// Contacts: Box2D's per-fixture contacts and the kinematic pass's overlaps as collider pairs, queued
// during the step and delivered after it.
#include <algorithm>

#include "Engine/Core/Assert.h"
#include "Engine/Physics/PhysicsInternal.h"

namespace Engine {

ContactPair* PhysicsWorld::PairOf(const ContactEvent& e) {
    // The record may have ended and gone back to the pool, or serve a newer pair since.
    return e.pair && e.pair->serial == e.serial ? e.pair : nullptr;
}

void PhysicsWorld::FillEvent(ContactEvent& e, const ContactPair& p, b2Contact* contact) {
    e.trigger = p.trigger;
    e.pair = const_cast<ContactPair*>(&p);
    e.serial = p.serial;
    e.a = p.a->collider;
    e.b = p.b->collider;
    e.bodyA = p.a->body->rigidbody;
    e.bodyB = p.b->body->rigidbody;
    b2Body* ba = p.a->body->body;
    b2Body* bb = p.b->body->body;
    b2Vec2 va = ba->GetLinearVelocity(), vb = bb->GetLinearVelocity();
    e.pointCount = 0;
    e.normal = {};
    if (contact && !p.trigger && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        bool flipped = ProxyOf(contact->GetFixtureA()) != p.a;
        b2Vec2 n = flipped ? -wm.normal : wm.normal;
        e.normal = V(n);
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        b2Vec2 mid(0, 0);
        for (int i = 0; i < e.pointCount; ++i) {
            e.points[i] = V(wm.points[i]);
            mid += wm.points[i];
        }
        mid *= 1.f / static_cast<float>(e.pointCount);
        va = ba->GetLinearVelocityFromWorldPoint(mid);
        vb = bb->GetLinearVelocityFromWorldPoint(mid);
    }
    e.relativeVelocity = V(va - vb);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    PhysicsCollider* a = ProxyOf(contact->GetFixtureA());
    PhysicsCollider* b = ProxyOf(contact->GetFixtureB());
    if (!a || !b) return;
    if (ContactPair* p = pairs.Find(a, b)) {
        // Another fixture of the same pair, or a pair whose end is still queued: it goes on.
        ++p->count;
        p->ending = false;
        return;
    }
    ContactPair& np = pairs.Add(a, b);
    np.count = 1;
    np.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    ContactEvent e;
    e.kind = ContactEventKind::Begin;
    FillEvent(e, np, contact);
    events.push_back(e);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    ContactPair* p = pairs.Find(ProxyOf(contact->GetFixtureA()), ProxyOf(contact->GetFixtureB()));
    if (!p || p->manual) return;
    if (--p->count > 0) return;
    p->count = 0;
    p->ending = true;
    ContactEvent e;
    e.kind = ContactEventKind::End;
    FillEvent(e, *p, contact);
    events.push_back(e);
}

void PhysicsWorld::Drain() {
    // Inside b2World::Step nothing of ours runs; a drain there means a body or collider was changed while
    // Box2D holds the world locked.
    if (!RR_ASSERT(!inStep, "contacts drained inside the physics step")) return;
    if (draining) return;  // a callback of this drain: its events join the pass under way
    draining = true;
    // Callbacks may queue more (exits of colliders they disable); those go in this same pass.
    for (size_t i = 0; i < events.size(); ++i) {
        ContactEvent e = events[i];
        Deliver(e);
    }
    events.clear();
    draining = false;
}

namespace {
void SendTo(GameObject* go, bool enter, bool trigger, Collider2D* other, const Collision2D& col) {
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return;
    const auto& comps = go->Components();
    for (size_t i = 0; i < comps.size(); ++i) {  // callbacks may add components
        Component* c = comps[i].get();
        if (c->IsDestroying()) continue;
        if (trigger) {
            if (enter)
                c->OnTriggerEnter2D(other);
            else
                c->OnTriggerExit2D(other);
        } else {
            if (enter)
                c->OnCollisionEnter2D(col);
            else
                c->OnCollisionExit2D(col);
        }
    }
}

void SendSide(const ContactEvent& e, bool enter, bool sideA) {
    Collision2D col;
    col.otherCollider = sideA ? e.a : e.b;
    col.collider = sideA ? e.b : e.a;
    col.otherRigidbody = sideA ? e.bodyA : e.bodyB;
    col.rigidbody = sideA ? e.bodyB : e.bodyA;
    col.relativeVelocity = sideA ? e.relativeVelocity : -e.relativeVelocity;
    col.contactCount = e.pointCount;
    Vec2 n = sideA ? -e.normal : e.normal;  // from the other collider towards the receiver
    for (int i = 0; i < e.pointCount; ++i) col.contacts[i] = {e.points[i], n};
    GameObject* own = col.otherCollider->gameObject();
    SendTo(own, enter, e.trigger, col.collider, col);
    if (col.otherRigidbody && col.otherRigidbody->gameObject() != own)
        SendTo(col.otherRigidbody->gameObject(), enter, e.trigger, col.collider, col);
}
}  // namespace

void PhysicsWorld::Deliver(const ContactEvent& e) {
    bool enter = false;
    switch (e.kind) {
        case ContactEventKind::Begin: {
            ContactPair* p = PairOf(e);
            if (!p || p->ending) return;
            if (e.a->IsDestroying() || e.b->IsDestroying()) return;
            p->reported = true;
            enter = true;
            break;
        }
        case ContactEventKind::End: {
            ContactPair* p = PairOf(e);
            if (!p || !p->ending) return;
            bool reported = p->reported;
            pairs.Erase(*p);
            if (!reported) return;
            break;
        }
        case ContactEventKind::Exit:
            break;
    }
    SendSide(e, enter, true);
    SendSide(e, enter, false);
}

}  // namespace Engine
