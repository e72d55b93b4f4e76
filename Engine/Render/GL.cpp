/*
 * Defines the GL function pointers declared in the header, all null at first, and fills them by
 * name through SDL.
 */
#include "Engine/Render/GL.h"

#include <SDL.h>

namespace Engine::gl {

#define RR_GL_DEFINE(ret, name, ...) ret(APIENTRY* name)(__VA_ARGS__) = nullptr;
RR_GL_FUNCTIONS(RR_GL_DEFINE)
#undef RR_GL_DEFINE

namespace {
bool g_loaded = false;
}

bool Load(std::string& missing) {
    missing.clear();
// With Clear and Flush absent, missing ends as "glClear, glFlush" and the result is false.
#define RR_GL_LOAD(ret, name, ...)                                                           \
    name = reinterpret_cast<ret(APIENTRY*)(__VA_ARGS__)>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#name);
    RR_GL_FUNCTIONS(RR_GL_LOAD)
#undef RR_GL_LOAD
    g_loaded = missing.empty();
    return g_loaded;
}

bool Loaded() {
    return g_loaded;
}

}  // namespace Engine::gl
