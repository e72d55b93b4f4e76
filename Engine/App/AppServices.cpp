/*
 * Gives game code a few application services as free functions: version text, quitting and opening
 * web addresses. OpenURL checks the address, then hands it to the opener set by SetURLOpener or,
 * without one, starts xdg-open and waits briefly for its result.
 */
#include "Engine/App/AppServices.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "Engine/App/Application.h"
#include "Engine/Core/Log.h"

extern char** environ;

namespace Engine::App {

std::string VersionText() {
#ifdef ROTRUNNER_VERSION
    return std::string("Rotrunner ") + ROTRUNNER_VERSION;
#else
    return "Rotrunner";
#endif
}

void Quit() {
    // Without a current Application this does nothing.
    if (Application* app = Application::Current()) app->Quit();
}

bool IsOpenableURL(const std::string& url) {
    size_t rest;
    if (url.rfind("https://", 0) == 0)
        rest = 8;
    else if (url.rfind("http://", 0) == 0)
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url[rest] == '/') return false;
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, are not taken for negative values
    // and refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

namespace {
std::function<bool(const std::string&)>& Opener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}
}  // namespace

void SetURLOpener(std::function<bool(const std::string&)> opener) {
    Opener() = std::move(opener);
}

bool OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Log::Warning("not opening \"" + url + "\": only http:// and https:// addresses are opened");
        return false;
    }
    if (Opener()) return Opener()(url);
    // The address goes to the opener as one argument, never through a shell.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so the text comes from rc and not from
        // errno.
        Log::Warning(std::string("cannot start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // xdg-open hands the address on and exits quickly; reap it without blocking the frame if it lingers.
    int status = 0;
    // At most 50 waits of 2 ms, about 100 ms in all; an opener still running after that counts as
    // started.
    for (int i = 0; i < 50; ++i) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0) return true;
        struct timespec ts {
            0, 2'000'000
        };
        nanosleep(&ts, nullptr);
    }
    return true;
}

}  // namespace Engine::App
