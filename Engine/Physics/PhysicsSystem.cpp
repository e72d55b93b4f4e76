#include "Engine/Physics/PhysicsSystem.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Engine/Physics/PhysicsInternal.h"

namespace Engine {

namespace {
std::vector<std::pair<const World*, PhysicsSystem*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsSystem*>> r;
    return r;
}
}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : _world(world), _impl(std::make_unique<PhysicsWorld>(*this)) {
    Registry().emplace_back(&world, this);
    world.AddSystem(this);
    // Take in what is already active, parents before children.
    struct Walk {
        static void Visit(PhysicsWorld& w, GameObject* g) {
            if (!g->activeInHierarchy() || g->IsDestroying()) return;
            for (size_t i = 0; i < g->Components().size(); ++i) {
                Component* c = g->Components()[i].get();
                if (!c->IsActiveAndEnabled()) continue;
                if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) w.EnsureBody(*rb);
                if (auto* col = dynamic_cast<Collider2D*>(c)) w.AddCollider(*col);
            }
            for (size_t i = 0; i < g->transform().ChildCount(); ++i)
                Visit(w, g->transform().GetChild(i)->gameObject());
        }
    };
    for (GameObject* r : world.Roots()) Walk::Visit(*_impl, r);
}

PhysicsSystem::~PhysicsSystem() {
    _impl.reset();
    _world.RemoveSystem(this);
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [this](auto& e) { return e.second == this; }), r.end());
}

PhysicsSystem* PhysicsSystem::Of(const World* world) {
    if (!world) return nullptr;
    auto& r = Registry();
    for (auto it = r.rbegin(); it != r.rend(); ++it)
        if (it->first == world) return it->second;
    return nullptr;
}

Vec2 PhysicsSystem::Gravity() const {
    return V(_impl->world.GetGravity());
}
void PhysicsSystem::SetGravity(Vec2 g) {
    _impl->world.SetGravity(B(g));
}
void PhysicsSystem::PhysicsStep(float dt) {
    _impl->Step(dt);
}

int PhysicsSystem::BodyCount() const {
    return _impl->world.GetBodyCount();
}
int PhysicsSystem::ColliderCount() const {
    return static_cast<int>(_impl->colliders.size());
}
int PhysicsSystem::ContactCount() const {
    int n = 0;
    for (const ContactPair* p = _impl->pairs.First(); p; p = p->next) n += p->reported && !p->ending;
    return n;
}

}  // namespace Engine
