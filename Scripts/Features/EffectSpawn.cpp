/*
 * Instantiates a timed copy of an effect in the current world; with no world it spawns nothing and
 * returns null, so a caller using the result must check it.
 */
#include "Scripts/Features/EffectSpawn.h"

#include "Engine/Core/World.h"

namespace Features {

Engine::GameObject* EffectSpawn::Spawn(const Engine::GameObject& effect, Engine::Vec2 point) {
    Engine::World* world = Engine::World::Current();
    if (!world) return nullptr;
    Engine::GameObject* copy = world->Instantiate(effect, Engine::Vec3{point.x, point.y, 0},
                                                  effect.transform().LocalEulerAngles().z);
    world->Destroy(copy, EffectLifetime);
    return copy;
}

}  // namespace Features
