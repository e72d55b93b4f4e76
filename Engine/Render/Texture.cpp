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
        _pixels.clear();
        _pixels.shrink_to_fit();
    }
}

namespace {
void (*g_uploader)(Texture&) = nullptr;
}

void SetTextureUploader(void (*upload)(Texture&)) {
    g_uploader = upload;
}

void UploadIfDrawing(Texture& texture) {
    if (g_uploader) g_uploader(texture);
}

}  // namespace Engine
