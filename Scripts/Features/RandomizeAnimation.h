#pragma once
// Keeps neighbouring copies of animated decoration out of step: an animator gets a speed between 0.8 and
// 1.2 and starts `animationName` at a random point of it; a simple clip player starts after a random
// delay of up to a second instead.
#include <string>

#include "Engine/Core/Behaviour.h"

namespace Engine {
class Animation;
}

namespace Features {

class RandomizeAnimation : public Engine::Behaviour {
    RR_TYPE(RandomizeAnimation)
public:
    std::string animationName;

    void Start() override;
    void StartAnimation();

private:
    Engine::Ref<Engine::Animation> _animation;
};

}  // namespace Features
