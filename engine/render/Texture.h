#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

struct SDL_Texture;

namespace engine {

class SdlRenderer;

// Pixels the renderer can draw. Made by the renderer's texture cache, by a snapshot or for a text
// label. The width and height are the size the texture shows at in design units (an image's pixels;
// a snapshot or a label made in a larger window has more pixels than that, for sharpness).
// A texture does not outlive its renderer's pixels: when the renderer goes, its textures are
// detached (no handle) and draw nothing, so a sprite kept past its window never touches freed memory.
class Texture : public Ref {
public:
    // Takes ownership of handle (destroyed with the texture).
    static Texture* create(SDL_Texture* handle, int width, int height);
    ~Texture() override;

    // Null once the renderer that made it is gone.
    SDL_Texture* getHandle() const { return _handle; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // The renderer that made it; null for one made with create() or after its renderer went.
    const SdlRenderer* getOwner() const { return _owner; }
    // Unique in the process for its whole run, unlike the address, which a later texture may reuse.
    std::uint64_t getSerial() const { return _serial; }

private:
    friend class SdlRenderer;
    Texture() = default;
    // Forgets the handle without destroying it: the renderer destroys its textures itself.
    void detach();

    SDL_Texture* _handle = nullptr;
    int _width = 0;
    int _height = 0;
    SdlRenderer* _owner = nullptr; // told when this texture goes, so it stops tracking it
    std::uint64_t _serial = nextSerial();

    static std::uint64_t nextSerial();
};

} // namespace engine
