#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/render/SdlRenderer.h"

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
    if (_owner) {
        _owner->forget(this);
    }
    if (_handle) {
        SDL_DestroyTexture(_handle);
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

} // namespace engine
