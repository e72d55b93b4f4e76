/*
 * Plays a controller's state machine: each layer has a current state, time and serial, and
 * Evaluate moves the layers on in order, then writes their clips to the object. Calls that start a
 * state or set a parameter go through EnsureReady first, which restarts the tables when the
 * controller changed or the animator was disabled. Const queries cannot do that and answer with
 * the defaults until it happens. Events and written flags can call back into this class during a
 * pass, so the serials and the restart count show whether its state is still the one it began
 * with.
 */
#include "Engine/Animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/ClipBinding.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Register.h"

namespace Engine {

RR_REGISTER(Animator, Engine::Component) {
    RR_FIELD(controller);
    RR_FIELD(speed);
    RR_FIELD(updateMode);
}

namespace {
// A frame may run through several states (transitions on end) and loops; these bounds keep a chain of
// empty states or a very short looping clip from stalling the frame.
constexpr int MaxEntriesPerFrame = 8;
constexpr int MaxLoopsPerFrame = 64;
// CurrentStateName returns a reference, so its empty answer needs a string that lives on.
const std::string NoName;
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Marks the tables stale even for the same controller, so setting it again starts it over; the
// restart itself waits for the next call that needs the tables.
void Animator::SetController(AnimatorController* c) {
    controller = c;
    _readyValid = false;
}

void Animator::EnsureReady() {
    if (!_readyValid || _ready != controller) Restart();
}

void Animator::Restart() {
    if (controller && !controller->IsPrepared()) {
        std::string error;
        if (!controller->Prepare(error)) {
            Log::Error(error + " (on \"" + (gameObject() ? gameObject()->Path() : std::string("?")) + "\")");
            // Dropped, so the error is logged once and not again every frame.
            controller = nullptr;
        }
    }
    if (_ready != controller) _bound = false;
    _ready = controller;
    _readyValid = true;
    ++_restarts;
    size_t layers = controller ? controller->layers.size() : 0;
    _layers.resize(layers);
    for (size_t l = 0; l < layers; ++l) {
        LayerRun& run = _layers[l];
        run.state = controller->layers[l].defaultState;
        run.time = 0;
        run.fresh = true;
        run.ended = false;
        ++run.serial;
    }
    size_t params = controller ? controller->parameters.size() : 0;
    _params.resize(params);
    for (size_t p = 0; p < params; ++p) _params[p] = controller->parameters[p].defaultValue;
}

void Animator::Bind() {
    _bound = true;
    _clips.resize(controller->clips.size());
    std::string user =
        "animator controller " + (controller->source.empty() ? controller->Name() : controller->source);
    for (size_t i = 0; i < controller->clips.size(); ++i)
        BindClip(*controller->clips[i], *gameObject(), user, _clips[i]);
}

void Animator::OnDisable() {
    AnimationPlayer::OnDisable();
    // Enabled again, it starts over; the objects it drives are looked up again then.
    _readyValid = false;
    _bound = false;
}

// ---------------- playing ----------------

void Animator::Enter(int layer, int state, float seconds) {
    LayerRun& run = _layers[static_cast<size_t>(layer)];
    run.state = state;
    run.time = seconds;
    run.fresh = true;
    run.ended = false;
    // Changes even when a state is entered again from itself, which state and time alone might not
    // show.
    ++run.serial;
}

// `t` is a share of the clip when normalized, otherwise seconds. For a 2 s looping clip a share of
// 2.25 is 4.5 s and wraps to 0.5 s, and -0.25 is -0.5 s and wraps to 1.5 s; without looping, a
// share of 1.5 is held at 2 s.
void Animator::PlayState(int layer, int state, float t, bool normalized) {
    const AnimatorState& st =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    float len = st.ClipLength();
    float seconds = normalized ? t * len : t;
    // fmod turns infinity into NaN and clamp lets NaN through, so both are replaced first.
    if (!std::isfinite(seconds)) seconds = 0;
    if (st.Loops() && len > 0) {
        seconds = std::fmod(seconds, len);
        if (seconds < 0) seconds += len;
    } else {
        seconds = std::clamp(seconds, 0.f, len);
    }
    Enter(layer, state, seconds);
}

// A negative layer means the first layer that has a state of that name; an unknown name or layer
// plays nothing. EnsureReady comes first, since a restart still due would put the default state
// back over the one chosen here.
void Animator::Play(std::string_view name, int layer, float normalizedTime) {
    if (name.empty()) return;
    EnsureReady();
    if (!controller) return;
    auto& layers = controller->layers;
    if (layer < 0) {
        for (size_t l = 0; l < layers.size(); ++l)
            if (int s = layers[l].FindState(name); s >= 0)
                return PlayState(static_cast<int>(l), s, normalizedTime, true);
        return;
    }
    if (layer >= static_cast<int>(layers.size())) return;
    if (int s = layers[static_cast<size_t>(layer)].FindState(name); s >= 0)
        PlayState(layer, s, normalizedTime, true);
}

void Animator::Play(int hash, int layer, float normalizedTime) {
    EnsureReady();
    if (!controller) return;
    auto& layers = controller->layers;
    if (layer < 0) {
        for (size_t l = 0; l < layers.size(); ++l)
            if (int s = layers[l].FindState(hash); s >= 0)
                return PlayState(static_cast<int>(l), s, normalizedTime, true);
        return;
    }
    if (layer >= static_cast<int>(layers.size())) return;
    if (int s = layers[static_cast<size_t>(layer)].FindState(hash); s >= 0)
        PlayState(layer, s, normalizedTime, true);
}

void Animator::PlayInFixedTime(std::string_view name, int layer, float seconds) {
    if (name.empty()) return;
    EnsureReady();
    if (!controller) return;
    auto& layers = controller->layers;
    for (size_t l = layer < 0 ? 0 : static_cast<size_t>(layer); l < layers.size(); ++l) {
        if (int s = layers[l].FindState(name); s >= 0)
            return PlayState(static_cast<int>(l), s, seconds, false);
        if (layer >= 0) return;
    }
}

// ---------------- parameters ----------------

void Animator::SetBool(std::string_view name, bool value) {
    EnsureReady();
    if (!controller) return;
    if (int p = controller->FindParameter(name); p >= 0) _params[static_cast<size_t>(p)] = value;
}

void Animator::SetBool(int hash, bool value) {
    EnsureReady();
    if (!controller) return;
    if (int p = controller->FindParameter(hash); p >= 0) _params[static_cast<size_t>(p)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    if (!controller) return false;
    int p = controller->FindParameter(name);
    if (p < 0) return false;
    // A const method cannot restart, so it answers what the parameter will be after the restart
    // that is due.
    if (!_readyValid || _ready != controller)
        return controller->parameters[static_cast<size_t>(p)].defaultValue;
    return _params[static_cast<size_t>(p)] != 0;
}

bool Animator::GetBool(int hash) const {
    if (!controller) return false;
    int p = controller->FindParameter(hash);
    if (p < 0) return false;
    if (!_readyValid || _ready != controller)
        return controller->parameters[static_cast<size_t>(p)].defaultValue;
    return _params[static_cast<size_t>(p)] != 0;
}

// ---------------- queries ----------------

int Animator::LayerCount() const {
    return controller ? static_cast<int>(controller->layers.size()) : 0;
}

const AnimatorState* Animator::StateOf(int layer) const {
    if (!controller || layer < 0 || layer >= static_cast<int>(controller->layers.size())) return nullptr;
    const AnimatorLayer& l = controller->layers[static_cast<size_t>(layer)];
    // Not started yet (or about to start over): what it will play is the default state.
    if (!_readyValid || _ready != controller) return &l.states[static_cast<size_t>(l.defaultState)];
    return &l.states[static_cast<size_t>(_layers[static_cast<size_t>(layer)].state)];
}

const std::string& Animator::CurrentStateName(int layer) const {
    const AnimatorState* s = StateOf(layer);
    return s ? s->name : NoName;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    const AnimatorState* s = StateOf(layer);
    return s && s->name == state;
}

float Animator::GetCurrentStateLength(int layer) const {
    const AnimatorState* s = StateOf(layer);
    if (!s) return 0;
    // Playing time at the state's speed: a 2 s clip at speed 2 gives 1 s. Speed 0 would divide by
    // zero, so it gives the plain clip length; the animator's own speed is not counted.
    return s->speed > 0 ? s->ClipLength() / s->speed : s->ClipLength();
}

float Animator::CurrentStateTime(int layer) const {
    if (!StateOf(layer) || !_readyValid || _ready != controller) return 0;
    return _layers[static_cast<size_t>(layer)].time;
}

float Animator::CurrentStateNormalizedTime(int layer) const {
    const AnimatorState* s = StateOf(layer);
    if (!s) return 0;
    float len = s->ClipLength();
    if (len <= 0) return HasCurrentStateEnded(layer) ? 1.f : 0.f;
    return CurrentStateTime(layer) / len;
}

bool Animator::HasCurrentStateEnded(int layer) const {
    if (!StateOf(layer) || !_readyValid || _ready != controller) return false;
    return _layers[static_cast<size_t>(layer)].ended;
}

// ---------------- evaluation ----------------

bool Animator::StillCurrent(int layer, uint32_t serial) const {
    // The order matters: the tests before the last make sure _layers still belongs to this pass,
    // and only then is it indexed.
    return _readyValid && _ready == controller && _restarts == _passRestarts && IsActiveAndEnabled() &&
           _layers[static_cast<size_t>(layer)].serial == serial;
}

// The first that holds wins: any-state transitions in their order, then those of the current
// state. `atEnd` picks one of two separate kinds, so an onEnd transition is not taken before the
// end. All conditions must hold, and an empty list does.
int Animator::FindTransition(int layer, bool atEnd) const {
    const AnimatorLayer& cl = controller->layers[static_cast<size_t>(layer)];
    int state = _layers[static_cast<size_t>(layer)].state;
    auto holds = [&](int index) {
        const AnimatorTransition& tr = cl.transitions[static_cast<size_t>(index)];
        if (tr.onEnd != atEnd) return false;
        // An any-state transition does not restart the state it leads to.
        if (tr.from == AnimatorTransition::AnyState && tr.to == state) return false;
        for (const AnimatorCondition& c : tr.conditions)
            if ((_params[static_cast<size_t>(c.parameter)] != 0) != c.value) return false;
        return true;
    };
    for (int t : cl.anyTransitions)
        if (holds(t)) return t;
    for (int t : cl.stateTransitions[static_cast<size_t>(state)])
        if (holds(t)) return t;
    return -1;
}

void Animator::EvaluateLayer(int li, float d) {
    const AnimatorLayer& cl = controller->layers[static_cast<size_t>(li)];
    if (_layers[static_cast<size_t>(li)].state < 0) return;
    // Parameter transitions of the state that was playing before this pass. A state entered since (by
    // Play or a transition) plays at least one pass first, so its start events are never skipped.
    if (!_layers[static_cast<size_t>(li)].fresh) {
        // At most one of these per frame, and the new state gets the whole of d.
        if (int t = FindTransition(li, false); t >= 0)
            Enter(li, cl.transitions[static_cast<size_t>(t)].to, 0);
    }
    int entries = 0, loops = 0;
    while (true) {
        LayerRun& run = _layers[static_cast<size_t>(li)];
        const uint32_t serial = run.serial;
        const AnimatorState& st = cl.states[static_cast<size_t>(run.state)];
        const float len = st.ClipLength();
        const float amount = d * st.speed;
        const float from = run.time;
        const bool inclusive = run.fresh;
        const float end = from + amount;
        const bool reached = end >= len;
        // Cleared before events fire, because a Play from one sets it again for the state it
        // enters.
        run.fresh = false;
        if (st.clipIndex >= 0) {
            const BoundClip& bc = _clips[static_cast<size_t>(st.clipIndex)];
            if (!FireEvents(bc, from, inclusive, reached ? len : end,
                            [&] { return StillCurrent(li, serial); }))
                return;
        }
        // Still the same pass, so nothing has moved the layer table.
        if (!reached) {
            run.time = end;
            return;
        }
        // The end of a pass: what is left of this frame goes on in the next state or loop.
        float left = st.speed > 0 ? (end - len) / st.speed : 0.f;
        // A state held at its end comes through here every frame, so an onEnd transition whose
        // conditions turn true later can still be taken, as can one put off by the entry limit.
        if (int t = FindTransition(li, true); t >= 0 && entries < MaxEntriesPerFrame) {
            ++entries;
            Enter(li, cl.transitions[static_cast<size_t>(t)].to, 0);
            d = left;
            continue;
        }
        if (st.Loops() && len > 0) {
            if (++loops > MaxLoopsPerFrame) {
                // Past the limit the remaining whole loops are skipped, with their events, and
                // only the place within the clip is kept: 1.75 s over in a 0.5 s clip gives 0.25.
                run.time = std::fmod(end - len, len);
                return;
            }
            run.time = 0;
            run.fresh = true;
            d = left;
            continue;
        }
        run.time = len;
        // A looping state of zero length ends up here as well, since wrapping needs a length.
        run.ended = true;
        return;
    }
}

void Animator::Evaluate(float dt) {
    EnsureReady();
    if (!controller) return;
    if (!_bound) Bind();
    // Taken after EnsureReady, whose own restart must not look like one from an event.
    _passRestarts = _restarts;
    float d = dt * std::max(speed, 0.f);
    // Every layer moves on and fires its events before the first clip is written, so an event that
    // ends the pass leaves this frame unwritten.
    for (int l = 0; l < static_cast<int>(_layers.size()); ++l) {
        EvaluateLayer(l, d);
        // An event may have stopped, restarted or re-pointed this animator: that ends its pass.
        if (!_readyValid || _ready != controller || _restarts != _passRestarts || !IsActiveAndEnabled())
            return;
    }
    // Later layers write after earlier ones, so they win for the properties both animate. Writing an
    // active flag runs other components' callbacks, which may play or restart this animator: check again.
    for (size_t l = 0; l < _layers.size(); ++l) {
        if (!_readyValid || _ready != controller || _restarts != _passRestarts) return;
        const LayerRun& run = _layers[l];
        const AnimatorState& st = controller->layers[l].states[static_cast<size_t>(run.state)];
        if (st.clipIndex >= 0) ApplyClip(_clips[static_cast<size_t>(st.clipIndex)], run.time);
    }
}

}  // namespace Engine
