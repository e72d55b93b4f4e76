/*
 * Draws sprites and the interface with OpenGL into the window, and into render textures on
 * request. Each frame Draw sorts the enabled renderers, turns them into batched vertices for each
 * camera, does the same with the interface's quads, and lets DrawBatches send them to the GPU.
 * Programs, buffers and canvas textures live in Impl. The free functions reach it through g_impl,
 * which is set only while a windowed system runs; otherwise they do nothing or answer false. Stop
 * must release the GL objects while the window still exists.
 */
#include "Engine/Render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "Engine/App/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Data/Files.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/SdlEvents.h"
#include "Engine/Render/BatchBuilder.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/CanvasDrawList.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/PngFile.h"
#include "Engine/Render/RenderRegistry.h"
#include "Engine/Render/SortingLayers.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/WindowState.h"

namespace Engine {

namespace {

// One shader's GL program with its uniform locations, plus a record of what was last sent to it,
// so DrawBatches can skip uniforms that have not changed. Slots are indexed by ShaderDef index and
// stay empty until Ready builds them.
struct Program {
    GLuint id = 0;
    GLint view = -1, tex = -1, time = -1;
    std::vector<GLint> params;  // one per ShaderDef parameter
    std::vector<bool> isFloat;
    bool failed = false;    // did not build (reported once)
    uint64_t viewPass = 0;  // the pass whose view was last set
    // Serves only as a flag: null means no parameters were sent in this pass. The comparison uses
    // the copy in lastValues, because the pointed-to entry belongs to a builder that is refilled
    // later.
    const ShaderParams* lastParams = nullptr;
    ShaderParams lastValues;
};

// The GPU side of one CanvasImage. The version starts at the largest value so that it differs from
// the image's own and the first use fills the texture; lastFrame lets BuildCanvas drop entries
// that fell out of use.
struct CanvasTexture {
    std::unique_ptr<Texture> texture;
    uint64_t version = ~uint64_t(0);
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
};

// Draw zeroes both at its start, and DrawBatches and DrawWorld add to them. A sprite seen by two
// cameras counts twice.
int g_drawCalls = 0, g_sprites = 0;

}  // namespace

struct RenderSystem::Impl {
    Options options;
    int eventListener = 0;
    bool gl = false;
    std::vector<Program> programs;
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, iboQuads = 0;
    Texture white{1, 1};
    BatchBuilder world, canvas;
    // Room for the quads of one renderer at a time. Its size is passed to BuildQuads as the limit,
    // so 4096 is the most quads a single renderer can hand over.
    std::vector<SpriteRenderer::Quad> scratch = std::vector<SpriteRenderer::Quad>(4096);
    struct Entry {
        uint64_t sortKey, tieKey;
        SpriteRenderer* renderer;
    };
    // Holds raw pointers to the registry's renderers. PrepareOrder has to run after the set
    // changes and before the list is walked again, or BuildWorld could follow a pointer to a
    // renderer that is gone.
    std::vector<Entry> entries;
    // Both start at a value no real version or frame reaches, so the first PrepareOrder collects
    // and sorts even at frame 0.
    uint64_t entriesVersion = ~uint64_t(0), orderFrame = ~uint64_t(0);
    // Counts the non-empty DrawBatches calls, not frames: one camera and an interface make two
    // passes a frame. It also serves as the clock for the age of canvas textures.
    uint64_t pass = 0;
    float time = 0;
    std::unordered_map<const CanvasImage*, CanvasTexture> canvasTextures;
    std::vector<uint32_t> uploadScratch;
    std::vector<uint8_t> readScratch;
    // One answer per render texture format, indexed by the enum's value: -1 not asked yet, 0
    // unsupported, 1 supported.
    int formatSupport[5] = {-1, -1, -1, -1, -1};

