#pragma once
// The base of game behaviours: a component that can host routines and delayed named calls.
#include <string_view>

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"

namespace Engine {

class Behaviour : public Component {
public:
    static const TypeInfo& StaticType();
    static void BindType(TypeBuilder<Behaviour>& t);

    // Runs `r` at once up to its first wait. Does nothing (and returns none) when this behaviour's object is
    // not active in a world.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle h);
    void StopAllRoutines();

    // Calls the operation registered under `method` after `delay` seconds of scaled time. The name must be
    // a registered operation of this type without argument; an unknown name is reported and ignored.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;

protected:
    Behaviour() = default;
};

}  // namespace Engine
