#pragma once
// Removes whatever ground-breakable thing (a DestroyOnCollideEnvironment) runs into its area, without
// that thing's explosion: a shield that swallows shots. Needs a rigid body and a box collider.
#include "Engine/Core/Behaviour.h"

namespace Features {

class DestroyCollidedDestroyables : public Engine::Behaviour {
    RR_TYPE(DestroyCollidedDestroyables)
public:
    void OnTriggerEnter2D(Engine::Collider2D* other) override;
};

}  // namespace Features
