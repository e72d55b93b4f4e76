#pragma once
// The player's devices as the current frame sees them. The input system updates this state once, at the
// start of each frame; everything read during the frame sees the same values.
//
// Screen positions are in pixels of the window's drawable area with y pointing up: (0, 0) is the
// bottom-left pixel, (width - 1, height - 1) the top-right one.
//
// Touch is the pointer: the first finger down is mouse button 0 at the finger's position. Further fingers
// show up only as pointer events (ids 16 and up), so touch buttons pressed together all get their press.
#include <cstdint>
#include <functional>
#include <string_view>

#include "Engine/Core/Math.h"
#include "Engine/Input/KeyCode.h"

namespace Engine {

// Device-independent buttons. Pads drive all of them; the keyboard drives the navigation ones (arrows,
// Return and keypad Enter for Confirm, Escape for Back and Pause). The four numbered action buttons come
// from pads only (see PadMapping.h); the game gives them its own meaning and names, and on the keyboard
// reads its own rebindable keys for them.
enum class VirtualButton : int {
    Action0,
    Action1,
    Action2,
    Action3,
    Confirm,
    Back,
    Up,
    Down,
    Left,
    Right,
    Pause,
};
inline constexpr int VirtualButtonCount = 11;
// The name recordings store for a button: "Confirm", ..., and "Action0" to "Action3" until the game names
// them. A button also reads back from its number name after the game renamed it.
const char* VirtualButtonName(VirtualButton b);
bool VirtualButtonFromName(std::string_view name, VirtualButton& out);
// Names an action button (Action0 to Action3) once at start-up. False for a navigation button, or a name
// empty or taken by another button.
bool SetVirtualButtonName(VirtualButton b, std::string_view name);

// A pointer going down or up this frame. Pointer ids 0 to 6 are mouse buttons (0 is also the first
// finger); 16 and up are further fingers.
struct PointerEvent {
    int pointer = 0;
    bool down = false;
    Vec2 position;
};

class Input {
public:
    // Keys (mouse buttons are keys Mouse0 to Mouse6 as well).
    static bool GetKeyDown(KeyCode k);  // went down this frame
    static bool GetKey(KeyCode k);      // is held
    static bool GetKeyUp(KeyCode k);    // went up this frame
    // A keyboard key or mouse button went down this frame (pads do not count: they have no key code).
    static bool AnyKeyDown();
    static bool AnyKey();
    // The key of this frame's key-press event: the first keyboard key that went down this frame, None if
    // none did. Mouse presses are not key events.
    static KeyCode CurrentEventKey();

    // Mouse buttons 0 (left), 1 (right), 2 (middle), 3 and 4 (side buttons).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MousePosition();
    // How far the wheel turned this frame, in steps; y is positive away from the player.
    static Vec2 MouseScrollDelta();

    // This frame's pointer presses and releases in the order they happened (at most PointerEventLimit).
    static constexpr int PointerEventLimit = 32;
    static int PointerEventCount();
    static const PointerEvent& GetPointerEvent(int index);

    static bool GetButtonDown(VirtualButton b);
    static bool GetButton(VirtualButton b);
    static bool GetButtonUp(VirtualButton b);

    // Phone-style play (the --touch option).
    static bool IsMobilePlatform();
    static void SetMobilePlatform(bool on);

    // Screen point to world point through the main camera. The drawing module installs the conversion;
    // without one the screen point comes back unchanged.
    using ScreenToWorldFunction = std::function<Vec2(Vec2 screenPoint)>;
    static void SetScreenToWorld(ScreenToWorldFunction f);
    static bool HasScreenToWorld();
    static Vec2 ScreenToWorldPoint(Vec2 screenPoint);
};

}  // namespace Engine
