#pragma once
// A prop that falls away the first time the hero touches it: a sound, 0.5 rage for the hero, then it
// drops faster every frame, turning slowly, and is gone a second later.
#include "Engine/Core/Behaviour.h"

namespace Engine {
class AudioClip;
}

namespace Features {

class DropOnTouch : public Engine::Behaviour {
    RR_TYPE(DropOnTouch)
public:
    static constexpr float TouchRage = 0.5f;
    static constexpr float Lifetime = 1;

    Engine::AudioClip* dropSound = nullptr;

    bool Triggered() const { return _triggered; }

    void Update() override;
    void OnTriggerEnter2D(Engine::Collider2D* other) override;

private:
    bool _triggered = false;
    float _dropSpeed = 0;
};

}  // namespace Features
