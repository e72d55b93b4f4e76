/*
 * Passes each message to one process-wide sink, or to stderr while none is installed.
 */
#include "Engine/Core/Log.h"

#include <cstdio>

namespace Engine::Log {
namespace {
// Built on first use, so logging also works during other files' static initialisation.
Sink& Current() {
    static Sink s;
    return s;
}
}  // namespace

void Write(Level level, const std::string& message) {
    if (Current()) {
        Current()(level, message);
        return;
    }
    const char* tag = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "rotrunner: %s%s\n", tag, message.c_str());
}

Sink SetSink(Sink sink) {
    Sink old = std::move(Current());
    Current() = std::move(sink);
    return old;
}

}  // namespace Engine::Log
