#pragma once
// Components and behaviours: the pieces a scene object is made of.
//
// Lifecycle, as the World drives it (see World.h for the frame order):
//   Awake       once, when the object first exists active (scene load, copy, first activation)
//   OnEnable    right after Awake, and whenever the component becomes enabled and active again
//   Start       once, before the first FixedUpdate/Update, for components that are enabled and active
//   FixedUpdate every physics step; Update every frame; LateUpdate after all Updates
//   OnDisable   mirror of OnEnable (also before OnDestroy)
//   OnDestroy   once, when the deferred destruction happens at the end of the frame
#include <cstdint>

#include "Engine/Core/Object.h"
#include "Engine/Core/TypeMacros.h"

namespace Engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    static void BindType(TypeBuilder<Component>& t);

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool on);
    // Enabled, and its object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const;

    // Shorthands for the same calls on the object.
    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, delivered after the physics step to the behaviours of the collider's object and of its
    // body's object.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class ObjectCloner;
    friend class SceneBuilder;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _startQueued = false;
    bool _dead = false;            // destruction done; memory goes at the end of this frame
    bool _isEnabledState = false;  // OnEnable has run and OnDisable has not since
    uint32_t _callbacks = 0;       // copied from the type on attach
};

}  // namespace Engine
