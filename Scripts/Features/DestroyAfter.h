#pragma once
// Ends its object after a random lifetime drawn on its first frame: effects and debris that must not
// gather over a long stage.
#include "Engine/Core/Behaviour.h"

namespace Features {

class DestroyAfter : public Engine::Behaviour {
    RR_TYPE(DestroyAfter)
public:
    float minLife = 5;  // seconds
    float maxLife = 5;

    void Start() override;
};

}  // namespace Features
