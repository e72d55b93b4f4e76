#pragma once
// The mask that covers the switch into a stage: it survives the scene load, waits until the stage's
// gaming manager has started, then plays its opening clip and is removed half a second later.
#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Routine.h"

namespace Engine {
class Animation;
}

namespace VisualEffects {

class EnterGameMask : public Engine::Behaviour {
    RR_TYPE(EnterGameMask)
public:
    static constexpr float OpenTime = 0.5f;  // the opening clip's length

    void Awake() override;

private:
    Engine::Routine Open();

    Engine::Animation* _animation = nullptr;
};

}  // namespace VisualEffects
