#pragma once
// Checks of the contracts the engine's callers must keep (call order, state), not of data: bad data gets a
// message naming the file and field instead.
//
//   if (!RR_ASSERT(!inStep, "contacts drained inside the physics step")) return;
//
// Debug builds stop at once with the file, the line, the condition and the message, so the broken call is
// on the stack. Release builds report it (once per place) and go on: RR_ASSERT is then false, and the
// caller's fallback keeps the game running as it did before the check existed.
namespace Engine::detail {
[[noreturn]] void AssertAbort(const char* file, int line, const char* condition, const char* message);
void AssertReport(const char* file, int line, const char* condition, const char* message, bool& reported);
}  // namespace Engine::detail

#ifdef NDEBUG
#define RR_ASSERT(condition, message)                                              \
    ((condition) ? true : ([](const char* file, int line) {                        \
        static bool reported = false;                                              \
        ::Engine::detail::AssertReport(file, line, #condition, message, reported); \
        return false;                                                              \
    }(__FILE__, __LINE__)))
#else
#define RR_ASSERT(condition, message) \
    ((condition) ? true : (::Engine::detail::AssertAbort(__FILE__, __LINE__, #condition, message), false))
#endif
