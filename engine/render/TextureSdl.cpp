// The desktop's end of a Texture: its handle is an SDL texture of the renderer that made it.
#include <SDL.h>

#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

Texture::~Texture() {
    if (_owner) {
        _owner->forget(this);
    }
    if (_handle) {
        SDL_DestroyTexture(_handle);
    }
}

} // namespace engine
