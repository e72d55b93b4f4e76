/*
 * Registers Event_Destroy as a method and, when it is called, removes the object if it has a
 * world.
 */
#include "Scripts/Features/DestroyByAnimation.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"

namespace Features {

RR_REGISTER(DestroyByAnimation, Engine::Behaviour) {
    RR_METHOD(Event_Destroy);
}

void DestroyByAnimation::Event_Destroy() {
    if (Engine::World* w = gameObject()->world()) w->Destroy(gameObject());
}

}  // namespace Features
