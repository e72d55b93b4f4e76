#pragma once
// How a game pad's buttons and sticks become virtual buttons. Pure functions over plain numbers, so the
// mapping can be checked without a pad; the input system feeds them from SDL's game-controller events.
#include <cstdint>

#include "Engine/Core/Math.h"
#include "Engine/Input/Input.h"

namespace Engine::PadMapping {

// Buttons and axes in the order of SDL's game-controller enumerations.
enum class PadButton : int {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};
inline constexpr int PadButtonCount = 15;
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight };
inline constexpr int PadAxisCount = 6;

inline constexpr uint32_t Bit(VirtualButton b) {
    return 1u << static_cast<int>(b);
}

// Sticks rest anywhere inside this part of their range; a worn pad drifts up to about a fifth.
inline constexpr float DefaultDeadZone = 0.25f;
// A stick direction or a trigger presses past this and releases below the lower value, so a stick held
// near the threshold does not chatter.
inline constexpr float PressThreshold = 0.5f;
inline constexpr float ReleaseThreshold = 0.35f;

// SDL's signed 16-bit axis value to -1..1 (triggers 0..1).
inline float AxisValue(int16_t raw) {
    return raw < 0 ? raw / 32768.f : raw / 32767.f;
}

// Radial dead zone: inside `deadZone` the stick reads zero; outside, the rest of the range is stretched
// back to 0..1 so movement starts smoothly at the edge of the dead zone. The direction is kept.
Vec2 ApplyDeadZone(Vec2 stick, float deadZone = DefaultDeadZone);
// The same along one axis (triggers).
float ApplyDeadZone(float value, float deadZone = DefaultDeadZone);

// Virtual buttons a pad button drives: A action 0 and confirm, B action 1 and back, X action 2, Y action 3,
// Start pause, Back (select) back, the d-pad the four directions.
uint32_t ButtonTargets(PadButton b);

// Direction buttons (Up/Down/Left/Right bits) a stick holds, after the dead zone, given the ones it held
// before (for the release threshold). `stick` has y pointing up.
uint32_t StickDirections(Vec2 stick, uint32_t heldBefore, float deadZone = DefaultDeadZone);
// Whether a trigger (0..1) holds its button, given whether it did before.
bool TriggerHeld(float value, bool heldBefore, float deadZone = DefaultDeadZone);
// The virtual button a trigger drives: left action 1, right action 2.
uint32_t TriggerTargets(PadAxis trigger);

}  // namespace Engine::PadMapping
