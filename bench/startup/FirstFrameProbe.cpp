// Preloaded (LD_PRELOAD) into a program to time its first presented frame the same way for any SDL
// program: right after the first SDL_GL_SwapWindow returns, it appends one line to the file named by
// $FIRST_FRAME_LOG — the monotonic clock in seconds and the peak resident memory so far in KiB — and,
// unless $FIRST_FRAME_EXIT is "0", ends the program at once. tools/measure_startup.py uses it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct SDL_Window;

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static bool seen = false;
    if (real) real(window);
    if (seen) return;
    seen = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (const char* log = std::getenv("FIRST_FRAME_LOG"); log && *log) {
        char line[128];
        int n = std::snprintf(line, sizeof line, "first_frame %lld.%09ld maxrss_kib %ld\n",
                              static_cast<long long>(now.tv_sec), now.tv_nsec, usage.ru_maxrss);
        int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (write(fd, line, static_cast<size_t>(n)) != n)
                std::fputs("first-frame probe: short write\n", stderr);
            close(fd);
        }
    }
    const char* exitEnv = std::getenv("FIRST_FRAME_EXIT");
    if (!exitEnv || std::strcmp(exitEnv, "0") != 0) _exit(0);
}
