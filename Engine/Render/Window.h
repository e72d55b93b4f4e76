#pragma once
// The game's window: screen mode, resolution, frame rate and the window's own events. Every call also
// works in headless runs, on a virtual display that never shows anything.
//
// The resolution is the picture's logical size: the window may be resized freely and full screen
// always covers the desktop, and the picture keeps the resolution's aspect with black bars (letterbox).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Math.h"

namespace Engine {

struct Resolution {
    int width = 0, height = 0;
    constexpr bool operator==(const Resolution&) const = default;
};

class Window {
public:
    static constexpr int DefaultWidth = 960;
    static constexpr int DefaultHeight = 600;

    // The display's full-screen resolutions, smallest first (by width, then height), without repeats.
    static const std::vector<Resolution>& Resolutions();
    // Height in pixels of the display's largest full-screen mode: the most a picture can be shown on.
    // Asks the display before the window opens too (starting SDL's video for the window to come);
    // 0 when there is no display.
    static int LargestDisplayHeight();
    // The current logical resolution.
    static Resolution CurrentResolution();
    // Windowed: the window takes this size. Full screen: the desktop is covered and the picture keeps
    // this resolution's aspect.
    static void SetResolution(int width, int height, bool fullScreen);
    static bool IsFullScreen();
    static void SetFullScreen(bool fullScreen);
    // Alt+Return asks for the other screen mode. Without a handler the window switches by itself; the
    // game hands its own switch here so that its stored setting follows (an empty handler: the default).
    static void SetFullScreenShortcut(std::function<void(bool fullScreen)> handler);

    // The mouse pointer over the window (headless runs keep the flag only).
    static bool IsCursorVisible();
    static void SetCursorVisible(bool visible);

    // Frames per second the frame limiter aims at; 0 or less: as fast as the driver goes.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Whether the driver's vertical sync is on (never under Xvfb).
    static bool HasVsync();

    // The letterboxed picture inside the window's drawable area, in pixels from its bottom-left.
    static void Viewport(int& x, int& y, int& width, int& height);
    // Drawable size of the whole window in pixels.
    static Vec2 DrawableSize();

    // Window events of this frame (set while events are pumped, at the start of the frame).
    static bool HasFocus();
    static bool FocusLostThisFrame();
    static bool FocusGainedThisFrame();
    static bool ResizedThisFrame();
    static bool CloseRequested();

    // The input module owns SDL's event queue once it runs: it turns this off and hands every event
    // (a const SDL_Event*) to HandleEvent. Until then the window pumps the queue itself.
    static void SetPumpsEvents(bool pumps);
    static void HandleEvent(const void* sdlEvent);

    // Headless runs: the list of resolutions the virtual display reports (tests of screen-mode code).
    static void SetVirtualResolutions(std::vector<Resolution> list);
};

}  // namespace Engine
