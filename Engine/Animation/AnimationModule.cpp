/*
 * Owns the animation system and lends it to the world as a plain pointer, so Stop takes it out of
 * the world before freeing it.
 */
#include "Engine/Animation/AnimationModule.h"

#include "Engine/Animation/AnimationSystem.h"

namespace Engine {

AnimationModule::AnimationModule() = default;
AnimationModule::~AnimationModule() = default;

bool AnimationModule::Start(World& world, const Options&, std::string&) {
    _world = &world;
    _system = std::make_unique<AnimationSystem>(world);
    world.AddSystem(_system.get());
    return true;
}

void AnimationModule::Stop() {
    if (_world && _system) _world->RemoveSystem(_system.get());
    _system.reset();
    _world = nullptr;
}

}  // namespace Engine
