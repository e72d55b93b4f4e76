/*
 * Makes and removes scratch folders, diverts the engine's log into a list, and registers the
 * components that scenario tests use. Probe callbacks append "tag.Event" to the single list behind
 * Events(), shared by all probes and not emptied here. The start, fixed and update hooks run after
 * their event is logged, so whatever a hook causes appears later in the list.
 */
#include "tests/Support/TestSupport.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Register.h"

namespace TestSupport {

TempDir::TempDir() {
    // The counter separates folders within one process and the process id those of parallel ones.
    // Ids get reused, so leftovers under the same name are removed first.
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("rotrunner-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    _path = base.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw on a failed removal; an exception leaving a destructor
    // would end the program.
    std::filesystem::remove_all(_path, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    WriteTo((std::filesystem::path(_path) / relative).string(), text);
}

void TempDir::WriteTo(const std::string& path, const std::string& text) {
    std::filesystem::path p(path);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

LogCapture::LogCapture() {
    // The sink holds `this`, so the object must stay where it is while it captures. Nested
    // captures have to end in reverse order, since each puts back the sink it found.
    _old = Engine::Log::SetSink([this](Engine::Log::Level, const std::string& m) { messages.push_back(m); });
}
LogCapture::~LogCapture() {
    Engine::Log::SetSink(std::move(_old));
}
std::string LogCapture::All() const {
    std::string s;
    for (auto& m : messages) s += m + "\n";
    return s;
}

std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

RR_REGISTER(Probe, Engine::Behaviour) {
    RR_FIELD(tag);
    RR_FIELD(number);
    RR_FIELD(speed);
    RR_FIELD(other);
    RR_FIELD(otherProbe);
    RR_FIELD(onPing);
    RR_FIELD(onNumber);
    RR_METHOD(Action_Ping);
    RR_METHOD(SetNumber);
}

RR_REGISTER(Marker, Engine::Component) {
    RR_FIELD(label);
}

void Probe::Log(const char* what) {
    Events().push_back(tag + "." + what);
}
void Probe::Awake() {
    Log("Awake");
}
void Probe::OnEnable() {
    Log("OnEnable");
}
void Probe::Start() {
    Log("Start");
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (onStart) onStart(*this);
}
void Probe::FixedUpdate() {
    Log("Fixed");
    if (onFixed) onFixed(*this);
}
void Probe::Update() {
    Log("Update");
    if (onUpdate) onUpdate(*this);
}
void Probe::LateUpdate() {
    Log("Late");
}
void Probe::OnDisable() {
    Log("OnDisable");
}
void Probe::OnDestroy() {
    Log("OnDestroy");
}
void Probe::Action_Ping() {
    ++pings;
    Log("Ping");
}
void Probe::SetNumber(int n) {
    lastNumber = n;
}

}  // namespace TestSupport