    bool Init(std::string& error);
    void Shutdown();
    GLuint Compile(const ShaderDef& def, std::string& error);
    bool Ready(Program& prog, const ShaderDef& def, std::string& error);
    void Upload(Texture& t);
    // A texture of coverage alone (the glyph atlas): one byte a texel, sampled as premultiplied white.
    void UploadCoverage(Texture& t, const uint8_t* coverage);
    void PrepareOrder(uint64_t frame, bool force = false);
    void BuildWorld(const Camera& cam, float aspect);
    void BuildCanvas(float width, float height);
    void DrawBatches(const BatchBuilder& b, float sx, float sy, float ox, float oy);
    void DrawWorld(Camera& cam, int w, int h);
    bool SaveScreenshot(const std::string& file, std::string& error);
    bool screenshotTaken = false;
};

namespace {
// Set by Start once Init has succeeded and cleared by Stop after Shutdown, so a non-null value
// comes with a live GL context. Headless runs leave it null.
RenderSystem::Impl* g_impl = nullptr;
CanvasDrawList g_uiList;
}  // namespace

// ---- shared entry points ----

CanvasDrawList& Render::UiDrawList() {
    return g_uiList;
}

// Gives the size of the letterboxed picture, not of the whole drawable, so the black bars are left
// out. A headless run has no window to measure and uses the configured resolution.
Vec2 Render::ScreenSize() {
    WindowState& s = WS();
    if (s.headless) return {static_cast<float>(s.resolution.width), static_cast<float>(s.resolution.height)};
    return {static_cast<float>(s.viewW), static_cast<float>(s.viewH)};
}

// Does nothing once Shutdown has lowered the gl flag, because a GL call without a context is
// invalid. Textures may therefore be released after the renderer has stopped.
void ReleaseGlTexture(uint32_t name) {
    if (g_impl && g_impl->gl) gl::DeleteTextures(1, &name);
}
void ReleaseGlFramebuffer(uint32_t name) {
    if (g_impl && g_impl->gl) gl::DeleteFramebuffers(1, &name);
}

// ---- GL set-up ----

GLuint RenderSystem::Impl::Compile(const ShaderDef& def, std::string& error) {
    auto stage = [&](GLenum kind, const char* src) -> GLuint {
        GLuint s = gl::CreateShader(kind);
        gl::ShaderSource(s, 1, &src, nullptr);
        gl::CompileShader(s);
        GLint ok = 0;
        gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048];
            gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
            error = std::string("the \"") + def.name + "\" shader does not compile: " + log;
            gl::DeleteShader(s);
            return 0;
        }
        return s;
    };
    GLuint vs = stage(GL_VERTEX_SHADER, SpriteVertexSource());
    if (!vs) return 0;
    GLuint fs = stage(GL_FRAGMENT_SHADER, def.fragmentSource);
    if (!fs) {
        gl::DeleteShader(vs);
        return 0;
    }
    GLuint p = gl::CreateProgram();
    gl::AttachShader(p, vs);
    gl::AttachShader(p, fs);
    gl::LinkProgram(p);
    // Detached, the shader objects (and the compiler's copy of them) go now, not with the program.
    gl::DetachShader(p, vs);
    gl::DetachShader(p, fs);
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("the \"") + def.name + "\" shader does not link: " + log;
        gl::DeleteProgram(p);
        return 0;
    }
    return p;
}

// Builds the program on first use. A failure is remembered: later calls return false and leave
// `error` untouched, which is how DrawBatches knows not to log the same message every frame.
bool RenderSystem::Impl::Ready(Program& prog, const ShaderDef& d, std::string& error) {
    if (prog.id) return true;
    if (prog.failed) return false;
    prog.id = Compile(d, error);
    if (!prog.id) {
        prog.failed = true;
        return false;
    }
    prog.view = gl::GetUniformLocation(prog.id, "uView");
    prog.tex = gl::GetUniformLocation(prog.id, "uTex");
    prog.time = gl::GetUniformLocation(prog.id, "uTime");
    // Locations and types are kept in the order of def.params, since DrawBatches pairs them by
    // index with the values in ShaderParams. A uniform the driver optimised away gets location -1.
    for (const ShaderParamDef& p : d.params) {
        prog.params.push_back(gl::GetUniformLocation(prog.id, p.name));
        prog.isFloat.push_back(p.isFloat);
    }
    // A sampler uniform can only be set on the program in use. It is set to unit 0 once here, the
    // unit DrawBatches activates, and the program keeps it.
    gl::UseProgram(prog.id);
    gl::Uniform1i(prog.tex, 0);
    return true;
}

bool RenderSystem::Impl::Init(std::string& error) {
    std::string missing;
    if (!gl::Load(missing)) {
        error = "the OpenGL driver lacks " + missing;
        return false;
    }
    // Programs are built when a batch first needs one (most scenes use one or two of them); the
    // plain sprite program now, so a driver that cannot build it stops the start with the reason.
    programs.assign(ShaderDefs().size(), Program{});
    if (!Ready(programs[0], ShaderDefs()[0], error)) return false;
    gl::GenVertexArrays(1, &vao);
    // The vertex array must be bound first: it records the attribute layout and the index buffer
    // binding made below, so DrawBatches gets both back by binding it alone.
    gl::BindVertexArray(vao);
    gl::GenBuffers(1, &vbo);
    gl::GenBuffers(1, &ibo);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    gl::EnableVertexAttribArray(0);
    gl::EnableVertexAttribArray(1);
    gl::EnableVertexAttribArray(2);
    // The offsets spell out SpriteVertex: two position floats at 0, two texture floats at 8, four
    // 16-bit colour channels at 16, scaled to 0..1. A change to that struct must be repeated here.
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(8));
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(SpriteVertex),
                            reinterpret_cast<void*>(16));
    white.Pixels().assign(1, 0xffffffffu);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied alpha
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl = true;
    // The callbacks go through g_impl rather than capturing this object, so a call made before
    // Start publishes it or after Stop clears it is ignored.
    SetTextureUploader(
        [](Texture& t) {
            if (g_impl && g_impl->gl) g_impl->Upload(t);
        },
        [](Texture& t, int x, int y, int w, int h, const uint32_t* texels) {
            if (!g_impl || !g_impl->gl) return;
            gl::BindTexture(GL_TEXTURE_2D, t.GlName());
            gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        });
    return true;
}

