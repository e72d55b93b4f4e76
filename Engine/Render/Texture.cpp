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

}  // namespace Engine
