/*
 * Draws one frame of textured quads straight to the window with a program, buffers and texture of
 * its own. The first DrawFrame that gets as far as drawing builds the GL objects and leaves them
 * in `g`; later calls reuse them, upload the texture when a different one is passed, and enlarge
 * the index buffer only when there are more quads than before. The vertices are sent anew for
 * every frame. Without a window or loaded GL functions DrawFrame returns false.
 */
#include "Engine/Render/BareBatch.h"

#include <string>

#include "Engine/Render/GL.h"
#include "Engine/Render/Texture.h"
#include "Engine/Render/WindowState.h"

namespace Engine::BareBatch {

namespace {

// uView holds the scale in xy and the offset in zw. The locations 0 to 2 must match the attribute
// setup in DrawFrame.
const char* const Vs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec4 uView;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos * uView.xy + uView.zw, 0.0, 1.0);
}
)";
const char* const Fs = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUV) * vColor; }
)";

struct State {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, texture = 0;
    GLint view = -1;
    // How many quads the index buffer covers so far.
    size_t quads = 0;
    const Texture* uploaded = nullptr;
};
State g;

GLuint Stage(GLenum kind, const char* src) {
    GLuint s = gl::CreateShader(kind);
    gl::ShaderSource(s, 1, &src, nullptr);
    gl::CompileShader(s);
    return s;
}

}  // namespace

void Finish() {
    if (gl::Loaded()) gl::Finish();
}

bool DrawFrame(const std::vector<SpriteVertex>& vertices, Texture& texture, float minX, float minY,
               float maxX, float maxY) {
    WindowState& s = WS();
    if (!s.window || !gl::Loaded()) return false;
    if (!g.program) {
        g.program = gl::CreateProgram();
        GLuint vs = Stage(GL_VERTEX_SHADER, Vs), fs = Stage(GL_FRAGMENT_SHADER, Fs);
        gl::AttachShader(g.program, vs);
        gl::AttachShader(g.program, fs);
        gl::LinkProgram(g.program);
        // The linked program keeps the shaders alive while they are attached, so this only marks
        // them to go with it.
        gl::DeleteShader(vs);
        gl::DeleteShader(fs);
        g.view = gl::GetUniformLocation(g.program, "uView");
        gl::GenVertexArrays(1, &g.vao);
        gl::BindVertexArray(g.vao);
        gl::GenBuffers(1, &g.vbo);
        gl::GenBuffers(1, &g.ibo);
        gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // This binding is recorded in the vertex array, so binding the vertex array later brings
        // the index buffer back.
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl::EnableVertexAttribArray(0);
        gl::EnableVertexAttribArray(1);
        gl::EnableVertexAttribArray(2);
        // A vertex is 24 bytes: position at 0, UV at 8 and four 16-bit colour channels at 16,
        // which GL_TRUE scales so that 65535 reads as 1.0.
        gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
        gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(8));
        gl::VertexAttribPointer(2, 4, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(SpriteVertex),
                                reinterpret_cast<void*>(16));
    }
    if (g.uploaded != &texture) {
        if (!g.texture) gl::GenTextures(1, &g.texture);
        gl::BindTexture(GL_TEXTURE_2D, g.texture);
        // No mipmaps are uploaded, and GL's default minifying filter would need them.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, texture.Pixels().empty() ? nullptr : texture.Pixels().data());
        g.uploaded = &texture;
    }
    size_t quads = vertices.size() / 4;
    gl::BindVertexArray(g.vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    if (quads > g.quads) {
        std::vector<uint32_t> idx(quads * 6);
        for (size_t q = 0; q < quads; ++q) {
            uint32_t v = static_cast<uint32_t>(q * 4);
            uint32_t* o = &idx[q * 6];
            // Two triangles sharing a diagonal: quad 1 gives 4, 5, 6 and 4, 6, 7.
            o[0] = v, o[1] = v + 1, o[2] = v + 2, o[3] = v, o[4] = v + 2, o[5] = v + 3;
        }
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                       GL_STATIC_DRAW);
        g.quads = quads;
    }
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SpriteVertex)),
                   vertices.data(), GL_STREAM_DRAW);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(s.viewX, s.viewY, s.viewW, s.viewH);
    gl::ClearColor(0.1f, 0.1f, 0.15f, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Enable(GL_BLEND);
    // Blends colours already multiplied by their alpha: the source is added as it is.
    gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(g.program);
    // Maps the view to -1..1: for x from 0 to 10 the scale is 0.2 and the offset -1, so 10 lands
    // on 1. The program must be in use before its uniform is set.
    gl::Uniform4f(g.view, 2.f / (maxX - minX), 2.f / (maxY - minY), -(maxX + minX) / (maxX - minX),
                  -(maxY + minY) / (maxY - minY));
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, g.texture);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    SDL_GL_SwapWindow(s.window);
    gl::Finish();
    return true;
}

}  // namespace Engine::BareBatch
