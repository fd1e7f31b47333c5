/*
 * Makes autoreleased textures, which a holder must retain to keep, numbers them from 1 upwards,
 * and lets them drop their handle and owner.
 */
#include "engine/render/Texture.h"

namespace engine {

Texture* Texture::create(SDL_Texture* handle, int width, int height) {
    auto* texture = new Texture();
    texture->_handle = handle;
    texture->_width = width;
    texture->_height = height;
    texture->autorelease();
    return texture;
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
