/*
 * Holds the GLSL of the built-in shaders and pairs each fragment source with a table of its
 * uniforms and their defaults. The table is built on the first ShaderDefs call and kept for the
 * rest of the run; its order gives each shader its index and makes the first entry the plain one.
 * ResolveShaderParams then turns a table entry and a renderer's property blocks into a fixed
 * array, slot i holding the value of parameter i.
 */
#include "Engine/Render/ShaderLibrary.h"

namespace Engine {

namespace {

// Shared by every fragment shader: the sprite texture holds premultiplied colours; vColor is the
// renderer's colour as given (straight alpha); the output is premultiplied.
#define RR_FRAGMENT_PREFIX                             \
    "#version 330 core\n"                              \
    "in vec2 vWorld;\nin vec2 vUV;\nin vec4 vColor;\n" \
    "uniform sampler2D uTex;\nuniform float uTime;\n"  \
    "out vec4 fragColor;\n"

// Multiplying the tint's rgb by its alpha keeps the product premultiplied: a texel (0.5, 0.5, 0.5,
// 0.5) under the colour (1, 0, 0, 0.5) gives (0.25, 0, 0, 0.25).
const char* const SpriteFs = RR_FRAGMENT_PREFIX R"(
void main() {
    fragColor = texture(uTex, vUV) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// Hue in 0..1 turns. The same hex-cone conversion as ColorMath.h, so the CPU reference matches.
const char* const HsvFs = RR_FRAGMENT_PREFIX R"(
vec3 RgbToHsv(vec3 c) {
    float mx = max(c.r, max(c.g, c.b));
    float mn = min(c.r, min(c.g, c.b));
    float d = mx - mn;
    float h = 0.0;
    if (d > 1e-6) {
        if (mx == c.r) h = (c.g - c.b) / d;
        else if (mx == c.g) h = 2.0 + (c.b - c.r) / d;
        else h = 4.0 + (c.r - c.g) / d;
        h = fract(h / 6.0 + 1.0);
    }
    return vec3(h, mx > 1e-6 ? d / mx : 0.0, mx);
}
vec3 HsvToRgb(vec3 hsv) {
    vec3 k = clamp(abs(fract(hsv.x + vec3(0.0, 2.0, 1.0) / 3.0) * 6.0 - 3.0) - 1.0, 0.0, 1.0);
    return hsv.z * mix(vec3(1.0), k, hsv.y);
}
void main() {
    vec4 t = texture(uTex, vUV);
    if (t.a <= 0.0) { fragColor = vec4(0.0); return; }
    vec3 hsv = RgbToHsv(t.rgb / t.a);
    // Red 0 is the neutral of NormalHSV: no hue change.
    float shift = vColor.r <= 0.0 ? 0.0 : vColor.r - 0.5;
    hsv.x = fract(hsv.x + shift + 1.0);
    hsv.y = clamp(hsv.y + (vColor.g - 0.5) * 2.0, 0.0, 1.0);
    hsv.z = clamp(hsv.z + (vColor.b - 0.5) * 2.0, 0.0, 1.0);
    float a = t.a * vColor.a;
    fragColor = vec4(HsvToRgb(hsv) * a, a);
}
)";

// Cuts a soft round hole around _Center in world space: with radius 1 and softness 0.35 a pixel is
// gone up to distance 0.65, half there at 0.825 and whole from 1. _Softness must be above 0, since
// smoothstep is undefined when its edges meet.
const char* const MaskFs = RR_FRAGMENT_PREFIX R"(
uniform float _CircleRadius;
uniform vec4 _Center;
uniform float _Softness;
void main() {
    vec4 t = texture(uTex, vUV) * vec4(vColor.rgb * vColor.a, vColor.a);
    float d = distance(vWorld, _Center.xy);
    fragColor = t * smoothstep(_CircleRadius - _Softness, _CircleRadius, d);
}
)";

const char* const ClipFs = RR_FRAGMENT_PREFIX R"(
uniform vec4 _Range;
void main() {
    if (vWorld.x < _Range.x || vWorld.y < _Range.y || vWorld.x > _Range.z || vWorld.y > _Range.w) discard;
    fragColor = texture(uTex, vUV) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// Works in 0..1 across the sprite, so the wrap in x and the clamp in y keep the sampled point
// inside its own part of a shared page. A rectangle whose y runs downwards works too, as the
// negative size is divided out and multiplied back in.
const char* const WaveFs = RR_FRAGMENT_PREFIX R"(
uniform vec4 _Length;
uniform vec4 _Amplitude;
uniform vec4 _Offset;
uniform float _Move;
uniform vec4 _SpriteRect;
void main() {
    vec2 size = _SpriteRect.zw - _SpriteRect.xy;
    vec2 uv = (vUV - _SpriteRect.xy) / size;
    float t = uTime * 0.5;
    vec2 p = uv + vec2(_Move, 0.0) + _Offset.xy;
    p.x += _Amplitude.x * sin(6.2831853 * (uv.y / max(_Length.y, 1e-4) + t));
    p.y += _Amplitude.y * sin(6.2831853 * (uv.x / max(_Length.x, 1e-4) + t));
    p = vec2(fract(p.x), clamp(p.y, 0.0, 1.0));
    fragColor = texture(uTex, _SpriteRect.xy + p * size) * vec4(vColor.rgb * vColor.a, vColor.a);
}
)";

// Takes only coverage and brightness from the picture: black gives 0.7 of _Color, white the full
// colour. The vertex colour counts by its alpha alone.
const char* const TrailFs = RR_FRAGMENT_PREFIX R"(
uniform vec4 _Color;
void main() {
    vec4 t = texture(uTex, vUV);
    float a = t.a * _Color.a * vColor.a;
    vec3 c = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
    float shade = 0.7 + 0.3 * dot(c, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(_Color.rgb * shade * a, a);
}
)";

const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec4 uView;
out vec2 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos * uView.xy + uView.zw, 0.0, 1.0);
}
)";

