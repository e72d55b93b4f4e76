/*
 * Play only resets the clock and the flags; LateUpdate then does the work frame by frame, asking
 * RecoilAt for the jolt and switching the second flash through ChangeHSV. A negative _time means
 * rest and skips it all.
 */
#include "Scripts/VisualEffects/HitReaction.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Scripts/Player/GameSettings.h"
#include "Scripts/VisualEffects/ChangeHSV.h"

namespace VisualEffects {

RR_REGISTER(HitReaction, Engine::Behaviour) {
    RR_FIELD(picture);
    RR_FIELD(recoilDistance);
    RR_FIELD(duration);
}

void HitReaction::Awake() {
    _hsv = GetComponent<ChangeHSV>();
    if (Engine::GameObject* p = picture.Get()) _rest = p->transform().LocalPosition();
}

void HitReaction::Play() {
    _time = 0;
    _secondFlash = false;
    _reduced = Player::GameSettings::ReduceFlashes();
}

// With the default values, 0.025 s gives k = 0.5 and {-0.11, 0.044}; 0.2 s gives 0.5 squared,
// 0.25, and {-0.055, 0.022}.
Engine::Vec2 HitReaction::RecoilAt(float time) const {
    if (time < 0 || time >= duration) return {};
    float k = time < KickTime ? time / KickTime : 1 - (time - KickTime) / (duration - KickTime);
    if (time >= KickTime) k *= k;  // eases back in
    return {-recoilDistance * k, 0.4f * recoilDistance * k};
}

void HitReaction::PlacePicture(Engine::Vec2 offset) {
    if (Engine::GameObject* p = picture.Get())
        p->transform().SetLocalPosition({_rest.x + offset.x, _rest.y + offset.y, _rest.z});
}

void HitReaction::LateUpdate() {
    if (_time < 0) return;
    _time += Engine::Time::DeltaTime();
    if (_time >= duration) {
        _time = -1;
        PlacePicture({});
    } else {
        Engine::Vec2 offset = RecoilAt(_time);
        PlacePicture(_reduced ? Engine::Vec2{offset.x / 3, offset.y / 3} : offset);
    }
    // The second flash; the creature's own flash is over by then and leaves the colour alone.
    const bool on = !_reduced && _time >= SecondFlashStart && _time < SecondFlashEnd;
    // Also reached on the ending frame: _time is then -1, so a flash still lit when a long frame
    // skips past its end is switched off.
    if (on != _secondFlash) {
        _secondFlash = on;
        if (ChangeHSV* hsv = _hsv.Get()) hsv->SetValue(on ? SecondFlashValue : 0);
    }
}

}  // namespace VisualEffects
