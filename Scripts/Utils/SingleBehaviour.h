#pragma once
// Base of behaviours of which a scene holds one (gaming manager, recorder, camera, panels...).
//
// Instance returns the stored instance; when none is stored or its object is gone, the scene is searched
// (inactive objects included) and the result kept. An enabled instance stores itself; subclasses that
// add their own OnEnable call this one first.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Cached.h"

namespace Utils {

template <class T>
class SingleBehaviour : public Engine::Behaviour {
public:
    static T* Instance() { return Engine::CachedObjectOfType(_instance, true); }

    void OnEnable() override { _instance = static_cast<T*>(this); }

private:
    static inline Engine::Ref<T> _instance;
};

}  // namespace Utils
