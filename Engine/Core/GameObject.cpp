/*
 * Keeps the scene tree: local transforms are combined up the parent chain, and activation is
 * pushed down it. SetActive and SetParent both end in RecomputeHierarchy, which first marks a
 * whole subtree, calling OnDisable on the way for what went inactive, and then wakes the newly
 * active objects from one shared list. AddComponent and SetEnabled make the same lifecycle calls
 * for a single component. State flags change before the matching callback runs, because callbacks
 * may re-enter this code.
 */
#include "Engine/Core/GameObject.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"

namespace Engine {

RR_REGISTER_IMPL(Component, nullptr, TypeCategory::Component) {}
RR_REGISTER(Behaviour, Component) {}
RR_REGISTER_IMPL(GameObject, nullptr, TypeCategory::GameObject) {
    RR_METHOD(SetActive);
}

namespace {
// One counter for all transforms, so stamps of different objects can be compared and a later write
// has the larger one.
uint64_t g_stampCounter = 0;
}

// ---------------- Transform ----------------

void Transform::Touch() {
    _stamp = ++g_stampCounter;
}

// Takes the newest stamp on the parent chain, so moving an ancestor needs no walk over its
// descendants: own stamp 4 under a parent touched at 9 gives 9.
uint64_t Transform::WriteStamp() const {
    uint64_t s = _stamp;
    for (GameObject* p = _parent; p; p = p->_transform._parent) s = std::max(s, p->_transform._stamp);
    return s;
}

Affine2 Transform::LocalToWorld() const {
    Affine2 m = Affine2::TRS(_localPosition.XY(), _localEuler.z, _localScale.XY());
    for (GameObject* p = _parent; p; p = p->_transform._parent) {
        const Transform& t = p->_transform;
        // Parents multiply from the left, so a point goes through the local matrix first and the
        // root's last.
        m = Affine2::TRS(t._localPosition.XY(), t._localEuler.z, t._localScale.XY()) * m;
    }
    return m;
}

// Depth is a plain sum of local z values, untouched by rotation or scale; x and y go through the
// parent's full matrix.
Vec3 Transform::Position() const {
    float z = _localPosition.z;
    for (GameObject* p = _parent; p; p = p->_transform._parent) z += p->_transform._localPosition.z;
    if (!_parent) return {_localPosition.x, _localPosition.y, z};
    Vec2 xy = _parent->_transform.LocalToWorld().Apply(_localPosition.XY());
    return {xy.x, xy.y, z};
}

void Transform::SetPosition(Vec3 p) {
    if (!_parent) {
        SetLocalPosition(p);
        return;
    }
    // Reverses Position: under an unrotated parent at (10, 0, 2) with scale 2, world (14, 0, 5) is
    // stored as local (2, 0, 3).
    const Transform& pt = _parent->_transform;
    Vec2 xy = pt.WorldToLocal().Apply(p.XY());
    SetLocalPosition({xy.x, xy.y, p.z - pt.Position().z});
}

float Transform::Rotation() const {
    float r = _localEuler.z;
    for (GameObject* p = _parent; p; p = p->_transform._parent) r += p->_transform._localEuler.z;
    return r;
}

void Transform::SetRotation(float degreesZ) {
    float parentRot = _parent ? _parent->_transform.Rotation() : 0.f;
    SetLocalEulerAngles({_localEuler.x, _localEuler.y, degreesZ - parentRot});
}

// Multiplies scales axis by axis and ignores rotation, so under a rotated parent with uneven scale
// it only approximates the real matrix.
Vec3 Transform::LossyScale() const {
    Vec3 s = _localScale;
    for (GameObject* p = _parent; p; p = p->_transform._parent) {
        const Vec3& ps = p->_transform._localScale;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Vec2 Transform::TransformDirection(Vec2 localDir) const {
    float r = Rotation() * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {c * localDir.x - s * localDir.y, s * localDir.x + c * localDir.y};
}

Transform* Transform::Parent() const {
    return _parent ? &_parent->_transform : nullptr;
}

Transform* Transform::GetChild(size_t i) const {
    return i < _children.size() ? &_children[i]->_transform : nullptr;
}

size_t Transform::SiblingIndex() const {
    if (!_parent) {
        if (World* w = _owner->world()) {
            auto& r = w->Roots();
            return static_cast<size_t>(std::find(r.begin(), r.end(), _owner) - r.begin());
        }
        return 0;
    }
    auto& c = _parent->_transform._children;
    return static_cast<size_t>(std::find(c.begin(), c.end(), _owner) - c.begin());
}

void Transform::SetSiblingIndex(size_t i) {
    if (!_parent) return;
    auto& c = _parent->_transform._children;
    auto it = std::find(c.begin(), c.end(), _owner);
    if (it == c.end()) return;
    c.erase(it);
    // The index counts places after the removal and is clamped to the end: moving A to 2 in A, B,
    // C gives B, C, A.
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(std::min(i, c.size())), _owner);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(_parent->_transform._children.size());
}

// Takes the first child with a matching name at each level and does not go back to try a later
// namesake. Inactive children are found too; an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* c : cur->_children)
            if (c->Name() == part) {
                next = &c->_transform;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* c = this; c; c = c->Parent())
        if (c == t) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent ? parent->_owner : nullptr;
    if (newParent == _parent) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle

    // World values must be read while the old parent is still linked.
    Vec3 worldPos{};
    float worldRot = 0;
    Vec3 worldScale{};
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }

