/*
 * Schedules the object's removal once, in Start; equal bounds, such as the default 5 and 5, give a
 * fixed lifetime.
 */
#include "Scripts/Features/DestroyAfter.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"

namespace Features {

RR_REGISTER(DestroyAfter, Engine::Behaviour) {
    RR_FIELD(minLife);
    RR_FIELD(maxLife);
}

void DestroyAfter::Start() {
    gameObject()->world()->Destroy(gameObject(), Engine::Random::Range(minLife, maxLife));
}

}  // namespace Features
