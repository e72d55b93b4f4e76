// Registration: the Box2D bodies and fixtures of enabled bodies and colliders, made and dropped as
// they are enabled and disabled.
#include <algorithm>
#include <utility>

#include "Engine/Physics/PhysicsInternal.h"

namespace Engine {

namespace {
b2BodyType ToBox2D(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        case RigidbodyType2D::Dynamic:
            break;
    }
    return b2_dynamicBody;
}
}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsSystem& s) : system(s) {
    world.SetContactListener(this);
    // Bodies never sleep: the game moves things by writing velocities and transforms every step, and a
    // sleeping body would miss the contacts of a land moved under it.
    world.SetAllowSleeping(false);
    events.reserve(256);
    lateEvents.reserve(64);
    rayHits.reserve(64);
    kinematicFixtures.reserve(128);
    sweepKeys.reserve(128);
    sweepScratch.reserve(128);
    sweepOrder.reserve(128);
    wantedShapes.reserve(16);
    spareColliders.reserve(64);
    spareBodies.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    world.SetContactListener(nullptr);
    for (PhysicsCollider* pc : spareColliders) delete pc;
    for (PhysicsBody* pb : spareBodies) delete pb;
    for (PhysicsCollider* pc : colliders) {
        pc->collider->_proxy = nullptr;
        delete pc;
    }
    for (auto* list : {&moving, &statics})
        for (PhysicsBody* pb : *list) {
            if (pb->rigidbody) pb->rigidbody->_proxy = nullptr;
            delete pb;
        }
    // The b2World member frees the Box2D side.
}

PhysicsWorld* PhysicsWorld::Of(const Component& c) {
    GameObject* g = c.gameObject();
    PhysicsSystem* s = PhysicsSystem::Of(g ? g->world() : nullptr);
    return s ? &s->impl() : nullptr;
}

Rigidbody2D* PhysicsWorld::NearestBody(const Collider2D& c) {
    for (const Transform* t = &c.transform(); t; t = t->Parent()) {
        auto* rb = t->gameObject()->GetComponent<Rigidbody2D>();
        if (rb && rb->IsActiveAndEnabled()) return rb;
    }
    return nullptr;
}

bool PhysicsWorld::StaysActive(const Collider2D& c) {
    // While an object is being deactivated its children still read as active; the ancestors tell.
    if (!c.enabled() || c.IsDestroying()) return false;
    for (const Transform* t = &c.transform(); t; t = t->Parent())
        if (!t->gameObject()->activeInHierarchy() || t->gameObject()->IsDestroying()) return false;
    return true;
}

void PhysicsWorld::SetListIndex(PhysicsBody& pb) {
    pb.moving = pb.body->GetType() != b2_staticBody;
    auto& list = pb.moving ? moving : statics;
    pb.listIndex = static_cast<int>(list.size());
    list.push_back(&pb);
}

void PhysicsWorld::Unlist(PhysicsBody& pb) {
    auto& list = pb.moving ? moving : statics;
    // Keep the order: it decides the order of the kinematic trigger pass, and so of contact delivery.
    list.erase(list.begin() + pb.listIndex);
    for (size_t i = static_cast<size_t>(pb.listIndex); i < list.size(); ++i)
        list[i]->listIndex = static_cast<int>(i);
    pb.listIndex = -1;
}

namespace {
// A record from the spares, or a new one.
template <class T>
T* TakeSpare(std::vector<T*>& spares) {
    if (spares.empty()) return new T;
    T* record = spares.back();
    spares.pop_back();
    return record;
}
// Back to the spares as new, but keeping the capacity of its list.
template <class T, class List>
void KeepSpare(std::vector<T*>& spares, T* record, List T::*list) {
    List kept = std::move(record->*list);
    kept.clear();
    *record = T{};
    record->*list = std::move(kept);
    spares.push_back(record);
}
}  // namespace

