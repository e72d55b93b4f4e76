#pragma once
// Spins its object about z at `speed` turns per second, after `delay` seconds of game time. With
// `ignoreTimeScale` it keeps turning while the game is paused (the delay still waits for game time).
#include "Engine/Core/Behaviour.h"

namespace Features {

class RotateController : public Engine::Behaviour {
    RR_TYPE(RotateController)
public:
    float speed = 1;  // turns per second
    bool ignoreTimeScale = false;
    bool useAbsoluteRotation = false;  // sets the world angle instead of turning from the current one
    bool randomInitialRotation = false;
    float delay = 0;

    float RotationAngle() const { return _rotation; }

    void Awake() override;
    void Update() override;

private:
    float _rotation = 0;
};

}  // namespace Features
