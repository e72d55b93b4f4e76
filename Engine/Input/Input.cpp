/*
 * Holds the input state of the running game in one shared object and answers queries about it.
 * Events enter through InputState::Apply, which passes them to KeyChange, PointerChange or
 * ButtonSource; these record held keys and stamp each change with the current frame number. "Down"
 * and "up" queries compare that stamp with the current frame, so they turn false by themselves
 * once NewFrame advances the counter. NewFrame therefore has to run before the events of a frame
 * are applied, and the queries after them.
 */
#include "Engine/Input/Input.h"

#include <array>
#include <cstring>
#include <string>

#include "Engine/Input/InputEvents.h"

namespace Engine {

namespace {

// Indexed by the button's number, so the order must match the VirtualButton enumeration.
constexpr const char* NumberNames[VirtualButtonCount] = {
    "Action0", "Action1", "Action2", "Action3", "Confirm", "Back", "Up", "Down", "Left", "Right", "Pause",
};
// Buttons 0 to 3 can be renamed; the others keep these names.
constexpr int ActionButtonCount = 4;

// The game's names for the action buttons; the number names until it gives them.
std::array<std::string, VirtualButtonCount>& ButtonNames() {
    static std::array<std::string, VirtualButtonCount> names = [] {
        std::array<std::string, VirtualButtonCount> n;
        for (int i = 0; i < VirtualButtonCount; ++i) n[static_cast<size_t>(i)] = NumberNames[i];
        return n;
    }();
    return names;
}

// Frame stamps instead of per-frame copies: a new frame costs nothing however many keys there are.
struct State {
    // Starts at 1 because the stamps start at 0: with both at 0, every key would seem pressed and
    // released in the first frame.
    uint32_t frame = 1;
    // Separate stamps let a quick tap show: a key pressed and released within one frame reports
    // both down and up, though it is no longer held.
    std::array<uint32_t, KeyCodeLimit> keyDown{}, keyUp{};
    std::array<uint8_t, KeyCodeLimit> keyHeld{};
    // Number of nonzero entries in keyHeld, mouse buttons included; it spares AnyKey a scan.
    int heldCount = 0;
    uint32_t anyDownFrame = 0;
    KeyCode eventKey = KeyCode::None;
    uint32_t eventKeyFrame = 0;

    // Virtual buttons: held while any source (a navigation key, a pad) holds them.
    std::array<uint32_t, VirtualButtonCount> buttonDown{}, buttonUp{};
    std::array<uint16_t, VirtualButtonCount> buttonSources{};

    Vec2 mouse;
    Vec2 scroll;
    std::array<PointerEvent, Input::PointerEventLimit> pointerEvents{};
    int pointerEventCount = 0;

