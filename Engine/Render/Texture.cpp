/*
 * Manages a texture's move from CPU pixels to its GPU copy through two hooks the renderer
 * installs. With no hooks set, nothing is uploaded or written and pixels stay on the CPU.
 */
#include "Engine/Render/Texture.h"

namespace Engine {

// Defined by the GL side; deletes the GPU copy while a context exists.
void ReleaseGlTexture(uint32_t name);

Texture::~Texture() {
    if (_gl) ReleaseGlTexture(_gl);
}

void Texture::SetUploaded(uint32_t glName, bool keepPixels) {
    _gl = glName;
    _dirty = false;
    if (!keepPixels) {
        // Clearing alone keeps the capacity; shrinking asks for the memory back.
        _pixels.clear();
        _pixels.shrink_to_fit();
    }
}

namespace {
void (*g_uploader)(Texture&) = nullptr;
void (*g_regionWriter)(Texture&, int, int, int, int, const uint32_t*) = nullptr;
}  // namespace

void SetTextureUploader(void (*upload)(Texture&),
                        void (*writeRegion)(Texture&, int, int, int, int, const uint32_t*)) {
    g_uploader = upload;
    g_regionWriter = writeRegion;
}

bool UploadIfDrawing(Texture& texture) {
    if (g_uploader) g_uploader(texture);
    // Judged from the texture's state, so one uploaded earlier counts without a hook.
    return texture.GlName() != 0 && !texture.Dirty();
}

void WriteTextureRegion(Texture& texture, int x, int y, int width, int height, const uint32_t* texels) {
    if (g_regionWriter && texture.GlName()) g_regionWriter(texture, x, y, width, height, texels);
}

}  // namespace Engine
