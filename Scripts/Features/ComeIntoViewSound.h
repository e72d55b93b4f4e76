#pragma once
// A sound each time the object comes into a camera's view (its sprite's box, or its position when it has
// no sprite, enters a camera's view rectangle).
#include "Engine/Core/Behaviour.h"

namespace Engine {
class AudioClip;
}

namespace Features {

class ComeIntoViewSound : public Engine::Behaviour {
    RR_TYPE(ComeIntoViewSound)
public:
    Engine::AudioClip* sound = nullptr;

    void LateUpdate() override;

private:
    bool InView() const;
    bool _visible = false;
};

}  // namespace Features
