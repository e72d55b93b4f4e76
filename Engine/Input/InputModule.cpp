#include "Engine/Input/InputModule.h"

#include "Engine/Input/InputSystem.h"

namespace Engine {

InputModule::InputModule() = default;
InputModule::~InputModule() = default;

bool InputModule::Start(World& world, const Options& options, std::string& error) {
    _system = std::make_unique<InputSystem>();
    return _system->Start(world, options, error);
}

double InputModule::FrameTime(double dt) {
    return _system ? _system->FrameTime(dt) : dt;
}

void InputModule::Stop() {
    if (_system) _system->Stop();
    _system.reset();
}

}  // namespace Engine
