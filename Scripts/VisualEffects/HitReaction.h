#pragma once
// What a player sees of a hit besides the creature's own short flash: the drawn picture jolts back and
// up and springs back into place, and flashes a second time just after the first, so a hit reads at full
// speed. Only the picture moves; the body, its collider and its course are left alone. The hit sound
// comes from the damage source and the sparks from the creature's blood effect. With the ReduceFlashes
// setting the jolt goes a third as far and there is no second flash.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace VisualEffects {

class ChangeHSV;

class HitReaction : public Engine::Behaviour {
    RR_TYPE(HitReaction)
public:
    Engine::Ref<Engine::GameObject> picture;  // the child that draws the creature; none: flash only
    float recoilDistance = 0.22f;             // back (against the facing) and 40 % of it up
    float duration = 0.35f;

    static constexpr float KickTime = 0.05f;  // out in this long, then eased back
    static constexpr float SecondFlashStart = 0.16f;
    static constexpr float SecondFlashEnd = 0.24f;
    static constexpr float SecondFlashValue = 0.6f;

    // Starts the reaction again from its beginning.
    void Play();
    bool Playing() const { return _time >= 0; }
    // The picture's offset from its rest place at `time` seconds into the reaction.
    Engine::Vec2 RecoilAt(float time) const;

    void Awake() override;
    void LateUpdate() override;

private:
    void PlacePicture(Engine::Vec2 offset);

    float _time = -1;  // seconds since the hit; below 0 while at rest
    bool _secondFlash = false;
    bool _reduced = false;  // ReduceFlashes, read at the hit
    Engine::Vec3 _rest;
    Engine::Ref<ChangeHSV> _hsv;
};

}  // namespace VisualEffects