// Does nothing if Init never finished, and nothing the second time. The gl flag falls last because
// ReleaseGlTexture ignores names once it is false, so the canvas textures have to go before that.
void RenderSystem::Impl::Shutdown() {
    if (!gl) return;
    SetTextureUploader(nullptr, nullptr);
    for (auto& [img, ct] : canvasTextures) ct.texture.reset();
    canvasTextures.clear();
    if (white.GlName()) {
        GLuint n = white.GlName();
        gl::DeleteTextures(1, &n);
        // Forgets the deleted name, so the white texture would be created afresh instead of
        // referring to an object that no longer exists.
        white.SetUploaded(0, true);
    }
    for (Program& p : programs)
        if (p.id) gl::DeleteProgram(p.id);
    programs.clear();
    gl::DeleteBuffers(1, &vbo);
    gl::DeleteBuffers(1, &ibo);
    gl::DeleteVertexArrays(1, &vao);
    gl = false;
}

void RenderSystem::Impl::UploadCoverage(Texture& t, const uint8_t* coverage) {
    GLuint name = t.GlName();
    if (!name) gl::GenTextures(1, &name);
    gl::BindTexture(GL_TEXTURE_2D, name);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The texture stores only red, and all four channels read from it. Coverage 0.5 is sampled as
    // (0.5, 0.5, 0.5, 0.5), which is white at half alpha, premultiplied.
    for (GLenum channel :
         {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
        gl::TexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    // Rows are tightly packed bytes. With the usual alignment of 4, a picture 5 wide would be read
    // as if its rows were 8 bytes apart, skewing it. The value is restored below for the other
    // uploads.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.Width(), t.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    t.Pixels().clear();
    t.SetUploaded(name, false);
}

// Creates the GL texture on first need and refills it when dirty; otherwise it returns at once, so
// DrawBatches can call it at every texture switch. It leaves the texture bound when it does
// upload.
void RenderSystem::Impl::Upload(Texture& t) {
    if (!t.Dirty() && t.GlName()) return;
    GLuint name = t.GlName();
    if (!name) gl::GenTextures(1, &name);
    gl::BindTexture(GL_TEXTURE_2D, name);
    GLint filter = t.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // If the pixel count does not match the size, for example because no pixels are kept in
    // memory, null makes GL reserve the storage without reading past the vector. The contents are
    // then undefined.
    const void* data =
        t.Pixels().size() == static_cast<size_t>(t.Width()) * t.Height() ? t.Pixels().data() : nullptr;
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    t.SetUploaded(name, false);
}

// ---- the world ----

void RenderSystem::Impl::PrepareOrder(uint64_t frame, bool force) {
    if (orderFrame == frame && !force) return;
    orderFrame = frame;
    RenderRegistry& reg = RenderRegistry::Get();
    if (entriesVersion != reg.Version()) {
        entriesVersion = reg.Version();
        entries.clear();
        for (SpriteRenderer* r : reg.Renderers()) entries.push_back({0, 0, r});
    }
    for (Entry& e : entries) {
        e.sortKey = MakeSortKey(e.renderer->SortingLayerIndex(), e.renderer->sortingOrder);
        e.tieKey = MakeTieKey(e.renderer->transform().Position().z, e.renderer->Sequence());
    }
    // The sorting layer and order decide first; depth and the renderer's sequence number only
    // break ties.
    auto less = [](const Entry& a, const Entry& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.tieKey < b.tieKey;
    };
    // Kept in last frame's order, so a steady scene only checks.
    if (!std::is_sorted(entries.begin(), entries.end(), less))
        std::sort(entries.begin(), entries.end(), less);
}

// Fills the world batches with what one camera sees, in the order PrepareOrder left. Renderers
// without a sprite or texture, or with no quads, are skipped before any bounds are computed.
void RenderSystem::Impl::BuildWorld(const Camera& cam, float aspect) {
    Vec2 vmin, vmax;
    cam.ViewRect(aspect, vmin, vmax);
    world.Begin();
    ShaderParams params;
    for (const Entry& e : entries) {
        SpriteRenderer& r = *e.renderer;
        if (!r.sprite || !r.sprite->texture()) continue;
        int n = r.BuildQuads(scratch.data(), static_cast<int>(scratch.size()));
        if (n == 0) continue;
        // The bounds start from a real corner, which is why an empty result has to be skipped
        // above. Taking every corner keeps the box right for rotated sprites too.
        Vec2 mn = scratch[0].p[0], mx = mn;
        for (int i = 0; i < n; ++i)
            for (const Vec2& p : scratch[i].p) {
                mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
                mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
            }
        // Drops a renderer only when its box lies wholly outside the view on one side; a box that
        // merely touches the edge is kept.
        if (mx.x < vmin.x || mn.x > vmax.x || mx.y < vmin.y || mn.y > vmax.y) continue;
        const Material* mat = r.SharedMaterial();
        const ShaderDef* def = mat->Def();
        const ShaderParams* pp = nullptr;
        if (!def->params.empty()) {
            Vec2 a = r.sprite->UV0(), b = r.sprite->UV1();
            ResolveShaderParams(*def, r.HasPropertyBlock() ? &r.PropertyBlock() : nullptr, &mat->Parameters(),
                                {a.x, a.y, b.x, b.y}, params);
            pp = &params;
        }
        SpriteVertex* v = world.Add(e.sortKey, e.tieKey, r.sprite->texture(), def, pp, n);
        SpriteVertex proto = MakeVertex(0, 0, 0, 0, r.color);
        for (int i = 0; i < n; ++i, v += 4) {
            const SpriteRenderer::Quad& q = scratch[i];
            // Corners go round the quad: (u0,v0), (u1,v0), (u1,v1), (u0,v1). The index pattern in
            // DrawBatches, 0 1 2 and 0 2 3, relies on this order, and so does BuildCanvas.
            float us[4] = {q.uv0.x, q.uv1.x, q.uv1.x, q.uv0.x};
            float vs[4] = {q.uv0.y, q.uv0.y, q.uv1.y, q.uv1.y};
            for (int k = 0; k < 4; ++k) {
                v[k] = proto;
                v[k].x = q.p[k].x, v[k].y = q.p[k].y, v[k].u = us[k], v[k].v = vs[k];
            }
        }
    }
    world.Finish();
}

// Turns the interface's draw list into batches in picture pixels, with the origin at the bottom
// left. Image textures are created and refilled here; DrawBatches uploads those still marked
// dirty.
void RenderSystem::Impl::BuildCanvas(float width, float height) {
    canvas.Begin();
    const auto& quads = g_uiList.Quads();
    uint64_t frame = pass;
    for (size_t i = 0; i < quads.size(); ++i) {
        const CanvasQuad& q = quads[i];
        // Clip on the CPU: quads are upright rectangles, so cutting them keeps every batch whole.
        float x0 = std::min(q.x0, q.x1), x1 = std::max(q.x0, q.x1), y0 = std::min(q.y0, q.y1),
              y1 = std::max(q.y0, q.y1);
        float cx0 = std::max({x0, q.clipX0, 0.f}), cx1 = std::min({x1, q.clipX1, width});
        float cy0 = std::max({y0, q.clipY0, 0.f}), cy1 = std::min({y1, q.clipY1, height});
        // Skips quads clipped to nothing, and those of zero width or height, which would make uAt
        // or vAt divide by zero.
        if (cx1 <= cx0 || cy1 <= cy0 || q.x1 == q.x0 || q.y1 == q.y0) continue;
        // Interpolates from the unsorted edges, so a mirrored quad stays mirrored and a cut quad
        // shows the matching part of its picture. With x from 0 to 100 and u from 0 to 1, a clip
        // at 25 starts at u 0.25.
        auto uAt = [&](float x) { return q.u0 + (q.u1 - q.u0) * (x - q.x0) / (q.x1 - q.x0); };
        auto vAt = [&](float y) { return q.v0 + (q.v1 - q.v0) * (y - q.y0) / (q.y1 - q.y0); };
        float u[2] = {uAt(cx0), uAt(cx1)}, v[2] = {vAt(cy0), vAt(cy1)};
        // Quads with neither an image nor a textured sprite use the white texel, so they come out
        // in their plain colour.
        const Texture* tex = &white;
        // Map u, v (0..1 of the image or sprite, v up) to the texture's own coordinates.
        Vec2 a{0, 0}, b{1, 1};
        if (q.image) {
            CanvasTexture& ct = canvasTextures[q.image];
            ct.lastFrame = frame;
            // A texture's size is fixed when it is made, so a resized image needs a new one.
            // Resetting the version forces the refill below even if the image's own version did
            // not move.
            if (!ct.texture || ct.width != q.image->width || ct.height != q.image->height) {
                ct.texture =
                    std::make_unique<Texture>(std::max(1, q.image->width), std::max(1, q.image->height));
                ct.width = q.image->width, ct.height = q.image->height;
                ct.version = ~uint64_t(0);
            }
            if (ct.version != q.image->version) {
                ct.version = q.image->version;
                Texture& t = *ct.texture;
                size_t n = static_cast<size_t>(t.Width()) * t.Height();
                const uint32_t* src = q.image->rgba.data();
                // An image carries either RGBA or coverage alone. If neither is long enough for
                // the size, the loop below fills the texture with transparent pixels instead of
                // reading past the end.
                bool ok = q.image->rgba.size() >= n;
                const bool coverage = !ok && q.image->alpha.size() >= n;
                if (coverage && gl) {
                    // One byte a texel on the GPU too, read as premultiplied white.
                    UploadCoverage(t, q.image->alpha.data());
                    n = 0;
                }
                t.Pixels().resize(n);
                if (coverage && n > 0) {
                    // White at that coverage, premultiplied.
                    for (size_t k = 0; k < n; ++k) t.Pixels()[k] = q.image->alpha[k] * 0x01010101u;
                    n = 0;
                }
                for (size_t k = 0; k < n; ++k) {
                    uint32_t p = ok ? src[k] : 0u, al = p >> 24;
                    // Straight alpha is premultiplied, with 127 added to round to nearest. A
                    // channel of 200 at alpha 128 gives (25600 + 127) / 255 = 100.
                    uint32_t r = ((p & 0xff) * al + 127) / 255, g = (((p >> 8) & 0xff) * al + 127) / 255,
                             bl = (((p >> 16) & 0xff) * al + 127) / 255;
                    t.Pixels()[k] = r | (g << 8) | (bl << 16) | (al << 24);
                }
                // UploadCoverage has already filled the GPU texture and emptied the pixels.
                // Marking it dirty would make Upload replace it with storage of undefined
                // contents.
                if (!coverage || !gl) t.MarkDirty();
            }
            tex = ct.texture.get();
            a = {0, 1}, b = {1, 0};  // row 0 is the top
        } else if (q.sprite && q.sprite->texture()) {
            tex = q.sprite->texture();
            a = q.sprite->UV0(), b = q.sprite->UV1();
        }
        // Moves 0..1 into the picture's own range. For a sprite from 0.5 to 0.75, u 0.25 becomes
        // 0.5625; for an image, whose range runs from 1 to 0, v 0.25 becomes 0.75.
        for (float& uu : u) uu = a.x + (b.x - a.x) * uu;
        for (float& vv : v) vv = a.y + (b.y - a.y) * vv;
        const ShaderDef* def = &PlainShaderDef();
        ShaderParams params;
        const ShaderParams* pp = nullptr;
        if (q.material) {
            def = q.material->Def();
            if (!def->params.empty()) {
                ResolveShaderParams(*def, nullptr, &q.material->Parameters(), {a.x, a.y, b.x, b.y}, params);
                pp = &params;
            }
        }
        // With one sort key for all and the list index as the tie key, later quads keep their
        // place above earlier ones.
        SpriteVertex* out = canvas.Add(0, i, tex, def, pp, 1);
        out[0] = MakeVertex(cx0, cy0, u[0], v[0], q.color);
        out[1] = MakeVertex(cx1, cy0, u[1], v[0], q.color);
        out[2] = MakeVertex(cx1, cy1, u[1], v[1], q.color);
        out[3] = MakeVertex(cx0, cy1, u[0], v[1], q.color);
    }
    canvas.Finish();
    // Images the interface stopped drawing a while ago give their textures back.
    if (pass % 600 == 0)
        std::erase_if(canvasTextures, [&](auto& kv) { return kv.second.lastFrame + 600 < frame; });
}

// Uploads one builder's vertices and draws its batches into the bound framebuffer. The scale and
// offset map positions to clip space as x * sx + ox and y * sy + oy. An empty builder returns
// before the pass is counted.
void RenderSystem::Impl::DrawBatches(const BatchBuilder& b, float sx, float sy, float ox, float oy) {
    const auto& verts = b.Vertices();
    if (verts.empty()) return;
    // Raised before use, so a new program, whose viewPass is 0, never matches and gets its view on
    // first use.
    ++pass;
    gl::BindVertexArray(vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    size_t bytes = verts.size() * sizeof(SpriteVertex);
    // Grows at least twofold, so a slowly growing scene does not reallocate each time: with 1000
    // bytes reserved, a need for 1200 reserves 2000. The other branch asks for the same size again
    // so the driver need not wait for draws still reading the old storage.
    if (bytes > vboBytes) {
        vboBytes = std::max(bytes, vboBytes * 2);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes), nullptr, GL_STREAM_DRAW);
    } else {
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes), nullptr,
                       GL_STREAM_DRAW);  // orphan
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    size_t quads = verts.size() / 4;
    // The indices depend only on the number of quads, so they are rewritten only when more are
    // needed. Quad 1 gets 4 5 6 and 4 6 7.
    if (quads > iboQuads) {
        iboQuads = std::max(quads, iboQuads * 2);
        std::vector<uint32_t> idx(iboQuads * 6);
        for (size_t q = 0; q < iboQuads; ++q) {
            uint32_t v = static_cast<uint32_t>(q * 4);
            uint32_t* o = &idx[q * 6];
            o[0] = v, o[1] = v + 1, o[2] = v + 2, o[3] = v, o[4] = v + 2, o[5] = v + 3;
        }
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(),
                       GL_STATIC_DRAW);
    }
    gl::ActiveTexture(GL_TEXTURE0);
    // Both start empty on each call because other code, such as Ready or the format probe, may
    // have changed the GL bindings since the last one.
    const Program* current = nullptr;
    const Texture* bound = nullptr;
    for (const DrawBatch& batch : b.Batches()) {
        Program& prog = programs[batch.shader->index];
        if (!prog.id) {
            std::string error;
            if (!Ready(prog, *batch.shader, error)) {
                if (!error.empty()) Log::Error(error + "; what uses it is not drawn");
                continue;
            }
            current = nullptr;  // building it switched programs
        }
        if (&prog != current) {
            gl::UseProgram(prog.id);
            current = &prog;
        }
        // The first batch of a program in each pass sends the view and time, and clearing
        // lastParams makes its parameters go out again too.
        if (prog.viewPass != pass) {
            gl::Uniform4f(prog.view, sx, sy, ox, oy);
            if (prog.time >= 0) gl::Uniform1f(prog.time, time);
            prog.viewPass = pass;
            prog.lastParams = nullptr;
        }
        if (batch.params != ~0u) {
            const ShaderParams& p = b.Params(batch.params);
            // Compares the values, not the pointers, so neighbouring batches with equal parameters
            // cost no uniform calls.
            if (!prog.lastParams || std::memcmp(&prog.lastValues, &p, sizeof p) != 0) {
                for (size_t i = 0; i < prog.params.size(); ++i) {
                    if (prog.params[i] < 0) continue;
                    if (prog.isFloat[i])
                        gl::Uniform1f(prog.params[i], p.v[i].x);
                    else
                        gl::Uniform4fv(prog.params[i], 1, &p.v[i].x);
                }
                prog.lastValues = p;
                prog.lastParams = &p;
            }
        }
        if (batch.texture != bound) {
            Texture* t = const_cast<Texture*>(batch.texture);
            Upload(*t);
            gl::BindTexture(GL_TEXTURE_2D, t->GlName());
            bound = t;
        }
        // The offset is in bytes into the index buffer: six 4-byte indices a quad, so firstQuad 10
        // starts at byte 240.
        gl::DrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(batch.firstQuad) * 6 * sizeof(uint32_t)));
        ++g_drawCalls;
    }
}

