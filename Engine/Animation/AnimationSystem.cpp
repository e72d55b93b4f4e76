#include "Engine/Animation/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"

namespace Engine {

RR_ENUM_NAMES(AnimatorUpdateMode, {{"Normal", 0}, {"UnscaledTime", 1}});

namespace {

// Every enabled player, in the order they became enabled. A player that stops during a pass leaves a
// null behind, removed after the pass, so the pass neither skips nor repeats anyone.
struct Players {
    std::vector<AnimationPlayer*> list;
    int passes = 0;  // passes running (a pass inside a pass: worlds stepped from an event, in tests)
    bool holes = false;
};

Players& P() {
    // Room for a busy scene from the start: effects coming and going leave nulls here during passes,
    // and growing the list then would allocate in the middle of play.
    static Players p = [] {
        Players made;
        made.list.reserve(512);
        return made;
    }();
    return p;
}

}  // namespace

AnimationPlayer::~AnimationPlayer() {
    // Worlds tear down without callbacks; the list must not keep a freed player.
    if (_slot >= 0) AnimationPlayer::OnDisable();
}

void AnimationPlayer::Compact() {
    Players& p = P();
    size_t w = 0;
    for (AnimationPlayer* a : p.list)
        if (a) {
            a->_slot = static_cast<int>(w);
            p.list[w++] = a;
        }
    p.list.resize(w);
    p.holes = false;
}

void AnimationPlayer::OnEnable() {
    Players& p = P();
    if (_slot >= 0) return;
    _slot = static_cast<int>(p.list.size());
    p.list.push_back(this);
}

void AnimationPlayer::OnDisable() {
    Players& p = P();
    if (_slot < 0) return;
    p.list[static_cast<size_t>(_slot)] = nullptr;
    _slot = -1;
    p.holes = true;
    if (p.passes == 0) {
        Compact();  // not inside a pass: close the gap now
    }
}

void AnimationPlayer::EvaluateAll(World& world, float scaledDt, float unscaledDt) {
    Players& p = P();
    ++p.passes;
    size_t n = p.list.size();  // players enabled during the pass start with the next one
    for (size_t i = 0; i < n; ++i) {
        AnimationPlayer* a = p.list[i];
        if (!a || a->gameObject()->world() != &world || a->IsDestroying()) continue;
        a->Evaluate(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : scaledDt);
    }
    --p.passes;
    if (p.passes == 0 && p.holes) Compact();
}

void AnimationSystem::Animate(float dt) {
    const Clock& c = _world.clock();
    // Real time is capped like scaled time, so a stall does not skip a paused screen's animation.
    float unscaled = std::min(c.unscaledDeltaTime, c.maximumDeltaTime);
    AnimationPlayer::EvaluateAll(_world, dt, unscaled);
}

}  // namespace Engine
