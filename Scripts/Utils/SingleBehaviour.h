#pragma once
// Base of behaviours of which a scene holds one (gaming manager, recorder, camera, panels...).
//
// Instance returns the stored instance; when none is stored or its object is gone, the scene is searched
// (inactive objects included) and the result kept. An enabled instance stores itself; subclasses that
// add their own OnEnable call this one first.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/World.h"

namespace Utils {

template <class T>
class SingleBehaviour : public Engine::Behaviour {
public:
    static T* Instance() {
        if (T* t = _instance.Get(); t && !t->IsDestroying()) return t;
        Engine::World* w = Engine::World::Current();
        _instance = w ? w->FindObjectOfType<T>(true) : nullptr;
        return _instance.Get();
    }

    void OnEnable() override { _instance = static_cast<T*>(this); }

private:
    static inline Engine::Ref<T> _instance;
};

}  // namespace Utils
