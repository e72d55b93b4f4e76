#pragma once
// Internal to the render module: the built-in shaders' parameter tables and sources (no GL here, so the
// batching and parameter code can be tested without a context).
#include <array>
#include <string_view>
#include <vector>

#include "Engine/Render/Material.h"

namespace Engine {

constexpr int MaxShaderParams = 6;

struct ShaderParams {
    std::array<Vec4, MaxShaderParams> v{};
};

struct ShaderParamDef {
    const char* name;
    Vec4 defaultValue;
    bool isFloat = false;  // a float uniform (reads .x); otherwise a vec4
    int id = -1;           // interned on first use
};

struct ShaderDef {
    const char* name;
    const char* fragmentSource;  // body of the fragment shader, see ShaderLibrary.cpp
    std::vector<ShaderParamDef> params;
    bool needsSpriteRect = false;  // the last parameter is "_SpriteRect", the sprite's UV rectangle
    int index = 0;                 // place in ShaderDefs()
};

const std::vector<ShaderDef>& ShaderDefs();
const ShaderDef* FindShaderDef(std::string_view name);
const ShaderDef& PlainShaderDef();
const char* SpriteVertexSource();

// Parameter values for one renderer: its block wins over its material, the material over the default.
// `spriteUV` fills "_SpriteRect" for shaders that need it.
void ResolveShaderParams(const ShaderDef& def, const MaterialPropertyBlock* block,
                         const MaterialPropertyBlock* material, Vec4 spriteUV, ShaderParams& out);

}  // namespace Engine
