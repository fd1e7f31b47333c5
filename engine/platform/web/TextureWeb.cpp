// The engine's Texture on the web platform: its handle names a WebGL texture.
#include <GLES2/gl2.h>

#include "engine/platform/web/WebGlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

Texture* Texture::create(SDL_Texture* handle, int width, int height) {
    auto* texture = new Texture();
    texture->_handle = handle;
    texture->_width = width;
    texture->_height = height;
    texture->autorelease();
    return texture;
}

Texture::~Texture() {
    if (_handle) {
        glDeleteTextures(1, &_handle->glName);
        delete _handle;
    }
}

std::uint64_t Texture::nextSerial() {
    static std::uint64_t next = 1;
    return next++;
}

void Texture::detach() {
    _handle = nullptr;
    _owner = nullptr;
}

// The page has no window to wait for: its pictures decode when first drawn.
void TextureCache::decodeAhead(const std::vector<std::string>&) {}

} // namespace engine