    bool mobile = false;
    Input::ScreenToWorldFunction screenToWorld;
};

State& S() {
    static State s;
    return s;
}

bool ValidKey(KeyCode k) {
    int n = static_cast<int>(k);
    return n > 0 && n < KeyCodeLimit;
}
bool ValidButton(VirtualButton b) {
    int n = static_cast<int>(b);
    return n >= 0 && n < VirtualButtonCount;
}
// No range check: callers must pass the key or button through ValidKey or ValidButton first.
size_t Ix(KeyCode k) {
    return static_cast<size_t>(k);
}
size_t Ix(VirtualButton b) {
    return static_cast<size_t>(b);
}

// The keyboard's share of the virtual buttons.
uint32_t KeyButtons(KeyCode k) {
    auto bit = [](VirtualButton b) { return 1u << static_cast<int>(b); };
    switch (k) {
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            return bit(VirtualButton::Confirm);
        case KeyCode::Escape:
            // One key may drive several buttons: Escape presses Back and Pause together.
            return bit(VirtualButton::Back) | bit(VirtualButton::Pause);
        case KeyCode::UpArrow:
            return bit(VirtualButton::Up);
        case KeyCode::DownArrow:
            return bit(VirtualButton::Down);
        case KeyCode::LeftArrow:
            return bit(VirtualButton::Left);
        case KeyCode::RightArrow:
            return bit(VirtualButton::Right);
        default:
            return 0;
    }
}

// Counts the sources holding a button and stamps only the first press and the last release. With
// Return and KeypadEnter both held, Confirm has a count of 2; releasing one leaves 1 and no "up",
// releasing the other gives 0 and the stamp.
void ButtonSource(VirtualButton b, bool down) {
    State& s = S();
    uint16_t& n = s.buttonSources[Ix(b)];
    if (down) {
        // A release without a press is ignored; otherwise the unsigned count would wrap to 65535
        // and the button would stay held.
        if (n++ == 0) s.buttonDown[Ix(b)] = s.frame;
    } else if (n > 0) {
        if (--n == 0) s.buttonUp[Ix(b)] = s.frame;
    }
}

void KeyChange(KeyCode k, bool down) {
    State& s = S();
    if (!ValidKey(k)) return;
    uint8_t& held = s.keyHeld[Ix(k)];
    // Past this line each call is a real change. If keyboard repeats got through, heldCount and
    // the button counts would rise several times for one release, and the key's buttons would
    // stick.
    if (down == (held != 0)) return;  // repeats and releases of keys never pressed
    held = down ? 1 : 0;
    if (down) {
        s.keyDown[Ix(k)] = s.frame;
        ++s.heldCount;
        s.anyDownFrame = s.frame;
        bool isMouse = k >= KeyCode::Mouse0 && k <= KeyCode::Mouse6;
        // The first key pressed in a frame wins: A then B gives A. Mouse buttons count for
        // AnyKeyDown but are never the event key.
        if (!isMouse && s.eventKeyFrame != s.frame) {
            s.eventKey = k;
            s.eventKeyFrame = s.frame;
        }
    } else {
        s.keyUp[Ix(k)] = s.frame;
        --s.heldCount;
    }
    if (uint32_t bits = KeyButtons(k))
        for (int b = 0; b < VirtualButtonCount; ++b)
            if (bits & (1u << b)) ButtonSource(static_cast<VirtualButton>(b), down);
}

void PointerChange(int pointer, bool down, Vec2 position) {
    State& s = S();
    if (pointer >= 0 && pointer < MouseButtonCount) s.mouse = position;  // further fingers leave the mouse be
    // When the list is full the event is left out of it, but the key change below still happens,
    // so mouse buttons do not get stuck.
    if (s.pointerEventCount < Input::PointerEventLimit)
        s.pointerEvents[static_cast<size_t>(s.pointerEventCount++)] = {pointer, down, position};
    if (pointer >= 0 && pointer < MouseButtonCount) KeyChange(MouseKey(pointer), down);
}

}  // namespace

// The pointer leads into the stored name and may dangle once the button is renamed; copy the text
// to keep it.
const char* VirtualButtonName(VirtualButton b) {
    return ValidButton(b) ? ButtonNames()[Ix(b)].c_str() : "";
}

// Accepts the current name as well as the number name, so "Action0" still works after a rename.
// `out` is untouched when nothing matches.
bool VirtualButtonFromName(std::string_view name, VirtualButton& out) {
    for (int i = 0; i < VirtualButtonCount; ++i)
        if (name == ButtonNames()[static_cast<size_t>(i)] || name == NumberNames[i]) {
            out = static_cast<VirtualButton>(i);
            return true;
        }
    return false;
}

bool SetVirtualButtonName(VirtualButton b, std::string_view name) {
    const int n = static_cast<int>(b);
    if (n < 0 || n >= ActionButtonCount || name.empty()) return false;
    // Keeps names unambiguous for VirtualButtonFromName: button 0 cannot be called "Action1" even
    // after button 1 has been renamed. A button may take back its own number name.
    for (int i = 0; i < VirtualButtonCount; ++i)
        if (i != n && (name == ButtonNames()[static_cast<size_t>(i)] || name == NumberNames[i])) return false;
    ButtonNames()[Ix(b)] = std::string(name);
    return true;
}

// ---- reading ----

bool Input::GetKeyDown(KeyCode k) {
    return ValidKey(k) && S().keyDown[Ix(k)] == S().frame;
}
bool Input::GetKey(KeyCode k) {
    return ValidKey(k) && S().keyHeld[Ix(k)] != 0;
}
bool Input::GetKeyUp(KeyCode k) {
    return ValidKey(k) && S().keyUp[Ix(k)] == S().frame;
}
bool Input::AnyKeyDown() {
    return S().anyDownFrame == S().frame;
}
bool Input::AnyKey() {
    return S().heldCount > 0;
}
KeyCode Input::CurrentEventKey() {
    return S().eventKeyFrame == S().frame ? S().eventKey : KeyCode::None;
}

bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < MouseButtonCount && GetKeyDown(MouseKey(b));
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < MouseButtonCount && GetKey(MouseKey(b));
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < MouseButtonCount && GetKeyUp(MouseKey(b));
}
Vec2 Input::MousePosition() {
    return S().mouse;
}
Vec2 Input::MouseScrollDelta() {
    return S().scroll;
}

