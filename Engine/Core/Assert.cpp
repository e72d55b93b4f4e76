/*
 * Turns a failed check into one line of text, then either prints it and ends the process or logs
 * it once per caller-held flag.
 */
#include "Engine/Core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Engine/Core/Log.h"

namespace Engine::detail {

namespace {
std::string Text(const char* file, int line, const char* condition, const char* message) {
    return std::string(file) + ":" + std::to_string(line) + ": " + message + " (" + condition + " is false)";
}
}  // namespace

void AssertAbort(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "%s\n", Text(file, line, condition, message).c_str());
    std::fflush(stderr);
    std::abort();
}

void AssertReport(const char* file, int line, const char* condition, const char* message, bool& reported) {
    if (reported) return;
    // Set before logging, so the same check failing again while the message is written returns at
    // once.
    reported = true;
    Log::Error(Text(file, line, condition, message));
}

}  // namespace Engine::detail
