#pragma once
// Find once, keep the handle: the cached component is looked up again only when it is gone (destroyed,
// or being destroyed) or was never found.
#include "Engine/Core/Assert.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/World.h"

namespace Engine {

// The first T on `owner`.
template <class T>
T* CachedComponent(const GameObject* owner, Ref<T>& cache) {
    if (T* t = cache.Get(); t && !t->IsDestroying()) return t;
    T* found = owner ? owner->GetComponent<T>() : nullptr;
    cache = found;
    return found;
}

// A sibling the owner's component declares it needs (RR_REQUIRES): woken components always have one, so
// this is never null for them. One being destroyed is still returned (it lives to the end of the frame), so
// code running while the whole object goes down keeps its neighbours.
template <class T>
T* RequiredComponent(const GameObject* owner, Ref<T>& cache) {
    if (T* t = cache.Get()) return t;
    T* found = owner ? owner->GetComponent<T>() : nullptr;
    RR_ASSERT(found, "a required sibling component is missing (was it destroyed on its own?)");
    cache = found;
    return found;
}

// The first T in the current world (inactive objects too when asked): the one of a kind a scene holds.
template <class T>
T* CachedObjectOfType(Ref<T>& cache, bool includeInactive) {
    if (T* t = cache.Get(); t && !t->IsDestroying()) return t;
    World* w = World::Current();
    cache = w ? w->template FindObjectOfType<T>(includeInactive) : nullptr;
    return cache.Get();
}

}  // namespace Engine
