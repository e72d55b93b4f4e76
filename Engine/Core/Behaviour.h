#pragma once
// The base of game behaviours: a component that can host routines and delayed named calls.
#include <string_view>
#include <type_traits>

#include "Engine/Core/Component.h"
#include "Engine/Core/Reflection.h"
#include "Engine/Core/Routine.h"

namespace Engine {

namespace detail {
template <auto Fn>
const MethodInfo& DelayedCall();
}  // namespace detail

class Behaviour : public Component {
public:
    static const TypeInfo& StaticType();
    static void BindType(TypeBuilder<Behaviour>& t);

    // Runs `r` at once up to its first wait. Does nothing (and returns none) when this behaviour's object is
    // not active in a world.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    // Calls `Fn`, a member function of this behaviour's class without argument, after `delay` seconds of
    // scaled time: Invoke<&GamingManager::Action_OnWin>(delay). A misspelt name does not compile. The call
    // is cancelled by its function, and by its name too when the function is registered with RR_METHOD.
    template <auto Fn>
    void Invoke(float delay) {
        InvokeRepeating<Fn>(delay, 0);
    }
    template <auto Fn>
    void InvokeRepeating(float delay, float rate) {
        InvokeTyped(detail::DelayedCall<Fn>(), delay, rate);
    }
    template <auto Fn>
    void CancelInvoke() {
        CancelInvokeKey(&detail::MethodKey<Fn>);
    }
    template <auto Fn>
    bool IsInvoking() const {
        return IsInvokingKey(&detail::MethodKey<Fn>);
    }

    // The same by name, for data (scene, template and animation events): the name must be a registered
    // operation of this type without argument; an unknown name is reported and ignored.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

protected:
    Behaviour() = default;

private:
    void InvokeTyped(const MethodInfo& call, float delay, float rate);
    void CancelInvokeKey(const void* key);
    bool IsInvokingKey(const void* key) const;
};

namespace detail {

template <class M>
struct DelayedCallOf;
template <class C>
struct DelayedCallOf<void (C::*)()> {
    using Class = C;
};

// The delayed call of `Fn`: calls it on the host if the host is of its class.
template <auto Fn>
const MethodInfo& DelayedCall() {
    using C = typename DelayedCallOf<decltype(Fn)>::Class;
    static_assert(std::is_base_of_v<Behaviour, C>, "delayed calls are member functions of behaviours");
    static const MethodInfo call = [] {
        MethodInfo m;
        m.key = &MethodKey<Fn>;
        m.invoke = [](Object* self, const MethodArg&) {
            if (auto* c = dynamic_cast<C*>(self)) (c->*Fn)();
        };
        return m;
    }();
    return call;
}

}  // namespace detail

}  // namespace Engine
