#pragma once
// The common base of the components the animation system evaluates once per frame (Animator and the
// simple clip player Animation). A player takes part while it is enabled and its object is active.
#include "Engine/Core/Component.h"

namespace Engine {

class World;

enum class AnimatorUpdateMode : int {
    Normal = 0,        // scaled frame time: stands still while the time scale is 0
    UnscaledTime = 1,  // real frame time: for screens shown while the game is paused
};

class AnimationPlayer : public Component {
public:
    ~AnimationPlayer() override;

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void OnEnable() override;
    void OnDisable() override;

    // One frame of playback: `dt` is the frame time of this player's update mode.
    virtual void Evaluate(float dt) = 0;

    // Every player of `world` that is enabled and active, in the order they became so. Entries may be
    // null while a pass is running (players that stopped during it).
    static void EvaluateAll(World& world, float scaledDt, float unscaledDt);

protected:
    AnimationPlayer() = default;

private:
    static void Compact();
    int _slot = -1;
};

}  // namespace Engine
