/*
 * Keeps one list of GL functions and expands it into function pointers that the render code calls
 * as gl::Clear, gl::BindTexture and so on. The list is a macro that takes another macro, so the
 * same entries also produce the pointer definitions and the lookups by name. That way a pointer
 * can't be declared with one signature and loaded with another. The pointers start out null, so
 * Load has to run, with a GL context current, before the first call through one of them. Its
 * result is kept and can be read back through Loaded.
 */
#pragma once
// Internal to the render module: the GL 3.3 core functions we use, loaded through SDL once a context
// exists. Only the types and constants come from SDL's GL header; no function is linked directly.
#include <SDL_opengl.h>

#include <string>

namespace Engine::gl {

// An entry is the return type, the name without its gl prefix, then the parameter types, if there
// are any. X(void, Clear, GLbitfield) becomes a pointer named Clear and is looked up as "glClear",
// since the loader puts the prefix back. To use another GL function, add a line for it;
// declaration, definition and lookup follow. The types must match the GL prototype, because the
// loader casts the address to whatever is written here and the compiler can't check it. An added
// function is also required from then on: Load fails when a single name is missing.
#define RR_GL_FUNCTIONS(X)                                                                             \
    X(void, Clear, GLbitfield)                                                                         \
    X(void, ClearColor, GLfloat, GLfloat, GLfloat, GLfloat)                                            \
    X(void, Viewport, GLint, GLint, GLsizei, GLsizei)                                                  \
    X(void, Scissor, GLint, GLint, GLsizei, GLsizei)                                                   \
    X(void, Enable, GLenum)                                                                            \
    X(void, Disable, GLenum)                                                                           \
    X(void, BlendFunc, GLenum, GLenum)                                                                 \
    X(GLenum, GetError)                                                                                \
    X(const GLubyte*, GetString, GLenum)                                                               \
    X(void, GetIntegerv, GLenum, GLint*)                                                               \
    X(void, PixelStorei, GLenum, GLint)                                                                \
    X(void, ReadPixels, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*)                         \
    X(void, Finish)                                                                                    \
    X(void, Flush)                                                                                     \
    X(void, GenTextures, GLsizei, GLuint*)                                                             \
    X(void, DeleteTextures, GLsizei, const GLuint*)                                                    \
    X(void, BindTexture, GLenum, GLuint)                                                               \
    X(void, ActiveTexture, GLenum)                                                                     \
    X(void, TexParameteri, GLenum, GLenum, GLint)                                                      \
    X(void, TexImage2D, GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)    \
    X(void, TexSubImage2D, GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*) \
    X(void, GenBuffers, GLsizei, GLuint*)                                                              \
    X(void, DeleteBuffers, GLsizei, const GLuint*)                                                     \
    X(void, BindBuffer, GLenum, GLuint)                                                                \
    X(void, BufferData, GLenum, GLsizeiptr, const void*, GLenum)                                       \
    X(void, BufferSubData, GLenum, GLintptr, GLsizeiptr, const void*)                                  \
    X(void, GenVertexArrays, GLsizei, GLuint*)                                                         \
    X(void, DeleteVertexArrays, GLsizei, const GLuint*)                                                \
    X(void, BindVertexArray, GLuint)                                                                   \
    X(void, EnableVertexAttribArray, GLuint)                                                           \
    X(void, VertexAttribPointer, GLuint, GLint, GLenum, GLboolean, GLsizei, const void*)               \
    X(void, DrawElements, GLenum, GLsizei, GLenum, const void*)                                        \
    X(GLuint, CreateShader, GLenum)                                                                    \
    X(void, DeleteShader, GLuint)                                                                      \
    X(void, ShaderSource, GLuint, GLsizei, const GLchar* const*, const GLint*)                         \
    X(void, CompileShader, GLuint)                                                                     \
    X(void, GetShaderiv, GLuint, GLenum, GLint*)                                                       \
    X(void, GetShaderInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                                      \
    X(GLuint, CreateProgram)                                                                           \
    X(void, DeleteProgram, GLuint)                                                                     \
    X(void, AttachShader, GLuint, GLuint)                                                              \
    X(void, DetachShader, GLuint, GLuint)                                                              \
    X(void, BindAttribLocation, GLuint, GLuint, const GLchar*)                                         \
    X(void, LinkProgram, GLuint)                                                                       \
    X(void, GetProgramiv, GLuint, GLenum, GLint*)                                                      \
    X(void, GetProgramInfoLog, GLuint, GLsizei, GLsizei*, GLchar*)                                     \
    X(void, UseProgram, GLuint)                                                                        \
    X(GLint, GetUniformLocation, GLuint, const GLchar*)                                                \
    X(void, Uniform1i, GLint, GLint)                                                                   \
    X(void, Uniform1f, GLint, GLfloat)                                                                 \
    X(void, Uniform4f, GLint, GLfloat, GLfloat, GLfloat, GLfloat)                                      \
    X(void, Uniform4fv, GLint, GLsizei, const GLfloat*)                                                \
    X(void, GenFramebuffers, GLsizei, GLuint*)                                                         \
    X(void, DeleteFramebuffers, GLsizei, const GLuint*)                                                \
    X(void, BindFramebuffer, GLenum, GLuint)                                                           \
    X(void, FramebufferTexture2D, GLenum, GLenum, GLenum, GLuint, GLint)                               \
    X(GLenum, CheckFramebufferStatus, GLenum)

// For the Clear entry this gives extern void(APIENTRY* Clear)(GLbitfield). An entry without
// parameter types, such as Finish, leaves __VA_ARGS__ empty and so gets an empty parameter list.
// APIENTRY carries the platform's GL calling convention and must be part of the pointer type: on
// 32-bit Windows a call without it would unbalance the stack. extern keeps this a declaration, so
// many source files can include the header while one defines the pointers.
#define RR_GL_DECLARE(ret, name, ...) extern ret(APIENTRY* name)(__VA_ARGS__);
// The helper macro is undefined right after use so that it doesn't leak into including files;
// RR_GL_FUNCTIONS stays defined because the source file expands it twice more.
RR_GL_FUNCTIONS(RR_GL_DECLARE)
#undef RR_GL_DECLARE

// Loads every function above from the current context; false with the names that are missing.
bool Load(std::string& missing);
// Tells whether the latest Load found every function. It is false before the first call and after
// a Load that missed even one name, although the pointers that were found are set by then, so
// false doesn't mean that the pointers are null.
bool Loaded();

}  // namespace Engine::gl
