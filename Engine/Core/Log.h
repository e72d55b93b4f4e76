#pragma once
// Messages for the person who made a mistake in data or setup. The default sink writes to stderr;
// tests and the interface install their own.
#include <functional>
#include <string>

namespace Engine::Log {

enum class Level { Info, Warning, Error };
using Sink = std::function<void(Level, const std::string&)>;

void Write(Level level, const std::string& message);
inline void Info(const std::string& m) {
    Write(Level::Info, m);
}
inline void Warning(const std::string& m) {
    Write(Level::Warning, m);
}
inline void Error(const std::string& m) {
    Write(Level::Error, m);
}
// Installs `sink` and returns the one it replaces; an empty sink restores stderr.
Sink SetSink(Sink sink);

}  // namespace Engine::Log
