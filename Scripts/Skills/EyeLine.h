#pragma once
// A row of eyes from Point1 towards Point2 that bob in a wave running along the row; the pupils look
// at Point2. Hidden while the two points coincide.
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Math.h"

namespace Skills {

class EyeLine : public Engine::Behaviour {
    RR_TYPE(EyeLine)
public:
    std::vector<Engine::Ref<Engine::GameObject>>
        eyes;  // in order from Point1; each one's first child is its pupil

    Engine::Vec2 Point1;
    Engine::Vec2 Point2;

    void Start() override;
    void Update() override;

private:
    float _time = 0;
    std::vector<Engine::Ref<Engine::GameObject>> _eyeBlacks;
};

}  // namespace Skills
