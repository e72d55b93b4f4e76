/*
 * Puts a copy of a template under this object when an animation event asks for it.
 */
#include "Scripts/VisualEffects/AnimationEffect.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"

namespace VisualEffects {

RR_REGISTER(AnimationEffect, Engine::Behaviour) {
    RR_FIELD(effect);
    RR_FIELD(relativePosition);
    RR_METHOD(Event_SpawnEffect);
}

void AnimationEffect::Event_SpawnEffect() {
    Engine::GameObject* templ = effect.Get();
    Engine::World* world = gameObject()->world();
    // With no template or no world, the event does nothing.
    if (!templ || !world) return;
    Engine::GameObject* copy = world->Instantiate(*templ, &transform());
    const Engine::Vec3 s = transform().LocalScale();
    // Set as a local position, it replaces whatever place the copy brought from the template.
    copy->transform().SetLocalPosition({relativePosition.x * s.x, relativePosition.y * s.y, 0});
}

}  // namespace VisualEffects