void RenderSystem::Impl::DrawWorld(Camera& cam, int w, int h) {
    float aspect = h > 0 ? static_cast<float>(w) / h : 1.f;
    BuildWorld(cam, aspect);
    Vec2 mn, mx;
    cam.ViewRect(aspect, mn, mx);
    g_sprites += static_cast<int>(world.ItemCount());
    // Maps the camera's rectangle to -1..1. For x from -8 to 24 the scale is 2/32 = 0.0625 and the
    // offset -16/32 = -0.5, so -8 lands on -1 and 24 on 1.
    DrawBatches(world, 2.f / (mx.x - mn.x), 2.f / (mx.y - mn.y), -(mx.x + mn.x) / (mx.x - mn.x),
                -(mx.y + mn.y) / (mx.y - mn.y));
}

// Reads the letterboxed picture back from the window's framebuffer. It must run before the buffers
// are swapped, since the back buffer's contents are undefined afterwards.
bool RenderSystem::Impl::SaveScreenshot(const std::string& file, std::string& error) {
    WindowState& s = WS();
    int w = s.viewW, h = s.viewH;
    readScratch.resize(static_cast<size_t>(w) * h * 4);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::ReadPixels(s.viewX, s.viewY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, readScratch.data());
    // The picture is opaque. GL's rows run bottom-up: a negative stride says so.
    for (size_t i = 3; i < readScratch.size(); i += 4) readScratch[i] = 255;
    std::string png, why;
    if (!PngFile::Encode(readScratch.data(), w, h, -w * 4, png, why)) {
        error = "cannot make the screenshot " + file + ": " + why;
        return false;
    }
    if (!Files::WriteAllTextAtomic(file, png, &why)) {
        error = "cannot write the screenshot: " + why;
        return false;
    }
    return true;
}

