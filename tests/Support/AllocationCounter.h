#pragma once
// Counts heap allocations made by the test program (the global operator new is replaced), so a test can
// show that a stretch of code allocates nothing.
#include <cstddef>

namespace TestSupport {
size_t AllocationCount();
}
