#pragma once
// Engine-internal: SDL's raw events for the modules that need more than Input gives (the window: resize,
// focus, quit; the interface: text input). Include from .cpp files only; the game never sees SDL.
//
// The input system pumps SDL's queue once per frame, at the start of the frame, and hands every event to
// each listener before it turns the event into input state. Listeners run on the main thread and may add
// or remove listeners while they run.
#include <SDL.h>

#include <functional>

namespace Engine::SdlEvents {

using Listener = std::function<void(const SDL_Event&)>;

// Gives an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);
// Hands `e` to every listener (the input system's pump; tests).
void Dispatch(const SDL_Event& e);

// Alt+Return (or Alt+keypad Enter) switches full screen. The window acts on it; the input state and the
// interface never see that Return, so it presses nothing on the screen.
inline bool IsFullScreenShortcut(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    return (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace Engine::SdlEvents
