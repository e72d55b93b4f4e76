#pragma once
// Phones: asks for 60 frames per second on creation. On the desktop the frame rate is left alone.
#include "Engine/Core/Behaviour.h"

namespace Player {

class FPSSetter : public Engine::Behaviour {
    RR_TYPE(FPSSetter)
public:
    static constexpr int MobileFrameRate = 60;
    void Awake() override;
};

}  // namespace Player
