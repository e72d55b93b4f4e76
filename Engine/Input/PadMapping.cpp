/*
 * Turns pad readings into virtual button bits without keeping any state. Analog values first pass
 * the dead zone, then meet a press or release threshold chosen by what was held before, so the
 * caller must pass in the previous result each time. Buttons and triggers map to bits through
 * fixed choices.
 */
#include "Engine/Input/PadMapping.h"

#include <algorithm>
#include <cmath>

namespace Engine::PadMapping {

Vec2 ApplyDeadZone(Vec2 stick, float deadZone) {
    float m = stick.Magnitude();
    if (m <= deadZone || m <= 0) return {};
    // With a dead zone of 0.25, a stick of length 0.5 comes out at 0.25 / 0.75, about 0.33. The
    // cap matters for diagonals, where the raw length can exceed 1.
    float scaled = std::min(1.f, (m - deadZone) / (1.f - deadZone));
    return stick * (scaled / m);
}

float ApplyDeadZone(float value, float deadZone) {
    float m = std::fabs(value);
    if (m <= deadZone) return 0;
    float scaled = std::min(1.f, (m - deadZone) / (1.f - deadZone));
    return value < 0 ? -scaled : scaled;
}

uint32_t ButtonTargets(PadButton b) {
    using VB = VirtualButton;
    switch (b) {
        case PadButton::A:
            return Bit(VB::Action0) | Bit(VB::Confirm);
        case PadButton::B:
            return Bit(VB::Action1) | Bit(VB::Back);
        case PadButton::X:
            return Bit(VB::Action2);
        case PadButton::Y:
            return Bit(VB::Action3);
        case PadButton::Back:
            return Bit(VB::Back);
        case PadButton::Start:
            return Bit(VB::Pause);
        case PadButton::DpadUp:
            return Bit(VB::Up);
        case PadButton::DpadDown:
            return Bit(VB::Down);
        case PadButton::DpadLeft:
            return Bit(VB::Left);
        case PadButton::DpadRight:
            return Bit(VB::Right);
        // Guide, the stick clicks and the shoulder buttons drive nothing.
        default:
            return 0;
    }
}

uint32_t StickDirections(Vec2 stick, uint32_t heldBefore, float deadZone) {
    Vec2 v = ApplyDeadZone(stick, deadZone);
    uint32_t out = 0;
    auto axis = [&](float value, VirtualButton positive, VirtualButton negative) {
        // Thresholds apply to the stretched value: at the default dead zone a straight push
        // presses at a raw 0.625 and releases below about 0.51. Each axis is judged alone, so a
        // full diagonal, about 0.71 on both, holds two directions.
        float pressPos = (heldBefore & Bit(positive)) ? ReleaseThreshold : PressThreshold;
        float pressNeg = (heldBefore & Bit(negative)) ? ReleaseThreshold : PressThreshold;
        if (value >= pressPos) out |= Bit(positive);
        if (-value >= pressNeg) out |= Bit(negative);
    };
    axis(v.x, VirtualButton::Right, VirtualButton::Left);
    axis(v.y, VirtualButton::Up, VirtualButton::Down);
    return out;
}

bool TriggerHeld(float value, bool heldBefore, float deadZone) {
    return ApplyDeadZone(value, deadZone) >= (heldBefore ? ReleaseThreshold : PressThreshold);
}

uint32_t TriggerTargets(PadAxis trigger) {
    // B also drives Action1, and X Action2, so either bit can have two sources at once.
    if (trigger == PadAxis::TriggerLeft) return Bit(VirtualButton::Action1);
    if (trigger == PadAxis::TriggerRight) return Bit(VirtualButton::Action2);
    return 0;
}

}  // namespace Engine::PadMapping
