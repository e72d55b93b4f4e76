#pragma once
// Gives the application its interface: app.AddModule(std::make_unique<UIModule>()). Loads the font (a
// clear error when none is found) and the style sheet; in windowed runs the interface takes SDL's mouse,
// wheel, text and key events from the input module's event path, so add it after the input module.
#include <memory>

#include "Engine/App/PlatformModule.h"
#include "Engine/UI/UIBase.h"

namespace Engine {

class UISystem;

class UIModule final : public PlatformModule {
public:
    UIModule();
    ~UIModule() override;
    bool Start(World& world, const Options& options, std::string& error) override;
    void Stop() override;
    // Run calls this before every frame: the second call comes once the first frame is presented.
    bool KeepRunning() override;
    UISystem* system() const { return _system.get(); }

private:
    std::unique_ptr<UISystem> _system;
    int _listener = -1;
    bool _textInputChecked = false;
    int _framesBegun = 0;  // frames Run has begun; tests that step frames themselves begin none
    bool _textInputWaiting = false;
    Rect _textInputRect;
};

}  // namespace Engine
