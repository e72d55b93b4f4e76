/*
 * Ties the world, the platform modules and the frame loop together. Modules are added first, Start
 * starts them and loads the scene, Run repeats Step until something ends the loop, and Stop shuts
 * the modules down in reverse.
 */
#include "Engine/App/Application.h"

#include <chrono>

#include "Engine/Core/Log.h"
#include "Engine/Data/AssetDatabase.h"

namespace Engine {

namespace {
Application* g_app = nullptr;
double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Application::Application(Options options) : _options(std::move(options)), _world(std::make_unique<World>()) {
    g_app = this;
    _world->random().Seed(_options.seed);
    _world->SetSceneLoader(&AssetDatabase::BuildScene);
    _world->onSceneLoaded = &AssetDatabase::SceneLoaded;
}

Application::~Application() {
    // Modules stop while the world still exists. The world is then dropped before the module
    // objects, the reverse of what the member order would do by itself.
    Stop();
    _world.reset();
    _modules.clear();
    if (g_app == this) g_app = nullptr;
}

void Application::Stop() {
    if (_stopped) return;
    // Set before the loop, so a Stop called from within a module's Stop does nothing.
    _stopped = true;
    for (auto it = _modules.rbegin(); it != _modules.rend(); ++it) (*it)->Stop();
}

void Application::ReportFailure(const std::string& message) {
    Log::Error(message);
    _failed = true;
}

Application* Application::Current() {
    return g_app;
}

bool Application::Start(const std::string& startScene, std::string& error) {
    for (auto& m : _modules)
        if (!m->Start(*_world, _options, error)) return false;
    std::string scene = _options.scene.empty() ? startScene : _options.scene;
    if (scene.empty()) return true;
    if (!_world->LoadSceneNow(scene, error)) return false;
    _lastTime = Now();
    return true;
}

void Application::Step() {
    double dt = _options.frameTime;
    if (!_options.headless) {
        double paced = -1;
        for (auto& m : _modules) {
            // If several modules pace the frame, the last one added wins.
            double p = m->PaceFrame();
            if (p >= 0) paced = p;
        }
        double now = Now();
        dt = paced >= 0 ? paced : now - _lastTime;
        _lastTime = now;
    }
    for (auto& m : _modules) dt = m->FrameTime(dt);
    _world->Frame(dt);
}

void Application::Run() {
    // Restarts the clock, so time spent between Start and Run does not enter the first frame.
    _lastTime = Now();
    while (!_quit) {
        if (_options.frames >= 0 && static_cast<long>(_world->clock().frameCount) >= _options.frames) break;
        for (auto& m : _modules)
            if (!m->KeepRunning()) _quit = true;
        if (_quit) break;
        Step();
    }
}

}  // namespace Engine
