#pragma once
// Internal to the animation module: a clip bound to one object tree (the objects and components its
// curves write and the components its events call), and playing through one pass of it.
#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Core/GameObject.h"

namespace Engine {

struct BoundCurve {
    const ClipCurve* curve = nullptr;
    ObjectId target;            // the GameObject (transform, active) or the Component (enabled, fields)
    mutable uint32_t hint = 0;  // where this player's last key lookup landed
};

struct BoundEvent {
    float time = 0;
    ObjectId target;  // one entry per receiving component, in component order
    const MethodInfo* method = nullptr;
    uint32_t arg = 0;  // into BoundClip::args
};

struct BoundClip {
    const AnimationClip* clip = nullptr;
    std::vector<BoundCurve> curves;
    std::vector<BoundEvent> events;  // by time
    std::vector<MethodArg> args;     // each event's argument converted to what its operation takes
};

// Binds `clip` to the tree under `root`. A missing child, component or operation is reported once (with
// the object's path and `user`, the controller or player that uses the clip) and that curve or event is
// left out; the rest still plays.
void BindClip(const AnimationClip& clip, GameObject& root, const std::string& user, BoundClip& out);

// Writes every bound curve's value at `time`. Values that already hold are not written again, so
// transforms the animation leaves alone keep their write stamps.
void ApplyClip(const BoundClip& b, float time);

// Calls one event's receivers.
void FireEvent(const BoundClip& b, const BoundEvent& e);

// Fires the events in time order from `from` (included when `inclusiveFrom`) to `to` (included). After
// each call `stillCurrent()` is asked whether the player is still playing this pass; false stops the
// pass and is returned.
template <class StillCurrent>
bool FireEvents(const BoundClip& b, float from, bool inclusiveFrom, float to, StillCurrent&& stillCurrent) {
    const auto& ev = b.events;
    auto it = inclusiveFrom ? std::lower_bound(ev.begin(), ev.end(), from,
                                               [](const BoundEvent& e, float t) { return e.time < t; })
                            : std::upper_bound(ev.begin(), ev.end(), from,
                                               [](float t, const BoundEvent& e) { return t < e.time; });
    for (; it != ev.end() && it->time <= to; ++it) {
        FireEvent(b, *it);
        // The call may have replayed, rebound or stopped the player: `b` is not touched after that.
        if (!stillCurrent()) return false;
    }
    return true;
}

}  // namespace Engine
