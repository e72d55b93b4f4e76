/*
 * Opens the game window with its OpenGL context, tracks its size, focus and events, and paces
 * frames. All functions work on the one WindowState returned by WS(), which also holds the
 * settings used without a window, so resolution, full screen and cursor can be chosen before
 * OpenWindow and take effect there. SDL events reach HandleEvent, either from PumpWindowEvents or
 * from an outside caller, and set flags that last until ClearWindowFrameFlags. Size changes end in
 * UpdateViewport, which fits the picture into the drawable area.
 */
#include "Engine/Render/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Engine/Core/Log.h"
#include "Engine/Input/SdlEvents.h"
#include "Engine/Render/WindowState.h"

namespace Engine {

WindowState& WS() {
    static WindowState s;
    return s;
}

namespace {

double Now() {
    using namespace std::chrono;
    // The steady clock never jumps when the system time is set, so frame times cannot go negative.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void ApplyMode() {
    WindowState& s = WS();
    if (!s.window) {
        UpdateViewport();
        return;
    }
    if (s.fullScreen) {
        if (SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warning(std::string("cannot switch to full screen: ") + SDL_GetError());
    } else {
        // Full screen is left first, so that the size and position below apply to an ordinary
        // window.
        SDL_SetWindowFullscreen(s.window, 0);
        SDL_SetWindowSize(s.window, s.resolution.width, s.resolution.height);
        SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    UpdateViewport();
}

// SDL falls back to a display that shows nothing ("offscreen", "dummy") when no real one answers; the
// game would then run unseen for ever. Those count only when asked for by name.
bool IsInvisibleDriver(const char* driver) {
    // No driver name at all is not treated as invisible.
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A substring search, because the hint may list several drivers separated by commas.
    return !asked || !std::strstr(asked, driver);
}

std::string NoDisplayMessage() {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string where;
    if (display && *display)
        where = std::string("DISPLAY is \"") + display + "\", which cannot be reached";
    else
        where = "DISPLAY is not set";
    if (wayland && *wayland)
        where += std::string("; WAYLAND_DISPLAY \"") + wayland + "\" cannot be reached either";
    return "no display could be opened (" + where +
           "). Start the game inside a desktop session, or with --headless to run it without a window.";
}

}  // namespace

void UpdateViewport() {
    WindowState& s = WS();
    if (s.window)
        SDL_GL_GetDrawableSize(s.window, &s.drawableW, &s.drawableH);
    else
        s.drawableW = s.resolution.width, s.drawableH = s.resolution.height;
    // Largest picture of the resolution's aspect that fits, centred.
    double aspect = static_cast<double>(s.resolution.width) / std::max(1, s.resolution.height);
    // For 1920 x 1080 in a 1600 x 1200 area, h is 900 and fits, leaving bars of 150 above and
    // below. In a 2560 x 1080 area h would be 1440, so the height is held at 1080, w becomes 1920
    // and the side bars are 320.
    int w = s.drawableW, h = static_cast<int>(std::lround(w / aspect));
    if (h > s.drawableH) {
        h = s.drawableH;
        w = static_cast<int>(std::lround(h * aspect));
    }
    // At least one pixel each way, even when the drawable area is reported as zero.
    s.viewW = std::max(1, w);
    s.viewH = std::max(1, h);
    s.viewX = (s.drawableW - s.viewW) / 2;
    s.viewY = (s.drawableH - s.viewH) / 2;
}

// On failure, fills `error`, undoes the steps already taken and returns false, leaving no window,
// context or video reference behind.
bool OpenWindow(std::string& error) {
    WindowState& s = WS();
    // SDL counts the starts of a subsystem. Taking over the reference held by
    // LargestDisplayHeight, rather than adding a second, lets the single quit in CloseWindow
    // balance it.
    if (s.videoForDisplayQuery) {
        s.videoForDisplayQuery = false;  // started already; the window takes it over
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = NoDisplayMessage() + " (" + SDL_GetError() + ")";
        return false;
    }
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        error = NoDisplayMessage();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow("Rotrunner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                s.resolution.width, s.resolution.height, flags);
    if (!s.window) {
        error = std::string("cannot open the game window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        error = std::string("cannot make an OpenGL 3.3 core context (the graphics driver may be too old): ") +
                SDL_GetError();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Vsync where the driver gives it; the frame limiter paces frames either way.
    s.vsync = SDL_GL_SetSwapInterval(1) == 0;
    s.headless = false;
    s.focus = true;
    // The cached list belonged to an earlier window; Resolutions() fills it again from the display
    // this one is on.
    s.resolutions.clear();
    SDL_ShowCursor(s.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    UpdateViewport();
    return true;
}

void CloseWindow() {
    WindowState& s = WS();
    // The context goes before the window it was made for. The pointers are cleared last because
    // the video quit still depends on whether there was a window; a repeated call then releases
    // nothing twice.
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.context = nullptr;
    s.window = nullptr;
    s.headless = true;
}

void PumpWindowEvents() {
    WindowState& s = WS();
    // With pumping turned off, the queue is left alone and events must be passed to HandleEvent by
    // the caller.
    if (!s.window || !s.pumpsEvents) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Window::HandleEvent(&e);
}

void ClearWindowFrameFlags() {
    WindowState& s = WS();
    // Must run before a frame's events are handled, or their flags are lost unseen. A close
    // request is not cleared here and stays set.
    s.focusLost = s.focusGained = s.resized = false;
}

// Waits until the next frame is due when a target rate is set, and returns the seconds since the
// previous call.
double PaceWindowFrame() {
    WindowState& s = WS();
    double now = Now();
    if (s.targetFrameRate > 0) {
        double period = 1.0 / s.targetFrameRate;
        // A frame that ran long starts the schedule again instead of racing to catch up.
        if (s.nextFrame <= 0 || now - s.nextFrame > period) s.nextFrame = now;
        double wait = s.nextFrame - now;
        // Sleeps can overrun, so the last 1.5 ms are spent yielding instead: with 10 ms left it
        // sleeps 8.5 ms and then polls the clock.
        if (wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(wait - 0.0015));
        while (Now() < s.nextFrame) std::this_thread::yield();
        // Advances from the due time, not from now, so small delays do not add up: at 60 fps a
        // frame 5 ms late leaves the next due time where it was.
        s.nextFrame += period;
        now = Now();
    }
    // The first call has no earlier one to measure from and returns a nominal frame: 1/30 s at a
    // target of 30, 1/60 s with no target.
    double dt =
        s.lastPace > 0 ? now - s.lastPace : 1.0 / std::max(1, s.targetFrameRate > 0 ? s.targetFrameRate : 60);
    s.lastPace = now;
    return dt;
}

// ---- Window ----

const std::vector<Resolution>& Window::Resolutions() {
    WindowState& s = WS();
    if (!s.window) return s.virtualResolutions;
    if (s.resolutions.empty()) {
        // SDL returns a negative index on failure; the first display is used then.
        int display = std::max(0, SDL_GetWindowDisplayIndex(s.window));
        int n = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) == 0) s.resolutions.push_back({m.w, m.h});
        }
        SDL_DisplayMode desk;
        // When no mode could be listed, the desktop's own size is the one entry.
        if (s.resolutions.empty() && SDL_GetDesktopDisplayMode(display, &desk) == 0)
            s.resolutions.push_back({desk.w, desk.h});
        std::sort(s.resolutions.begin(), s.resolutions.end(), [](Resolution a, Resolution b) {
            return a.width != b.width ? a.width < b.width : a.height < b.height;
        });
        // `unique` drops only neighbouring duplicates, so it relies on the sort above. Modes that
        // differ only in refresh rate become one entry.
        s.resolutions.erase(std::unique(s.resolutions.begin(), s.resolutions.end()), s.resolutions.end());
    }
    return s.resolutions;
}

// Can be asked before there is a window. It then starts SDL video and leaves it running for later
// queries and for OpenWindow to take over. Returns 0 when no visible display can be opened.
int Window::LargestDisplayHeight() {
    WindowState& s = WS();
    if (!s.window && !s.videoForDisplayQuery) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
        if (IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return 0;
        }
        s.videoForDisplayQuery = true;
    }
    int height = 0;
    if (s.window) {
        for (const Resolution& r : Resolutions()) height = std::max(height, r.height);
        return height;
    }
    for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(0, i, &m) == 0) height = std::max(height, m.h);
    }
    SDL_DisplayMode desk;
    // The desktop mode counts too, so a display whose modes cannot be listed still gives a height.
    if (SDL_GetDesktopDisplayMode(0, &desk) == 0) height = std::max(height, desk.h);
    return height;
}

Resolution Window::CurrentResolution() {
    return WS().resolution;
}

void Window::SetResolution(int width, int height, bool fullScreen) {
    WindowState& s = WS();
    if (width <= 0 || height <= 0) {
        Log::Warning("SetResolution: " + std::to_string(width) + " × " + std::to_string(height) +
                     " is not a size; kept " + std::to_string(s.resolution.width) + " × " +
                     std::to_string(s.resolution.height));
        return;
    }
    // Stored even without a window: OpenWindow creates the window from these values.
    s.resolution = {width, height};
    s.fullScreen = fullScreen;
    ApplyMode();
}

bool Window::IsFullScreen() {
    return WS().fullScreen;
}

void Window::SetFullScreen(bool fullScreen) {
    WindowState& s = WS();
    // Skips a needless mode switch, which would also centre the window again.
    if (s.fullScreen == fullScreen) return;
    s.fullScreen = fullScreen;
    ApplyMode();
}

void Window::SetFullScreenShortcut(std::function<void(bool)> handler) {
    // Once set, the handler replaces the built-in switch: it receives the wanted state and must
    // call SetFullScreen itself for anything to change.
    WS().fullScreenShortcut = std::move(handler);
}

bool Window::IsCursorVisible() {
    return WS().cursorVisible;
}

void Window::SetCursorVisible(bool visible) {
    WindowState& s = WS();
    if (s.cursorVisible == visible) return;
    s.cursorVisible = visible;
    if (s.window) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

int Window::TargetFrameRate() {
    return WS().targetFrameRate;
}
void Window::SetTargetFrameRate(int fps) {
    WS().targetFrameRate = fps;
    // Forgets the old due time, so the next paced frame starts a new schedule. A rate of zero or
    // less turns waiting off.
    WS().nextFrame = 0;
}
bool Window::HasVsync() {
    return WS().vsync;
}

void Window::Viewport(int& x, int& y, int& width, int& height) {
    WindowState& s = WS();
    x = s.viewX, y = s.viewY, width = s.viewW, height = s.viewH;
}

Vec2 Window::DrawableSize() {
    return {static_cast<float>(WS().drawableW), static_cast<float>(WS().drawableH)};
}

bool Window::HasFocus() {
    return WS().focus;
}
bool Window::FocusLostThisFrame() {
    return WS().focusLost;
}
bool Window::FocusGainedThisFrame() {
    return WS().focusGained;
}
bool Window::ResizedThisFrame() {
    return WS().resized;
}
bool Window::CloseRequested() {
    return WS().closeRequested;
}

void Window::SetPumpsEvents(bool pumps) {
    WS().pumpsEvents = pumps;
}

void Window::HandleEvent(const void* sdlEvent) {
    // The pointer must be to an SDL_Event; the type is not checked.
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    WindowState& s = WS();
    switch (e.type) {
        case SDL_QUIT:
            s.closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    s.focus = true;
                    s.focusGained = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    s.focus = false;
                    s.focusLost = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL may send both events for one resize. Handling both is harmless, as the
                // viewport is worked out afresh from the current size.
                case SDL_WINDOWEVENT_RESIZED:
                    s.resized = true;
                    UpdateViewport();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    s.closeRequested = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding the shortcut would keep switching back and
            // forth.
            if (SdlEvents::IsFullScreenShortcut(e) && !e.key.repeat) {
                if (s.fullScreenShortcut)
                    s.fullScreenShortcut(!s.fullScreen);
                else
                    SetFullScreen(!s.fullScreen);
            }
            break;
        default:
            break;
    }
}

void Window::SetVirtualResolutions(std::vector<Resolution> list) {
    // Same order and duplicate rule as the display's own list: 1280 x 720, 800 x 600, 1280 x 720
    // becomes 800 x 600, 1280 x 720.
    std::sort(list.begin(), list.end(), [](Resolution a, Resolution b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    WS().virtualResolutions = std::move(list);
}

}  // namespace Engine
