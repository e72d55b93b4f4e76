#pragma once
// Colour conversions shared by the HSV tint shader and its CPU reference (tests, tools).
#include <cmath>

#include "Engine/Core/Math.h"

namespace Engine::ColorMath {

struct Hsv {
    float h = 0, s = 0, v = 0;  // h in degrees 0..360, s and v 0..1
};

inline Hsv RgbToHsv(Color c) {
    float mx = std::fmax(c.r, std::fmax(c.g, c.b));
    float mn = std::fmin(c.r, std::fmin(c.g, c.b));
    float d = mx - mn;
    Hsv o;
    o.v = mx;
    o.s = mx > 1e-6f ? d / mx : 0.f;
    if (d > 1e-6f) {
        float h;
        if (mx == c.r)
            h = (c.g - c.b) / d;
        else if (mx == c.g)
            h = 2.f + (c.b - c.r) / d;
        else
            h = 4.f + (c.r - c.g) / d;
        h *= 60.f;
        if (h < 0) h += 360.f;
        o.h = h;
    }
    return o;
}

inline Color HsvToRgb(Hsv hsv, float alpha = 1.f) {
    float h = std::fmod(hsv.h, 360.f);
    if (h < 0) h += 360.f;
    float c = hsv.v * hsv.s;
    float hp = h / 60.f;
    float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) {
        r = c;
        g = x;
    } else if (hp < 2) {
        r = x;
        g = c;
    } else if (hp < 3) {
        g = c;
        b = x;
    } else if (hp < 4) {
        g = x;
        b = c;
    } else if (hp < 5) {
        r = x;
        b = c;
    } else {
        r = c;
        b = x;
    }
    float m = hsv.v - c;
    return {r + m, g + m, b + m, alpha};
}

// The "HSV" shader's formula: the tint colour holds adjustments. Red shifts the hue by (r − 0.5) × 360
// degrees, green adds (g − 0.5) × 2 to the saturation, blue adds (b − 0.5) × 2 to the value (each
// clamped to 0..1); alpha multiplies. Red 0 is the neutral of NormalHSV and GrayHSV: no hue change.
inline float HueShiftOf(float red) {
    return red <= 0.f ? 0.f : (red - 0.5f) * 360.f;
}

inline Color ApplyHsvTint(Color texel, Color tint) {
    Hsv hsv = RgbToHsv(texel);
    hsv.h += HueShiftOf(tint.r);
    hsv.s = Mathf::Clamp01(hsv.s + (tint.g - 0.5f) * 2.f);
    hsv.v = Mathf::Clamp01(hsv.v + (tint.b - 0.5f) * 2.f);
    return HsvToRgb(hsv, texel.a * tint.a);
}

constexpr Color NormalHSV{0.f, 0.5f, 0.5f, 1.f};
constexpr Color GrayHSV{0.f, 0.125f, 0.25f, 1.f};

}  // namespace Engine::ColorMath
