#pragma once
// Shared helpers of the test suite: a temporary folder, a log sink that keeps messages, and small
// registered components for scenario tests.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/TypeMacros.h"

namespace TestSupport {

// A fresh folder, removed with the object; unique per process, so parallel test processes never meet.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }
    void Write(const std::string& relative, const std::string& text) const;
    // Writes `text` to `path`, making its folders.
    static void WriteTo(const std::string& path, const std::string& text);

private:
    std::string _path;
};

// Keeps every message written through Engine::Log while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> messages;
    std::string All() const;

private:
    Engine::Log::Sink _old;
};

// The events of every Probe, in the order they happened: "A.Awake", "B.Update"...
std::vector<std::string>& Events();

// A behaviour that logs its lifecycle; hooks let a test act inside a callback.
class Probe : public Engine::Behaviour {
    RR_TYPE(Probe)
public:
    std::string tag;
    int number = 0;
    float speed = 1.5f;
    Engine::Ref<Engine::GameObject> other;
    Engine::Ref<Probe> otherProbe;
    Engine::Event<> onPing;
    Engine::Event<int> onNumber;

    std::function<void(Probe&)> onUpdate, onFixed, onStart;
    int pings = 0;
    int lastNumber = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Action_Ping();
    void SetNumber(int n);

private:
    void Log(const char* what);
};

// A component with no per-frame callbacks at all.
class Marker : public Engine::Component {
    RR_TYPE(Marker)
public:
    std::string label;
};

}  // namespace TestSupport
