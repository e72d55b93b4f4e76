#pragma once
// Editor-bound events: persistent calls set in data (target, operation by name, optional fixed argument)
// and listeners added and removed at run time. At most one argument.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Reflection.h"

namespace Engine {

struct PersistentCall {
    ObjectId target;  // the object or component the operation runs on
    const MethodInfo* method = nullptr;
    MethodArg arg;         // used when the operation takes an argument and !dynamic
    bool dynamic = false;  // pass the event's own argument instead
};

class EventBase {
public:
    std::vector<PersistentCall> calls;

protected:
    void InvokePersistent(const MethodArg* dynamicArg) const;
};

namespace detail {
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else
        return ArgKind::Object;
}
template <class A>
MethodArg ToArg(const A& a) {
    MethodArg m;
    m.kind = ArgKindOf<A>();
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        m.b = a;
    else if constexpr (std::is_same_v<D, int>)
        m.i = a;
    else if constexpr (std::is_same_v<D, float>)
        m.f = a;
    else if constexpr (std::is_same_v<D, std::string>)
        m.s = a;
    else
        m.object = a ? static_cast<const Object*>(a)->Id() : ObjectId{};
    return m;
}
}  // namespace detail

template <class... A>
class Event : public EventBase {
    static_assert(sizeof...(A) <= 1, "events carry at most one argument");

public:
    using Listener = std::function<void(A...)>;
    static constexpr ArgKind Arg = [] {
        if constexpr (sizeof...(A) == 0)
            return ArgKind::None;
        else
            return detail::ArgKindOf<A...>();
    }();

    // Returns an id for RemoveListener.
    int AddListener(Listener l) {
        _listeners.push_back({++_nextId, std::move(l)});
        return _nextId;
    }
    void RemoveListener(int id) {
        for (auto& e : _listeners)
            if (e.first == id) e.second = nullptr;
        if (_invoking == 0) Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : _listeners) e.second = nullptr;
        if (_invoking == 0) Compact();
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& e : _listeners) n += e.second != nullptr;
        return n;
    }

    // Persistent calls first, in data order, then listeners in the order they were added. Listeners added
    // during the call wait for the next one.
    void Invoke(A... a) {
        if constexpr (sizeof...(A) == 0) {
            InvokePersistent(nullptr);
        } else {
            if (!calls.empty()) {
                MethodArg m = detail::ToArg(a...);
                InvokePersistent(&m);
            }
        }
        ++_invoking;
        size_t n = _listeners.size();
        for (size_t i = 0; i < n; ++i)
            if (_listeners[i].second) _listeners[i].second(a...);
        if (--_invoking == 0) Compact();
    }

private:
    void Compact() {
        std::erase_if(_listeners, [](auto& e) { return !e.second; });
    }
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 0;
    int _invoking = 0;
};

}  // namespace Engine
