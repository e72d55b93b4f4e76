#pragma once
// An animator controller: layers of named states (each playing a clip), boolean parameters, and the
// transitions that lead from state to state when a state ends or when parameters say so. Loaded by name
// from Assets/Animations/Controllers/<Name>.json (see docs/animation.md). Shared by every animator that
// uses it; the run-time state lives in the Animator.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationClip.h"

namespace Engine {

// The hash animators use for state and parameter names (32-bit FNV-1a), so hot code can keep an id.
int AnimatorHash(std::string_view name);

enum class StateLoop : int8_t { FromClip = -1, Once = 0, Loop = 1 };

struct AnimatorState {
    std::string name;
    AnimationClip* clip = nullptr;  // none: the state animates nothing and ends at once
    float speed = 1;                // multiplies the animator's speed
    StateLoop loop = StateLoop::FromClip;

    // Filled by Prepare.
    int hash = 0;
    int clipIndex = -1;  // into AnimatorController::clips

    bool Loops() const {
        return loop == StateLoop::FromClip ? (clip && clip->loop) : loop == StateLoop::Loop;
    }
    float ClipLength() const { return clip ? clip->length : 0.f; }
};

struct AnimatorCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    bool value = true;  // the parameter must have this value
};

struct AnimatorTransition {
    static constexpr int AnyState = -1;
    int from = AnyState;  // state index in the layer, or AnyState
    int to = 0;
    // Taken when the state reaches its end (normalised time 1, every loop for looping states); without it
    // the transition is taken as soon as its conditions hold.
    bool onEnd = false;
    std::vector<AnimatorCondition> conditions;  // all must hold
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    // Checked in this order: any-state transitions first, then the current state's own, each in file order.
    std::vector<AnimatorTransition> transitions;

    // Filled by Prepare: indices into `transitions`.
    std::vector<int> anyTransitions;
    std::vector<std::vector<int>> stateTransitions;

    int FindState(std::string_view name) const;  // -1 when none
    int FindState(int hash) const;
};

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
    int hash = 0;  // filled by Prepare
};

class AnimatorController : public Asset {
    RR_TYPE(AnimatorController)
public:
    AnimatorController() = default;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    // Filled by Prepare: every clip the states use, once.
    std::vector<AnimationClip*> clips;
    std::string source;  // "Animations/Controllers/Hero.json", for messages

    int FindParameter(std::string_view name) const;  // -1 when none
    int FindParameter(int hash) const;

    // Checks a controller made in code and fills the derived tables, as the loader does. False with a
    // message naming the layer, state or transition at fault. An animator prepares a controller that was
    // not prepared on first use (and plays nothing if that fails).
    bool Prepare(std::string& error);
    bool IsPrepared() const { return _prepared; }

private:
    bool _prepared = false;
};

}  // namespace Engine
