#pragma once
// The drawing module: opens the window and the GL context, paces frames and draws every camera, then
// the interface's draw list. Add it to the Application after the modules whose systems fill the
// interface's draw list in their own Draw step (see CanvasDrawList.h). Headless runs open no window
// and draw nothing; components, cameras and conversions still work.
#include <memory>
#include <string>

#include "Engine/App/Options.h"
#include "Engine/Core/World.h"

namespace Engine {

class RenderSystem final : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    bool Start(World& world, const Options& options, std::string& error);
    void Stop();
    bool KeepRunning();
    double PaceFrame();

    void BeginFrame() override;
    void Draw() override;

    // Draw calls of the last frame (batches of the world and the interface).
    static int DrawCallsLastFrame();
    static int SpritesLastFrame();

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    World* _world = nullptr;
};

}  // namespace Engine