// ---- render textures ----

bool GlSupportsRenderFormat(RenderTextureFormat format) {
    if (!g_impl || !g_impl->gl) return false;
    int i = static_cast<int>(format);
    if (i < 0 || i > 4) return false;
    int& known = g_impl->formatSupport[i];
    if (known < 0) {
        static const GLenum internal[5] = {GL_RGBA8, GL_RGBA16F, GL_RGBA32F, GL_RGB565, GL_DEPTH_COMPONENT24};
        static const GLenum fmt[5] = {GL_RGBA, GL_RGBA, GL_RGBA, GL_RGB, GL_DEPTH_COMPONENT};
        static const GLenum type[5] = {GL_UNSIGNED_BYTE, GL_FLOAT, GL_FLOAT, GL_UNSIGNED_SHORT_5_6_5,
                                       GL_UNSIGNED_INT};
        // GL keeps old errors until they are read; one left over from earlier calls would
        // otherwise be taken for a failure of this format.
        while (gl::GetError() != GL_NO_ERROR) {
        }
        GLuint tex = 0, fbo = 0;
        gl::GenTextures(1, &tex);
        gl::BindTexture(GL_TEXTURE_2D, tex);
        gl::TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal[i]), 16, 16, 0, fmt[i], type[i],
                       nullptr);
        bool ok = gl::GetError() == GL_NO_ERROR;
        if (ok) {
            gl::GenFramebuffers(1, &fbo);
            gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
            gl::FramebufferTexture2D(GL_FRAMEBUFFER, i == 4 ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0,
                                     GL_TEXTURE_2D, tex, 0);
            ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl::DeleteFramebuffers(1, &fbo);
        }
        gl::DeleteTextures(1, &tex);
        known = ok ? 1 : 0;
    }
    return known == 1;
}

