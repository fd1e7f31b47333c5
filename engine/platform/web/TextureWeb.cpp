// The engine's Texture on the web platform: its handle names a WebGL texture.
#include <GLES2/gl2.h>

#include "engine/platform/web/WebGlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

Texture::~Texture() {
    if (_handle) {
        glDeleteTextures(1, &_handle->glName);
        delete _handle;
    }
}

// The page has no window to wait for: its pictures decode when first drawn.
void TextureCache::decodeAhead(const std::vector<std::string>&) {}

} // namespace engine
