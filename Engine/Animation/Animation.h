#pragma once
// The simple clip player: plays one clip at a time on its object, without states or parameters. With
// `playAutomatically` it plays its default clip every time it becomes enabled.
#include <memory>
#include <string_view>
#include <vector>

#include "Engine/Animation/AnimationClip.h"
#include "Engine/Animation/AnimationPlayer.h"

namespace Engine {

struct BoundClip;

enum class ClipWrap : int {
    FromClip = 0,  // the clip's own loop flag
    Once = 1,      // play to the end and hold the last frame
    Loop = 2,
};

class Animation : public AnimationPlayer {
    RR_TYPE(Animation)
public:
    Animation();
    ~Animation() override;

    AnimationClip* clip = nullptr;      // the default clip
    std::vector<AnimationClip*> clips;  // others it can play by name
    bool playAutomatically = true;
    ClipWrap wrap = ClipWrap::FromClip;
    float speed = 1;

    // Plays the default clip from its start.
    void Play();
    // Plays the clip of that name (the asset name, "Effects/MaskOpen", or its last part, "MaskOpen") from
    // its start: the default clip or one of `clips`. False, and nothing changes, when there is none.
    bool Play(std::string_view clipName);
    void Stop();
    bool IsPlaying() const { return _playing != nullptr; }
    bool IsPlaying(std::string_view clipName) const;
    const AnimationClip* CurrentClip() const { return _playing; }
    float Time() const { return _time; }

    void OnEnable() override;
    void OnDisable() override;
    void Evaluate(float dt) override;

private:
    bool Loops() const;
    BoundClip* BindingFor(AnimationClip* c);
    void StartClip(AnimationClip* c);

    AnimationClip* _playing = nullptr;
    float _time = 0;
    bool _fresh = false;
    uint32_t _serial = 0;
    std::vector<BoundClip> _bound;
};

}  // namespace Engine