PhysicsBody* PhysicsWorld::EnsureBody(Rigidbody2D& rb) {
    if (rb._proxy) return rb._proxy;
    auto* pb = TakeSpare(spareBodies);
    pb->owner = this;
    pb->rigidbody = &rb;
    pb->transform = &rb.transform();
    b2BodyDef def;
    def.type = ToBox2D(rb._bodyType);
    def.position = Place(pb->transform->Position().XY());
    def.angle = Radians(pb->transform->Rotation());
    def.linearVelocity = B(PhysicsLimits::Clamped(rb._velocity, PhysicsLimits::MaxSpeed));
    def.angularVelocity =
        Radians(PhysicsLimits::Clamped(rb._angularVelocity, PhysicsLimits::MaxAngularSpeed));
    def.gravityScale = Factor(rb._gravityScale);
    def.fixedRotation = rb._fixedRotation;
    def.linearDamping = Damping(rb._linearDrag);
    def.angularDamping = Damping(rb._angularDrag);
    def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
    pb->body = world.CreateBody(&def);
    pb->seenStamp = pb->transform->WriteStamp();
    SetListIndex(*pb);
    rb._proxy = pb;
    UpdateLight(*pb);
    return pb;
}

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    PhysicsBody* pb = EnsureBody(rb);
    // Colliders below that belonged to a farther body (or were static) are this body's now.
    scratchColliders.clear();
    rb.gameObject()->GetComponentsInChildren<Collider2D>(scratchColliders);
    for (size_t i = 0; i < scratchColliders.size(); ++i) {
        Collider2D* c = scratchColliders[i];
        if (!c->_proxy || c->_proxy->body == pb || NearestBody(*c) != &rb) continue;
        RemoveCollider(*c, true);
        AddCollider(*c);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb, bool report, bool reattach) {
    PhysicsBody* pb = rb._proxy;
    if (!pb) return;
    rb._velocity = V(pb->body->GetLinearVelocity());
    rb._angularVelocity = pb->body->GetAngularVelocity() * Mathf::Rad2Deg;
    // No game code runs before the caller drains, so one scratch list serves.
    std::vector<Collider2D*>& attached = scratchAttached;
    attached.clear();
    for (PhysicsCollider* pc : pb->colliders) attached.push_back(pc->collider);
    for (Collider2D* c : attached) RemoveCollider(*c, report);
    Unlist(*pb);
    world.DestroyBody(pb->body);
    ++shapeEpoch;
    if (pb->light) --lightCount;
    KeepSpare(spareBodies, pb, &PhysicsBody::colliders);
    rb._proxy = nullptr;
    if (!reattach) return;
    for (Collider2D* c : attached)
        if (StaysActive(*c)) AddCollider(*c);
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c._proxy) return;
    PhysicsBody* pb;
    if (Rigidbody2D* rb = NearestBody(c)) {
        pb = EnsureBody(*rb);
    } else {
        pb = TakeSpare(spareBodies);
        pb->owner = this;
        pb->transform = &c.transform();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = Place(pb->transform->Position().XY());
        def.angle = Radians(pb->transform->Rotation());
        def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
        pb->body = world.CreateBody(&def);
        pb->seenStamp = pb->transform->WriteStamp();
        SetListIndex(*pb);
    }
    auto* pc = TakeSpare(spareColliders);
    pc->owner = this;
    pc->collider = &c;
    pc->body = pb;
    pc->onBodyObject = pb->transform == &c.transform();
    pb->colliders.push_back(pc);
    colliders.push_back(pc);
    if (!pc->onBodyObject) {
        pc->seenStamp = c.transform().WriteStamp();
        childColliders.push_back(pc);
    }
    c._proxy = pc;
    RebuildShapes(*pc, true);
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool report) {
    PhysicsCollider* pc = c._proxy;
    if (!pc) return;
    // Pairs first, so the end callbacks Box2D makes while the fixtures go find nothing.
    for (ContactPair* p = pairs.First(); p;) {
        ContactPair* next = p->next;
        if (p->a == pc || p->b == pc) {
            if (report && p->reported) {
                ContactEvent e;
                e.kind = ContactEventKind::Exit;
                FillEvent(e, *p, nullptr);
                events.push_back(e);
            }
            pairs.Erase(*p);
        }
        p = next;
    }
    PhysicsBody* pb = pc->body;
    pb->Settle();
    for (b2Fixture* f : pc->fixtures) pb->body->DestroyFixture(f);
    pc->fixtures.clear();
    ++shapeEpoch;
    if (!pb->rigidbody) {
        Unlist(*pb);
        world.DestroyBody(pb->body);
        KeepSpare(spareBodies, pb, &PhysicsBody::colliders);
    } else {
        std::erase(pb->colliders, pc);
        ResetMass(*pb);
    }
    std::erase(colliders, pc);
    if (!pc->onBodyObject) std::erase(childColliders, pc);
    KeepSpare(spareColliders, pc, &PhysicsCollider::fixtures);
    c._proxy = nullptr;
}

