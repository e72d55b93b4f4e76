#pragma once
// Materials and per-renderer parameter blocks, read by the game's own sprite shaders.
//
// Shaders (by name) and the parameters they read; a parameter missing from both the renderer's
// block and its material takes the default shown:
//   "Sprite"   plain sprite: texture × renderer colour.
//   "HSV"      hue-saturation-value tint. The renderer colour is read as adjustments, not as a colour:
//              hue += (r − 0.5) × 360°, saturation += (g − 0.5) × 2, value += (b − 0.5) × 2 (both
//              clamped to 0..1), alpha × a. A red of exactly 0 is the neutral "no hue change" that
//              NormalHSV (0, 0.5, 0.5, 1) and GrayHSV (0, 0.125, 0.25, 1) carry, so NormalHSV leaves the
//              picture unchanged; a hue of ±180° is written as red 1.
//   "Mask"     darkness with a circle of light: the sprite (texture × colour) is drawn everywhere except
//              inside the circle, fading out over "_Softness" world units at its rim.
//              "_CircleRadius" float (world units, default 1), "_Center" vector (world x, y; default 0),
//              "_Softness" float (default 0.35).
//   "Clip"     texture × colour, shown only inside a world rectangle.
//              "_Range" vector (x min, y min, x max, y max; default unbounded).
//   "Wave"     wave distortion of the sprite's own picture, which repeats sideways:
//              sample at p = uv + (_Move, 0) + _Offset.xy; p.x += _Amplitude.x × sin(2π (uv.y / _Length.y
//              + t)); p.y += _Amplitude.y × sin(2π (uv.x / _Length.x + t)), with uv 0..1 across the
//              sprite and t the game clock in seconds × 0.5.
//              "_Length" vector (default 0.1, 0.1), "_Amplitude" vector (default 0, 0), "_Offset" vector
//              (default 0, 0), "_Move" float (default 0).
//   "Trail"    afterimage: the sprite's shape filled with "_Color" (colour, default white), keeping a
//              little of the picture's shading; alpha = texture alpha × _Color.a × renderer alpha.
// Materials are loaded from Assets/Materials/<Name>.json: {"shader": "Clip", "parameters": {"_Range":
// [-1, -1, 1, 1], "_CircleRadius": 3}} (a number for a float, 2 to 4 numbers for a vector).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Core/Math.h"
#include "Engine/Data/Asset.h"

namespace Engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

struct ShaderDef;

namespace Shader {
// Parameter names are interned once; the id makes later lookups cheap.
int PropertyToID(std::string_view name);
const std::string& PropertyName(int id);
// True for the shaders listed above.
bool Exists(std::string_view shaderName);
}  // namespace Shader

// A small set of named parameter values. Fixed capacity: setting values never allocates.
class MaterialPropertyBlock {
public:
    static constexpr int Capacity = 8;

    void SetFloat(std::string_view name, float v) { SetVector(Shader::PropertyToID(name), {v, 0, 0, 0}); }
    void SetVector(std::string_view name, Vec4 v) { SetVector(Shader::PropertyToID(name), v); }
    void SetColor(std::string_view name, Color c) {
        SetVector(Shader::PropertyToID(name), {c.r, c.g, c.b, c.a});
    }
    void SetFloat(int id, float v) { SetVector(id, {v, 0, 0, 0}); }
    void SetVector(int id, Vec4 v);

    float GetFloat(std::string_view name) const { return GetVector(name).x; }
    Vec4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const {
        Vec4 v = GetVector(name);
        return {v.x, v.y, v.z, v.w};
    }
    bool Has(std::string_view name) const { return Find(Shader::PropertyToID(name)) != nullptr; }
    const Vec4* Find(int id) const;

    void Clear() { _count = 0; }
    bool IsEmpty() const { return _count == 0; }
    int Count() const { return _count; }

private:
    struct Entry {
        int id;
        Vec4 value;
    };
    std::array<Entry, Capacity> _entries{};
    int _count = 0;
};

// A shader by name with parameter values of its own. Shared between renderers.
class Material : public Asset {
    RR_TYPE(Material)
public:
    Material() = default;
    static std::unique_ptr<Material> Create(std::string_view shaderName);
    // The plain sprite material every renderer without one uses.
    static Material* Default();

    const std::string& ShaderName() const { return shader; }
    // Changes the shader; false (and no change) for an unknown name.
    bool SetShader(std::string_view shaderName);
    MaterialPropertyBlock& Parameters() { return _parameters; }
    const MaterialPropertyBlock& Parameters() const { return _parameters; }
    void SetFloat(std::string_view name, float v) { _parameters.SetFloat(name, v); }
    void SetVector(std::string_view name, Vec4 v) { _parameters.SetVector(name, v); }
    void SetColor(std::string_view name, Color c) { _parameters.SetColor(name, c); }

    std::string shader = "Sprite";
    // Renderer side: the shader definition, resolved when the shader name is set.
    const ShaderDef* Def() const;

private:
    MaterialPropertyBlock _parameters;
    mutable const ShaderDef* _def = nullptr;
    mutable std::string _defName;
};

}  // namespace Engine