// Draws the world, without the interface, into the target, creating its texture and framebuffer on
// first use. The format is checked before the target is bound, because the probe leaves
// framebuffer 0 bound.
bool RenderCameraToTexture(Camera& camera, RenderTexture& target) {
    RenderSystem::Impl* impl = g_impl;
    if (!impl || !impl->gl) return false;
    if (target.Format() != RenderTextureFormat::ARGB32 && !GlSupportsRenderFormat(target.Format()))
        return false;
    Texture& tex = target.ColorTexture();
    if (!target.framebuffer) {
        GLuint name = 0, fbo = 0;
        gl::GenTextures(1, &name);
        gl::BindTexture(GL_TEXTURE_2D, name);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex.Width(), tex.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       nullptr);
        tex.SetUploaded(name, false);
        gl::GenFramebuffers(1, &fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            gl::DeleteFramebuffers(1, &fbo);
            Log::Warning("a " + std::to_string(tex.Width()) + " × " + std::to_string(tex.Height()) +
                         " render texture cannot be drawn into");
            return false;
        }
        target.framebuffer = fbo;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, tex.Width(), tex.Height());
    Color bg = camera.clearBackground ? camera.backgroundColor : Color{0, 0, 0, 0};
    // The target stores premultiplied colour, so the background is multiplied as well: red at
    // alpha 0.5 clears to (0.5, 0, 0, 0.5). A camera that does not clear starts from full
    // transparency.
    gl::ClearColor(bg.r * bg.a, bg.g * bg.a, bg.b * bg.a, bg.a);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    // Passing the stored frame number leaves it unchanged, so a later Draw for a new frame still
    // sorts again.
    impl->PrepareOrder(impl->orderFrame, true);  // this may run mid-frame, after changes
    impl->DrawWorld(camera, tex.Width(), tex.Height());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    target.rendered = true;
    return true;
}

