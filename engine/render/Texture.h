#pragma once

#include "engine/base/Ref.h"

struct SDL_Texture;

namespace engine {

// Pixels the renderer can draw. Made by the renderer's texture cache or by a snapshot.
class Texture : public Ref {
public:
    static Texture* create(SDL_Texture* handle, int width, int height);
    ~Texture() override;

    SDL_Texture* getHandle() const { return _handle; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

private:
    Texture() = default;
    SDL_Texture* _handle = nullptr;
    int _width = 0;
    int _height = 0;
};

} // namespace engine
