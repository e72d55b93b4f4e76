#pragma once
// One phase of a boss fight: a plain value held inline in its boss component, with the fields that data
// sets for it. The concrete boss picks one phase a frame and updates it; the others keep their state.
#include "Engine/Core/TypeMacros.h"

namespace BossAI {

class BossPhase {
public:
    virtual ~BossPhase() = default;
    // True once the phase has done its work; phases that never end keep the default.
    virtual bool Finished() const { return false; }
    // One frame of the phase.
    virtual void OnUpdate() = 0;
    // Readies the phase to run again; called when a shuffled generator draws it a second time.
    virtual void Reset() {}
};

// A phase bound to its boss type T (a BossAIBase). The owning boss binds its phases as it wakes, so a copy
// of a boss template never acts for the template.
template <class T>
class PhaseBase : public BossPhase {
public:
    T& AI() const { return *_ai; }
    void Bind(T& ai) { _ai = &ai; }

private:
    T* _ai = nullptr;
};

}  // namespace BossAI