// Returns the picture top row first with straight alpha, undoing both GL's bottom-up rows and the
// premultiplication. It refuses a target nothing was drawn into.
bool GlReadRenderTexture(const RenderTexture& target, std::vector<uint32_t>& out) {
    if (!g_impl || !g_impl->gl || !target.rendered || !target.framebuffer) return false;
    int w = target.Width(), h = target.Height();
    std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    out.resize(rows.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p = rows[static_cast<size_t>(h - 1 - y) * w + x], a = p >> 24;
            // Divides by alpha with rounding: 64 at alpha 128 gives (16320 + 64) / 128 = 128. Zero
            // alpha gives 0 instead of a division by zero, and the cap keeps a channel larger than
            // its alpha within a byte.
            auto un = [&](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0u; };
            out[static_cast<size_t>(y) * w + x] =
                un(p & 0xff) | (un((p >> 8) & 0xff) << 8) | (un((p >> 16) & 0xff) << 16) | (a << 24);
        }
    return true;
}

// ---- the module ----

RenderSystem::RenderSystem() : _impl(std::make_unique<Impl>()) {}
RenderSystem::~RenderSystem() {
    Stop();
}

int RenderSystem::DrawCallsLastFrame() {
    return g_drawCalls;
}
int RenderSystem::SpritesLastFrame() {
    return g_sprites;
}

// Checks the screenshot options before anything is opened, so a bad command line fails early. Then
// come the sorting layers, the window, GL, and last the registration with the world.
bool RenderSystem::Start(World& world, const Options& options, std::string& error) {
    _impl->options = options;
    if (!options.screenshot.empty()) {
        std::string why;
        if (options.headless || options.frames < 0) {
            error = "--screenshot needs a window (no --headless) and --frames N";
            return false;
        }
        if (!Files::CanWriteAtomic(options.screenshot, &why)) {
            error = "--screenshot: cannot write the screenshot: " + why;
            return false;
        }
    }
    _world = &world;
    std::string layerError;
    if (!SortingLayers::Load(layerError)) {
        error = layerError;
        return false;
    }
    WindowState& s = WS();
    s.closeRequested = false;
    if (!options.headless) {
        if (!OpenWindow(error)) return false;
        if (!_impl->Init(error)) {
            _impl->Shutdown();
            CloseWindow();
            return false;
        }
        g_impl = _impl.get();
        // With an input module running, it pumps SDL's queue and hands the window its events.
        _impl->eventListener = SdlEvents::AddListener([](const SDL_Event& e) { Window::HandleEvent(&e); });
    } else {
        s.headless = true;
        UpdateViewport();
    }
    // Pointer positions are drawable pixels; cameras count from the letterboxed picture's corner.
    Input::SetScreenToWorld([](Vec2 p) {
        Camera* cam = Camera::Main();
        if (!cam) return p;
        int x, y, w, h;
        Window::Viewport(x, y, w, h);
        Vec3 at = cam->ScreenToWorldPoint({p.x - x, p.y - y, 0});
        return Vec2{at.x, at.y};
    });
    world.AddSystem(this);
    return true;
}

