#pragma once
// Internal to the render module: the SDL window behind Window's static calls.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Render/Window.h"

namespace Engine {

struct WindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = true;
    Resolution resolution{Window::DefaultWidth, Window::DefaultHeight};
    bool fullScreen = false;
    std::vector<Resolution> resolutions;  // cached from the display
    bool videoForDisplayQuery = false;    // SDL's video started by Window::LargestDisplayHeight
    std::vector<Resolution> virtualResolutions{{1280, 720}, {1920, 1080}};
    int targetFrameRate = 60;
    bool vsync = false;
    bool pumpsEvents = true;
    bool cursorVisible = true;
    std::function<void(bool)> fullScreenShortcut;
    // Events of this frame.
    bool focus = true, focusLost = false, focusGained = false, resized = false, closeRequested = false;
    // Drawable size and the letterboxed picture inside it.
    int drawableW = Window::DefaultWidth, drawableH = Window::DefaultHeight;
    int viewX = 0, viewY = 0, viewW = Window::DefaultWidth, viewH = Window::DefaultHeight;
    // Frame pacing.
    double nextFrame = 0, lastPace = 0;
};

WindowState& WS();
bool OpenWindow(std::string& error);
void CloseWindow();
void PumpWindowEvents();
void ClearWindowFrameFlags();
void UpdateViewport();
double PaceWindowFrame();

}  // namespace Engine