void PhysicsWorld::ResetMass(PhysicsBody& pb) {
    if (!pb.rigidbody) return;
    pb.Settle();
    if (pb.body->GetType() == b2_dynamicBody) {
        pb.body->ResetMassData();
        float m = Factor(pb.rigidbody->_mass);
        b2MassData md;
        pb.body->GetMassData(&md);
        if (m > 0 && md.mass > 0) {
            md.I *= m / md.mass;
            md.mass = m;
            pb.body->SetMassData(&md);
        }
    }
    // Every change that can make a body light or not (its type, its shapes, their trigger flags) ends here.
    UpdateLight(pb);
}

bool PhysicsWorld::WantsLight(const PhysicsBody& pb) {
    if (!pb.rigidbody || pb.body->GetType() == b2_staticBody) return false;
    for (const PhysicsCollider* pc : pb.colliders)
        if (!pc->collider->_isTrigger) return false;
    // Box2D moves the mass centre; with it on the origin, this layer's moves give the very same numbers.
    const b2Vec2& centre = pb.body->GetLocalCenter();
    return centre.x == 0 && centre.y == 0;
}

void PhysicsWorld::UpdateLight(PhysicsBody& pb) {
    const bool light = WantsLight(pb);
    if (light == pb.light) return;
    pb.Settle();
    pb.light = light;
    lightCount += light ? 1 : -1;
    // The body's pairs change hands without ending: their overlap is looked at again by the new owner in
    // the next step, and only a pair it does not find then ends. This holds also when a contact callback
    // makes the change, while the queue is being delivered.
    for (ContactPair* p = pb.colliders.empty() ? nullptr : pairs.First(); p; p = p->next) {
        if (p->a->body != &pb && p->b->body != &pb) continue;
        const PhysicsBody& other = *(p->a->body == &pb ? p->b : p->a)->body;
        if (light) {
            // All of a light body's pairs are the kinematic pass's; Box2D's ends as the body leaves it
            // find them so and are left alone.
            p->manual = true;
            p->count = 0;
            p->handedOver = false;
        } else if (p->manual && !other.light &&
                   (pb.body->GetType() == b2_dynamicBody || other.body->GetType() == b2_dynamicBody)) {
            // Box2D pairs these from now on; its begin in the next step takes the pair over.
            p->manual = false;
            p->count = 0;
            p->handedOver = true;
            ++handedOver;
        }
    }
    pb.body->SetEnabled(!light);
    if (!light && (pb.force.x != 0 || pb.force.y != 0)) pb.body->ApplyForceToCenter(pb.force, true);
    pb.force.SetZero();
}

// After a step: the pairs handed to Box2D that it did not take over have ended.
void PhysicsWorld::EndUnclaimedPairs() {
    if (handedOver == 0) return;
    handedOver = 0;
    for (ContactPair* p = pairs.First(); p; p = p->next) {
        if (!p->handedOver) continue;
        p->handedOver = false;
        if (p->count > 0 || p->ending) continue;
        p->ending = true;
        ContactEvent e;
        e.kind = ContactEventKind::End;
        FillEvent(e, *p, nullptr);
        events.push_back(e);
    }
}

void PhysicsWorld::ApplyBodySettings(PhysicsBody& pb) {
    Rigidbody2D& rb = *pb.rigidbody;
    b2Body* b = pb.body;
    pb.Settle();
    b2BodyType type = ToBox2D(rb._bodyType);
    if (b->GetType() != type) {
        // Box2D drops the body's contacts here; their ends are queued and revived if the overlap goes on.
        Unlist(pb);
        b->SetType(type);
        SetListIndex(pb);
        ++shapeEpoch;
    }
    b->SetGravityScale(Factor(rb._gravityScale));
    b->SetLinearDamping(Damping(rb._linearDrag));
    b->SetAngularDamping(Damping(rb._angularDrag));
    b->SetFixedRotation(rb._fixedRotation);
    ResetMass(pb);
}

void PhysicsWorld::ApplyMaterial(PhysicsCollider& pc) {
    for (b2Fixture* f : pc.fixtures) {
        f->SetSensor(pc.collider->_isTrigger);
        f->SetFriction(Damping(pc.collider->_friction));
        f->SetRestitution(Damping(pc.collider->_bounciness));
    }
    UpdateLight(*pc.body);
}

}  // namespace Engine