// Also called by the destructor, so it must bear repetition: each part clears the field that led
// to it, and a second call finds nothing to do.
void RenderSystem::Stop() {
    Options& o = _impl->options;
    if (!o.screenshot.empty() && !_impl->screenshotTaken && _world) {
        // The window was closed first: no picture, and the run must not look as if it made one.
        if (Application* app = Application::Current())
            app->ReportFailure("--screenshot: the run ended before frame " + std::to_string(o.frames) +
                               "; nothing was written to " + o.screenshot);
    }
    if (_world) {
        _world->RemoveSystem(this);
        _world = nullptr;
        Input::SetScreenToWorld(nullptr);
    }
    if (_impl->eventListener) SdlEvents::RemoveListener(_impl->eventListener);
    _impl->eventListener = 0;
    if (g_impl == _impl.get()) {
        // The GL objects go while the context exists, and g_impl is still set so that textures
        // released on the way can delete their names.
        _impl->Shutdown();
        g_impl = nullptr;
        CloseWindow();
    }
}

bool RenderSystem::KeepRunning() {
    return !WS().closeRequested;
}

double RenderSystem::PaceFrame() {
    if (WS().headless) return -1;
    return PaceWindowFrame();
}

void RenderSystem::BeginFrame() {
    // With an input system present, that one takes SDL's events. Pumping here as well would remove
    // events from the queue before it saw them.
    if (!InputSystem::Current()) PumpWindowEvents();
}

// Draws one frame: bars, each camera's world, the interface, then the optional screenshot and the
// swap. The window's per-frame flags are cleared on the early return too.
void RenderSystem::Draw() {
    WindowState& s = WS();
    g_drawCalls = 0;
    g_sprites = 0;
    // A window that is closing shows nothing more: the frame's drawing would only delay the end.
    if (!_impl->gl || s.closeRequested) {
        ClearWindowFrameFlags();
        return;
    }
    _impl->time = static_cast<float>(_world ? _world->clock().gameTime : 0);
    uint64_t frame = _world ? _world->clock().frameCount : 0;
    _impl->PrepareOrder(frame);

    // Black bars around the picture, then the picture.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, s.drawableW, s.drawableH);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    // glClear ignores the viewport but respects the scissor, so without this a camera's background
    // would paint over the black bars.
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(s.viewX, s.viewY, s.viewW, s.viewH);
    gl::Viewport(s.viewX, s.viewY, s.viewW, s.viewH);

    Camera* cams[16];
    int n = Camera::AllCameras(cams, 16);
    for (int i = 0; i < n; ++i) {
        Camera& c = *cams[i];
        // A camera that does not clear draws on top of what the cameras before it left.
        if (c.clearBackground) {
            Color bg = c.backgroundColor;
            gl::ClearColor(bg.r, bg.g, bg.b, 1);
            gl::Clear(GL_COLOR_BUFFER_BIT);
        }
        _impl->DrawWorld(c, s.viewW, s.viewH);
    }
    _impl->BuildCanvas(static_cast<float>(s.viewW), static_cast<float>(s.viewH));
    // Maps picture pixels to -1..1: in a picture 800 wide, x 0 lands on -1 and x 800 on 1.
    _impl->DrawBatches(_impl->canvas, 2.f / s.viewW, 2.f / s.viewH, -1.f, -1.f);
    gl::Disable(GL_SCISSOR_TEST);

    const Options& o = _impl->options;
    if (!o.screenshot.empty() && o.frames >= 0 && static_cast<long>(frame) == o.frames) {
        std::string error;
        // Set before the attempt, so a failed save is reported once here and Stop does not add
        // that the run ended too early.
        _impl->screenshotTaken = true;
        if (_impl->SaveScreenshot(o.screenshot, error))
            Log::Info("screenshot of frame " + std::to_string(frame) + " written to " + o.screenshot);
        else if (Application* app = Application::Current())
            app->ReportFailure("--screenshot: " + error);
        else
            Log::Error(error);
    }
    SDL_GL_SwapWindow(s.window);
    ClearWindowFrameFlags();
}

}  // namespace Engine
