#pragma once
// A picture the renderer can sample: an atlas page of sprites, a render texture's colour buffer, or the
// interface's glyph atlas. Pixels stay on the CPU until the renderer first draws with the texture (a
// headless run never uploads anything).
#include <cstdint>
#include <vector>

namespace Engine {

enum class FilterMode { Linear, Point };

class Texture {
public:
    Texture(int width, int height) : _width(width), _height(height) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    FilterMode filter = FilterMode::Linear;
    // Rows as the GPU holds them: false for pictures loaded from files (row 0 is the top), true for
    // what a camera rendered (row 0 is the bottom). Sprites take it into account.
    bool bottomUp = false;

    // CPU pixels, premultiplied RGBA8, top row first. Empty once uploaded (the GPU copy is the one kept).
    std::vector<uint32_t>& Pixels() { return _pixels; }
    const std::vector<uint32_t>& Pixels() const { return _pixels; }
    // Call after changing Pixels(): the next draw uploads them again.
    void MarkDirty() { _dirty = true; }

    // Renderer side.
    uint32_t GlName() const { return _gl; }
    bool Dirty() const { return _dirty; }
    void SetUploaded(uint32_t glName, bool keepPixels);

private:
    friend class RenderTexture;
    int _width, _height;
    std::vector<uint32_t> _pixels;
    uint32_t _gl = 0;
    bool _dirty = true;
};

// While the renderer draws to a window it uploads textures made between draws (atlas pages of a scene
// being loaded) at once, which frees their CPU pixels; without it they wait for their first draw.
// Whether the texture is on the GPU now. A texture uploaded without pixels has its storage there, its
// content undefined until written.
void SetTextureUploader(void (*upload)(Texture&), void (*writeRegion)(Texture&, int x, int y, int width,
                                                                      int height, const uint32_t* texels));
bool UploadIfDrawing(Texture& texture);
// Writes `texels` (premultiplied RGBA8, top row first) into a texture already on the GPU, at x, y texels
// from its top-left.
void WriteTextureRegion(Texture& texture, int x, int y, int width, int height, const uint32_t* texels);

}  // namespace Engine
