/*
 * Moves one clip along by frame time, fires the events it passes and writes its values to the
 * object. Play and Stop only set the playing clip and its state and raise a serial number;
 * Evaluate does the work each frame. Events can call back into Play or Stop, so Evaluate compares
 * the serial it began with to learn whether its clip was replaced.
 */
#include "Engine/Animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "Engine/Animation/ClipBinding.h"
#include "Engine/Core/Register.h"

namespace Engine {

RR_ENUM_NAMES(ClipWrap, {{"FromClip", 0}, {"Once", 1}, {"Loop", 2}});

RR_REGISTER(Animation, Engine::Component) {
    RR_FIELD(clip);
    RR_FIELD(clips);
    RR_FIELD(playAutomatically);
    RR_FIELD(wrap);
    RR_FIELD(speed);
    // updateMode belongs to AnimationPlayer, but the registered base is Component, so it is listed
    // here.
    RR_FIELD(updateMode);
}

namespace {
constexpr int MaxLoopsPerFrame = 64;

bool NameMatches(const AnimationClip* c, std::string_view name) {
    if (!c) return false;
    const std::string& n = c->Name();
    if (n == name) return true;
    // "Effects/MaskOpen" also answers to "MaskOpen", but not to "Mask" or "Effects".
    size_t slash = n.rfind('/');
    return slash != std::string::npos && std::string_view(n).substr(slash + 1) == name;
}
}  // namespace

Animation::Animation() = default;
Animation::~Animation() = default;

bool Animation::Loops() const {
    if (wrap == ClipWrap::FromClip) return _playing && _playing->loop;
    return wrap == ClipWrap::Loop;
}

void Animation::StartClip(AnimationClip* c) {
    _playing = c;
    _time = 0;
    _fresh = true;
    // Counts even when the same clip starts again, so a running Evaluate notices the restart.
    ++_serial;
}

void Animation::Play() {
    if (clip) StartClip(clip);
}

bool Animation::Play(std::string_view name) {
    if (NameMatches(clip, name)) {
        StartClip(clip);
        return true;
    }
    for (AnimationClip* c : clips)
        if (NameMatches(c, name)) {
            StartClip(c);
            return true;
        }
    return false;
}

void Animation::Stop() {
    _playing = nullptr;
    ++_serial;
}

bool Animation::IsPlaying(std::string_view name) const {
    return NameMatches(_playing, name);
}

void Animation::OnEnable() {
    AnimationPlayer::OnEnable();
    if (playAutomatically && clip) Play();
}

void Animation::OnDisable() {
    AnimationPlayer::OnDisable();
    Stop();
    // Looked up again when it plays next (the tree may change meanwhile); the entries keep their room.
    for (BoundClip& b : _bound) b.clip = nullptr;
}

BoundClip* Animation::BindingFor(AnimationClip* c) {
    BoundClip* free = nullptr;
    for (BoundClip& b : _bound) {
        if (b.clip == c) return &b;
        if (!b.clip && !free) free = &b;
    }
    if (!free) free = &_bound.emplace_back();
    BindClip(*c, *gameObject(), "clip player", *free);
    return free;
}

void Animation::Evaluate(float dt) {
    if (!_playing) return;
    BoundClip* b = BindingFor(_playing);
    const uint32_t serial = _serial;
    auto stillCurrent = [&] { return _serial == serial && IsActiveAndEnabled(); };
    const float len = _playing->length;
    float d = dt * std::max(speed, 0.f);
    bool finished = false;
    for (int loops = 0;; ++loops) {
        const float from = _time;
        // Read and cleared before events fire: a Play from an event sets _fresh for its own clip,
        // and that must last until the next frame.
        const bool inclusive = _fresh;
        const float end = from + d;
        const bool reached = end >= len;
        _fresh = false;
        // Play or Stop from an event take over: the new clip's first pass is the next frame's.
        if (!FireEvents(*b, from, inclusive, reached ? len : end, stillCurrent)) return;
        if (!reached) {
            _time = end;
            break;
        }
        if (Loops() && len > 0) {
            if (loops >= MaxLoopsPerFrame) {
                // Past the limit the remaining whole loops are dropped and only the place within
                // the clip is kept.
                _time = std::fmod(end - len, len);
                break;
            }
            _time = 0;
            _fresh = true;
            // At 0.9 s of a 1 s clip with d = 0.25, end is 1.15: this pass covers 0.9 to 1 and the
            // next starts at 0 with d = 0.15.
            d = end - len;
            continue;
        }
        _time = len;
        finished = true;
        break;
    }
    ApplyClip(*b, _time);
    // A clip that played once holds its last frame and stops.
    if (finished && _serial == serial) _playing = nullptr;
}

}  // namespace Engine
