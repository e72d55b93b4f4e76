/*
 * Owns a RenderSystem from Start until Stop and forwards the application's calls to it. With none
 * alive, KeepRunning answers true, so the run goes on, and PaceFrame answers -1.
 */
#include "Engine/Render/RenderModule.h"

#include "Engine/Render/RenderSystem.h"

namespace Engine {

RenderModule::RenderModule() = default;
RenderModule::~RenderModule() = default;

bool RenderModule::Start(World& world, const Options& options, std::string& error) {
    _system = std::make_unique<RenderSystem>();
    return _system->Start(world, options, error);
}

void RenderModule::Stop() {
    if (_system) _system->Stop();
    _system.reset();
}

bool RenderModule::KeepRunning() {
    return !_system || _system->KeepRunning();
}

double RenderModule::PaceFrame() {
    return _system ? _system->PaceFrame() : -1;
}

}  // namespace Engine
