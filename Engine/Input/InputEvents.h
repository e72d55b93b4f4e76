#pragma once
// Device changes in a device-independent form. The input system turns SDL's events into these; replays
// store them; tests and tools feed them directly.
#include <cstdint>

#include "Engine/Input/Input.h"

namespace Engine {

enum class InputEventKind : uint8_t {
    KeyDown,
    KeyUp,
    PointerDown,
    PointerUp,
    PointerMove,
    ButtonDown,  // a pad made a virtual button go down (one press per pad that holds it)
    ButtonUp,
    Scroll,  // the wheel turned; `position` holds the amount (y up, in wheel steps)
};

struct InputEvent {
    InputEventKind kind = InputEventKind::KeyDown;
    KeyCode key = KeyCode::None;                    // KeyDown, KeyUp
    int pointer = 0;                                // PointerDown, PointerUp
    Vec2 position;                                  // Pointer events
    VirtualButton button = VirtualButton::Action0;  // ButtonDown, ButtonUp

    static InputEvent Key(KeyCode k, bool down) {
        InputEvent e;
        e.kind = down ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        e.key = k;
        return e;
    }
    static InputEvent Pointer(int pointer, bool down, Vec2 position) {
        InputEvent e;
        e.kind = down ? InputEventKind::PointerDown : InputEventKind::PointerUp;
        e.pointer = pointer;
        e.position = position;
        return e;
    }
    static InputEvent Move(Vec2 position) {
        InputEvent e;
        e.kind = InputEventKind::PointerMove;
        e.position = position;
        return e;
    }
    static InputEvent Scroll(Vec2 amount) {
        InputEvent e;
        e.kind = InputEventKind::Scroll;
        e.position = amount;
        return e;
    }
    static InputEvent Button(VirtualButton b, bool down) {
        InputEvent e;
        e.kind = down ? InputEventKind::ButtonDown : InputEventKind::ButtonUp;
        e.button = b;
        return e;
    }
    bool operator==(const InputEvent& o) const {
        return kind == o.kind && key == o.key && pointer == o.pointer && position == o.position &&
               button == o.button;
    }
};

// The state behind Input, fed by the input system (and by tests).
namespace InputState {
// Starts a new frame: the previous frame's presses and releases are forgotten.
void NewFrame();
void Apply(const InputEvent& e);
// The keys held now (mouse buttons included), into the caller's buffer; gives how many were written.
int HeldKeys(KeyCode* out, int capacity);
// Back to nothing held and no frame seen (tests).
void Reset();
}  // namespace InputState

}  // namespace Engine
