#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class SdlRenderer;
class Texture;

// The textures of image files, loaded once per renderer. A file that cannot be loaded is reported
// once (naming the file and the reason) and remembered, so asking again every frame costs nothing.
class TextureCache {
public:
    // The widest and tallest image a texture is made of: a larger one (its size is read from the
    // file's header, before any pixel is decoded) is refused with a message, never loaded.
    static constexpr int MAX_IMAGE_SIDE = 4096;

    explicit TextureCache(SdlRenderer& renderer) : _renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an asset found through the search paths, or null when it is missing or broken.
    Texture* textureForFile(const std::string& file);
    bool isCached(const std::string& file) const { return _textures.count(file) != 0; }
    // Drops every texture and every remembered failure.
    void clear();
    // Drops the textures that nothing but this cache holds (the pictures of a screen that left);
    // they load again when next asked for.
    void removeUnused();

private:
    SdlRenderer& _renderer;
    std::unordered_map<std::string, Texture*> _textures; // retained
    std::unordered_set<std::string> _failed;
};

} // namespace engine