int Input::PointerEventCount() {
    return S().pointerEventCount;
}
const PointerEvent& Input::GetPointerEvent(int i) {
    static const PointerEvent none{};
    // An index out of range yields a shared default event. A valid reference points into the
    // frame's buffer, which later frames overwrite.
    if (i < 0 || i >= S().pointerEventCount) return none;
    return S().pointerEvents[static_cast<size_t>(i)];
}

bool Input::GetButtonDown(VirtualButton b) {
    return ValidButton(b) && S().buttonDown[Ix(b)] == S().frame;
}
bool Input::GetButton(VirtualButton b) {
    return ValidButton(b) && S().buttonSources[Ix(b)] > 0;
}
bool Input::GetButtonUp(VirtualButton b) {
    return ValidButton(b) && S().buttonUp[Ix(b)] == S().frame;
}

bool Input::IsMobilePlatform() {
    return S().mobile;
}
void Input::SetMobilePlatform(bool on) {
    S().mobile = on;
}

void Input::SetScreenToWorld(ScreenToWorldFunction f) {
    S().screenToWorld = std::move(f);
}
bool Input::HasScreenToWorld() {
    return static_cast<bool>(S().screenToWorld);
}
Vec2 Input::ScreenToWorldPoint(Vec2 p) {
    // Without a conversion function the screen position is returned unchanged.
    return S().screenToWorld ? S().screenToWorld(p) : p;
}

// ---- feeding ----

namespace InputState {

// Clears just what belongs to a single frame. Held keys, button counts and the mouse position
// carry over.
void NewFrame() {
    State& s = S();
    ++s.frame;
    s.pointerEventCount = 0;
    s.scroll = {};
}

void Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEventKind::KeyDown:
            KeyChange(e.key, true);
            break;
        case InputEventKind::KeyUp:
            KeyChange(e.key, false);
            break;
        case InputEventKind::PointerDown:
            PointerChange(e.pointer, true, e.position);
            break;
        case InputEventKind::PointerUp:
            PointerChange(e.pointer, false, e.position);
            break;
        case InputEventKind::PointerMove:
            S().mouse = e.position;
            break;
        case InputEventKind::Scroll:
            // Several scroll events in one frame add up; `position` carries the amount scrolled
            // here.
            S().scroll += e.position;
            break;
        case InputEventKind::ButtonDown:
            // ButtonSource indexes without checking, so the range is tested here. These events
            // skip the repeat filter of KeyChange: each ButtonDown counts as another source and
            // needs its own ButtonUp.
            if (ValidButton(e.button)) ButtonSource(e.button, true);
            break;
        case InputEventKind::ButtonUp:
            if (ValidButton(e.button)) ButtonSource(e.button, false);
            break;
    }
}

// Lists held keys in ascending code order, mouse buttons included, and stops at `capacity`; the
// result is the number written. Code 0 is skipped as it is not a valid key.
int HeldKeys(KeyCode* out, int capacity) {
    State& s = S();
    int n = 0;
    for (int k = 1; k < KeyCodeLimit && n < capacity; ++k)
        if (s.keyHeld[static_cast<size_t>(k)]) out[n++] = static_cast<KeyCode>(k);
    return n;
}

void Reset() {
    State& s = S();
    bool mobile = s.mobile;
    // Moved out first because assigning a fresh State would discard it. Held keys vanish without
    // an "up" stamp, and their later releases are ignored by KeyChange. Button names live outside
    // State and survive.
    auto hook = std::move(s.screenToWorld);
    s = State{};
    s.mobile = mobile;
    s.screenToWorld = std::move(hook);
}

}  // namespace InputState

}  // namespace Engine
