/*
 * Passes routines and delayed calls on to the world that holds the behaviour's object. Object and
 * world are looked up anew on each call, so without them starts and cancels do nothing and queries
 * answer false. Calls by name are first resolved to a registered method, while typed calls are
 * matched by the key of their function.
 */
#include "Engine/Core/Behaviour.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/World.h"

namespace Engine {

RoutineHandle Behaviour::StartRoutine(Routine r) {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    // A behaviour being destroyed is refused even while its object is still active.
    if (!w || !gameObject()->activeInHierarchy() || IsDestroying()) return {};
    return w->StartRoutine(*this, std::move(r));
}

void Behaviour::StopRoutine(RoutineHandle h) {
    if (World* w = gameObject() ? gameObject()->world() : nullptr) w->StopRoutine(h);
}

void Behaviour::StopAllRoutines() {
    if (World* w = gameObject() ? gameObject()->world() : nullptr) w->StopAllRoutines(*this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    // A rate of 0 means one call without repeats.
    InvokeRepeating(method, delay, 0);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (!w) return;
    const MethodInfo* m = Type().FindMethod(method);
    // A delayed call has no argument to hand over, so a method that takes one is turned down like
    // an unknown name.
    if (!m || m->arg != ArgKind::None) {
        Log::Error(Type().name + " has no operation \"" + std::string(method) +
                   "\" without argument to call by name (register it with RR_METHOD)");
        return;
    }
    w->Invoke(*this, *m, delay, rate);
}

void Behaviour::InvokeTyped(const MethodInfo& call, float delay, float rate) {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    if (!w) return;
    // The registered operation of the same function, when there is one, so its name cancels it too.
    for (const TypeInfo* t = &Type(); t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.key == call.key) return w->Invoke(*this, m, delay, rate);
    // No registered method shares the key. The call passed on is a static inside DelayedCall, so
    // it stays valid however long the delay is.
    w->Invoke(*this, call, delay, rate);
}

void Behaviour::CancelInvokeKey(const void* key) {
    if (World* w = gameObject() ? gameObject()->world() : nullptr) w->CancelInvokeByKey(*this, key);
}

bool Behaviour::IsInvokingKey(const void* key) const {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    return w && w->IsInvokingByKey(*this, key);
}

void Behaviour::CancelInvoke(std::string_view method) {
    if (World* w = gameObject() ? gameObject()->world() : nullptr) w->CancelInvoke(*this, method);
}

void Behaviour::CancelInvoke() {
    CancelInvoke(std::string_view{});
}

bool Behaviour::IsInvoking(std::string_view method) const {
    World* w = gameObject() ? gameObject()->world() : nullptr;
    return w && w->IsInvoking(*this, method);
}

}  // namespace Engine
