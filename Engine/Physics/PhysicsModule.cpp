/*
 * Holds the world's PhysicsSystem from Start to Stop; constructor and destructor sit here because
 * unique_ptr needs the complete type.
 */
#include "Engine/Physics/PhysicsModule.h"

#include "Engine/Physics/PhysicsSystem.h"

namespace Engine {

PhysicsModule::PhysicsModule() = default;
PhysicsModule::~PhysicsModule() = default;

bool PhysicsModule::Start(World& world, const Options&, std::string&) {
    _system = std::make_unique<PhysicsSystem>(world);
    return true;
}

void PhysicsModule::Stop() {
    _system.reset();
}

}  // namespace Engine
