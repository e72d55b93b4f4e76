#pragma once
// Gives the application its window and drawing: app.AddModule(std::make_unique<RenderModule>()). Add it
// after the modules whose systems fill the interface's draw list in their own Draw step.
#include <memory>

#include "Engine/App/PlatformModule.h"

namespace Engine {

class RenderSystem;

class RenderModule final : public PlatformModule {
public:
    RenderModule();
    ~RenderModule() override;
    bool Start(World& world, const Options& options, std::string& error) override;
    void Stop() override;
    bool KeepRunning() override;
    double PaceFrame() override;
    RenderSystem* system() const { return _system.get(); }

private:
    std::unique_ptr<RenderSystem> _system;
};

}  // namespace Engine
