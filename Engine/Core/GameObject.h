#pragma once
// Scene objects and their transforms.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Math.h"

namespace Engine {

class World;

// Position, Euler rotation (degrees; z is the 2D angle) and scale relative to the parent, plus the ordered
// list of children. Owned by its GameObject; never copied or moved on its own.
class Transform {
public:
    GameObject* gameObject() const { return _owner; }

    Vec3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) {
        _localPosition = p;
        Touch();
    }
    Vec3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vec3 e) {
        _localEuler = e;
        Touch();
    }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        _localScale = s;
        Touch();
    }

    Vec3 Position() const;
    void SetPosition(Vec3 p);
    // World z rotation: the sum of the local z rotations up the parent chain.
    float Rotation() const;
    Vec3 EulerAngles() const { return {0, 0, Rotation()}; }
    void SetRotation(float degreesZ);
    Vec3 LossyScale() const;

    Affine2 LocalToWorld() const;
    Affine2 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
    Vec2 TransformDirection(Vec2 localDir) const;

    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(size_t i) const;
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a path of names, "Body/Arm".
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* t) const;

    // Bumped on every write to this transform or an ancestor's; systems that mirror transforms (physics,
    // drawing) compare it with the value they last saw.
    uint64_t WriteStamp() const;

private:
    friend class GameObject;
    friend class World;
    friend class ObjectCloner;
    friend class SceneBuilder;
    void Touch();

    GameObject* _owner = nullptr;
    GameObject* _parent = nullptr;
    std::vector<GameObject*> _children;
    Vec3 _localPosition{};
    Vec3 _localEuler{};
    Vec3 _localScale{1, 1, 1};
    uint64_t _stamp = 0;
};

class GameObject final : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& Type() const override { return StaticType(); }
    static void BindType(TypeBuilder<GameObject>& t);

    // Created detached and inactive-in-world; World::Add or a parent puts it into a scene.
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    World* world() const { return _world; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool on);

    // Adds a component of type T (or of a type named at run time). On an active object in a world the new
    // component's Awake and OnEnable run before this returns.
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    Component* GetComponent(const TypeInfo& type) const;
    // The first sibling type `c` declares it needs (RR_REQUIRES) that this object lacks, or null.
    const TypeInfo* MissingRequirement(const Component& c) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    // Full path from the scene root, "Canvas/Panel/Button"; used in messages.
    std::string Path() const;

private:
    friend class World;
    friend class Transform;
    friend class ObjectCloner;
    friend class SceneBuilder;
    friend class Component;
    void RecomputeHierarchy(bool parentActive, World* world);
    // Activation in two passes: flags of a whole tree first (into `woken`), then the wake-up calls, so
    // a waking component finds every object that became active with it.
    void MarkHierarchy(bool parentActive, World* world, std::vector<GameObject*>& woken);
    static void WakeMarked(std::vector<GameObject*>& woken, size_t from);
    static std::vector<GameObject*>& WakeScratch();

    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    World* _world = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _dontDestroyOnLoad = false;
    bool _isTemplate = false;  // held by the asset cache; never awakened
    bool _spawned = false;     // made by World::Spawn: kept for the next spawn when destroyed
};

// ---- template definitions ----

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->_transform._parent) {
        if (!includeInactive && !g->_activeInHierarchy) continue;
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* c : _transform._children)
        if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (GameObject* c : _transform._children) c->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
inline Transform& Component::transform() const {
    return _gameObject->transform();
}

}  // namespace Engine