    World* world = _owner->_world;
    if (_parent) {
        auto& c = _parent->_transform._children;
        c.erase(std::remove(c.begin(), c.end(), _owner), c.end());
    } else if (world) {
        auto& r = world->_roots;
        r.erase(std::remove(r.begin(), r.end(), _owner), r.end());
    }
    _parent = newParent;
    if (newParent) {
        newParent->_transform._children.push_back(_owner);
        world = newParent->_world;
    } else if (world) {
        world->_roots.push_back(_owner);
    }

    // Runs after the relinking, since the setters convert through the new parent. Scale is divided
    // by the parent's: world 6 under 2 gives local 3, and an axis where the parent's scale is 0
    // keeps the world value.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = newParent ? newParent->_transform.LossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        _localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    Touch();
    bool parentActive = newParent ? newParent->_activeInHierarchy : (world != nullptr);
    _owner->RecomputeHierarchy(parentActive, world);
}

// ---------------- GameObject ----------------

GameObject::GameObject(std::string name) {
    _name = std::move(name);
    _transform._owner = this;
}

// Children are owned here through raw pointers. The object does not take itself out of its
// parent's list or the world's roots, so code that deletes it alone must unlink it.
GameObject::~GameObject() {
    // Children first, then components in reverse order of adding.
    for (GameObject* c : _transform._children) delete c;
    _transform._children.clear();
    while (!_components.empty()) _components.pop_back();
}

void GameObject::SetActive(bool on) {
    if (_activeSelf == on) return;
    _activeSelf = on;
    bool parentActive = _transform._parent ? _transform._parent->_activeInHierarchy : (_world != nullptr);
    RecomputeHierarchy(parentActive, _world);
}

// One list reused by every wake-up, nested ones included; each run owns only the entries from its
// own start index on.
std::vector<GameObject*>& GameObject::WakeScratch() {
    static std::vector<GameObject*> woken;
    return woken;
}

void GameObject::RecomputeHierarchy(bool parentActive, World* world) {
    std::vector<GameObject*>& woken = WakeScratch();
    size_t from = woken.size();  // callbacks may activate other trees while this one wakes
    MarkHierarchy(parentActive, world, woken);
    WakeMarked(woken, from);
}

// Going inactive calls OnDisable at once, while going active only queues the object for
// WakeMarked.
void GameObject::MarkHierarchy(bool parentActive, World* world, std::vector<GameObject*>& woken) {
    bool wasActive = _activeInHierarchy;
    _world = world;
    bool nowActive = parentActive && _activeSelf && world && !_isTemplate;
    _activeInHierarchy = nowActive;

    if (nowActive && !wasActive) {
        woken.push_back(this);
    } else if (!nowActive && wasActive) {
        for (size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_isEnabledState) {
                c->_isEnabledState = false;
                c->OnDisable();
            }
        }
        if (world) world->OnObjectDeactivated(*this);
    }
    // Goes on even when this object's own state is unchanged, because the world pointer must reach
    // all descendants.
    for (size_t i = 0; i < _transform._children.size(); ++i)
        _transform._children[i]->MarkHierarchy(_activeInHierarchy, world, woken);
}

