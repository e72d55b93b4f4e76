// The game's entry point.
#include <malloc.h>

#include "Scripts/Core/GameProgram.h"

int main(int argc, char** argv) {
    // Large buffers (decoded pictures, atlas pages before upload, parsed files) are mapped on their
    // own and go back to the system when freed, instead of raising the heap for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    return Core::GameProgram::Run(argc, argv);
}
