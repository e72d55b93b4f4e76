#pragma once
// Plays an AnimatorController on its object: one current state per layer, boolean parameters,
// transitions, events and curves. Evaluated by the AnimationSystem after the frame ticks and routines.
//
// Playing is immediate for the state queries (CurrentStateName reads the new state at once); the state's
// events, including those at its start time, fire in the next animation pass. Layers are evaluated in
// order, so a later layer's curves win over an earlier one's for the same property.
//
// The state machine restarts (every layer at its default state, parameters at their defaults) when the
// controller is assigned again, and when the animator is enabled after having been disabled or its object
// deactivated, so showing a screen again plays its opening animation from the start.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationPlayer.h"
#include "Engine/Animation/AnimatorController.h"

namespace Engine {

struct BoundClip;

class Animator : public AnimationPlayer {
    RR_TYPE(Animator)
public:
    Animator();
    ~Animator() override;

    AnimatorController* controller = nullptr;
    float speed = 1;  // playback speed of every layer; negative counts as 0

    // Assigning restarts the state machine, also with the controller it already has.
    void SetController(AnimatorController* c);

    // Plays the named state from `normalizedTime` (0 = start, 1 = end; looping states wrap). Layer -1 means
    // the first layer that holds a state of that name. An unknown name, an empty name or a layer out of
    // range does nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    // The same, from a time in seconds of the state's clip.
    void PlayInFixedTime(std::string_view state, int layer = -1, float seconds = 0);

    // Unknown parameters: setting does nothing, reading gives false.
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    int LayerCount() const;
    // Of the current state of `layer`; empty / 0 / false when the layer or the controller is missing.
    const std::string& CurrentStateName(int layer = 0) const;
    bool IsInState(std::string_view state, int layer = 0) const;
    // Seconds the current state lasts at its own speed (clip length ÷ state speed); the animator's speed
    // is not counted.
    float GetCurrentStateLength(int layer = 0) const;
    float CurrentStateTime(int layer = 0) const;  // seconds into the clip, within the current loop
    float CurrentStateNormalizedTime(int layer = 0) const;
    // A non-looping state that has played to its end and is holding its last frame.
    bool HasCurrentStateEnded(int layer = 0) const;

    void OnDisable() override;
    void Evaluate(float dt) override;

private:
    struct LayerRun {
        int state = -1;
        float time = 0;      // seconds into the clip
        bool fresh = false;  // events at `time` itself have not fired yet (the state or its loop just began)
        bool ended = false;
        uint32_t serial = 0;  // bumped whenever the state is entered
    };

    const AnimatorState* StateOf(int layer) const;
    void EnsureReady();
    void Restart();
    void Bind();
    void Enter(int layer, int state, float seconds);
    void PlayState(int layer, int state, float seconds, bool normalized);
    void EvaluateLayer(int layer, float dt);
    int FindTransition(int layer, bool atEnd) const;
    bool StillCurrent(int layer, uint32_t serial) const;

    AnimatorController* _ready = nullptr;  // the controller the run-time state below was made for
    bool _readyValid = false;
    bool _bound = false;
    uint32_t _restarts = 0;
    uint32_t _passRestarts = 0;  // _restarts when the running pass began
    std::vector<LayerRun> _layers;
    std::vector<uint8_t> _params;
    std::vector<BoundClip> _clips;  // per controller clip, bound to this object
};

}  // namespace Engine