namespace {

// A component whose object lacks a sibling it declares it needs is reported and stays asleep (and
// disabled), so none of its code runs without the neighbour; it is checked again when the object wakes
// again. Objects from data never get here: the loader refuses them.
bool CanWake(const GameObject& go, Component& c) {
    const TypeInfo* missing = go.MissingRequirement(c);
    if (!missing) return true;
    Log::Error("object \"" + go.Path() + "\", component " + c.Type().name + ": " +
               MissingSiblingText(*missing) + "; it stays disabled");
    // The component is not awoken yet, so this only clears the flag and no OnDisable follows.
    c.SetEnabled(false);
    return false;
}

}  // namespace

const TypeInfo* GameObject::MissingRequirement(const Component& c) const {
    return c.Type().FirstMissing([this](const TypeInfo& need) { return GetComponent(need) != nullptr; });
}

void GameObject::WakeMarked(std::vector<GameObject*>& woken, size_t from) {
    // By index: the list may grow (and move) while callbacks run; parents come before their children.
    for (size_t k = from; k < woken.size(); ++k) {
        GameObject* go = woken[k];
        World* world = go->_world;
        // Awake then OnEnable, component by component; a callback may change the object, so re-check.
        for (size_t i = 0; i < go->_components.size() && go->_activeInHierarchy; ++i) {
            Component* c = go->_components[i].get();
            if (c->_destroying) continue;
            if (!c->_awoken) {
                if (!CanWake(*go, *c)) continue;
                // Set first, so a nested wake-up started by Awake cannot run it twice.
                c->_awoken = true;
                world->OnComponentAwake(*c);
                c->Awake();
            }
            // Awake may have switched the object or component off, or toggled the component off
            // and on, in which case OnEnable has already run.
            if (go->_activeInHierarchy && c->_enabled && !c->_isEnabledState && !c->_destroying) {
                c->_isEnabledState = true;
                c->OnEnable();
                world->OnComponentEnabled(*c);
            }
        }
    }
    // Drops just this run's entries: an inner run that began at 3 leaves the outer run its first
    // 3.
    woken.resize(from);
}

// Gives null for a type that cannot be created or is not a component. On an inactive object the
// new component stays asleep until WakeMarked reaches it.
Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create || type.category != TypeCategory::Component) return nullptr;
    auto* c = static_cast<Component*>(type.create());
    c->_gameObject = this;
    c->_callbacks = type.callbacks;
    // Attached before waking, so Awake can already find the component through its object.
    _components.emplace_back(c);
    if (_activeInHierarchy && _world && CanWake(*this, *c)) {
        c->_awoken = true;
        _world->OnComponentAwake(*c);
        c->Awake();
        if (_activeInHierarchy && c->_enabled && !c->_isEnabledState && !c->_destroying) {
            c->_isEnabledState = true;
            c->OnEnable();
            _world->OnComponentEnabled(*c);
        }
    }
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (auto& c : _components)
        if (c->Type().IsA(type)) return c.get();
    return nullptr;
}

std::string GameObject::Path() const {
    std::string p = _name;
    for (GameObject* g = _transform._parent; g; g = g->_transform._parent) p = g->Name() + "/" + p;
    return p;
}

// ---------------- Component ----------------

void Component::SetEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    // Before Awake, or on an inactive object, only the flag changes; WakeMarked reads it when the
    // object wakes.
    if (!_gameObject || !_gameObject->_activeInHierarchy || !_awoken || _destroying) return;
    if (on && !_isEnabledState) {
        _isEnabledState = true;
        OnEnable();
        if (World* w = _gameObject->_world) w->OnComponentEnabled(*this);
    } else if (!on && _isEnabledState) {
        _isEnabledState = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->_activeInHierarchy && !_destroying;
}

}  // namespace Engine
