#pragma once
// The super run, carried by an orb's addition: while its object lives the hero runs at SuperRunSpeed,
// cannot be hurt, and the camera moves ahead of it. Its end gives back the run speed the hero had.
#include "Engine/Core/Behaviour.h"

namespace Entities {

class SuperRunShield : public Engine::Behaviour {
    RR_TYPE(SuperRunShield)
public:
    static constexpr float SuperRunSpeed = 20;
    // The camera leads by this much more while the run lasts.
    static constexpr float CameraLead = 8;
    static constexpr float StartOffsetSpeed = 16;
    static constexpr float EndOffsetSpeed = 8;

    float InitialRunSpeed() const { return _initialRunSpeed; }

    void Start() override;
    void OnDestroy() override;

private:
    float _initialRunSpeed = 0;
    bool _started = false;
};

}  // namespace Entities