constexpr float Unbounded = 1e30f;

std::vector<ShaderDef> MakeDefs() {
    std::vector<ShaderDef> d;
    // Has to stay first, as PlainShaderDef returns the front entry.
    d.push_back({"Sprite", SpriteFs, {}});
    d.push_back({"HSV", HsvFs, {}});
    d.push_back(
        {"Mask",
         MaskFs,
         {{"_CircleRadius", {1, 0, 0, 0}, true}, {"_Center", {}}, {"_Softness", {0.35f, 0, 0, 0}, true}}});
    d.push_back({"Clip", ClipFs, {{"_Range", {-Unbounded, -Unbounded, Unbounded, Unbounded}}}});
    // _SpriteRect has to stay last: the final true sets needsSpriteRect, which makes
    // ResolveShaderParams fill the last slot itself.
    d.push_back({"Wave",
                 WaveFs,
                 {{"_Length", {0.1f, 0.1f, 0, 0}},
                  {"_Amplitude", {}},
                  {"_Offset", {}},
                  {"_Move", {}, true},
                  {"_SpriteRect", {0, 0, 1, 1}}},
                 true});
    d.push_back({"Trail", TrailFs, {{"_Color", {1, 1, 1, 1}}}});
    for (size_t i = 0; i < d.size(); ++i) {
        d[i].index = static_cast<int>(i);
        for (auto& p : d[i].params) p.id = Shader::PropertyToID(p.name);
    }
    return d;
}

}  // namespace

const std::vector<ShaderDef>& ShaderDefs() {
    static const std::vector<ShaderDef> defs = MakeDefs();
    return defs;
}

const ShaderDef* FindShaderDef(std::string_view name) {
    for (const ShaderDef& d : ShaderDefs())
        if (name == d.name) return &d;
    return nullptr;
}

const ShaderDef& PlainShaderDef() {
    return ShaderDefs().front();
}
const char* SpriteVertexSource() {
    return VertexSource;
}

void ResolveShaderParams(const ShaderDef& def, const MaterialPropertyBlock* block,
                         const MaterialPropertyBlock* material, Vec4 spriteUV, ShaderParams& out) {
    size_t n = def.params.size();
    for (size_t i = 0; i < n; ++i) {
        const ShaderParamDef& p = def.params[i];
        // The sprite's own rectangle wins here, even over a block that sets _SpriteRect.
        if (def.needsSpriteRect && i + 1 == n) {
            out.v[i] = spriteUV;
            continue;
        }
        const Vec4* v = block ? block->Find(p.id) : nullptr;
        if (!v && material) v = material->Find(p.id);
        out.v[i] = v ? *v : p.defaultValue;
    }
    // `out` may still hold an earlier renderer's values; clearing the unused slots makes equal
    // inputs give equal arrays.
    for (size_t i = n; i < MaxShaderParams; ++i) out.v[i] = {};
}

}  // namespace Engine
