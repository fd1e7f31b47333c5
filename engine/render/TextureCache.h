#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Surface;

namespace engine {

class ImageLoader;
class SdlRenderer;
class Texture;

// The textures of image files, loaded once per renderer. A file that cannot be loaded is reported
// once (naming the file and the reason) and remembered, so asking again every frame costs nothing.
// A window's cache can decode files on a thread of its own (prefetch), uploading them on the frame.
class TextureCache {
public:
    // The widest and tallest image a texture is made of: a larger one (its size is read from the
    // file's header, before any pixel is decoded) is refused with a message, never loaded.
    static constexpr int MAX_IMAGE_SIDE = 4096;

    explicit TextureCache(SdlRenderer& renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of an asset found through the search paths, or null when it is missing or broken.
    // A file being decoded by prefetch is waited for; the texture is the same as without it.
    Texture* textureForFile(const std::string& file);
    bool isCached(const std::string& file) const { return _textures.count(file) != 0; }
    // Drops every texture and every remembered failure.
    void clear();
    // Drops the textures that nothing but this cache holds (the pictures of a screen that left);
    // they load again when next asked for. Prefetched pixels that nobody asked for since the call
    // before this one are dropped too.
    void removeUnused();

    // From now on, prefetch decodes files on a thread of the cache's own (the window's renderer).
    // Without it, prefetch is textureForFile: headless runs load at once, and draw the same.
    // A cache decoding ahead (below) takes over what it decoded.
    void decodeInBackground();
    bool decodesInBackground() const { return _loader != nullptr; }
    // Before a window opens: starts decoding files (asset names, found through the search paths)
    // on a thread, in the pixel format that windows' renderers mostly draw from, so that the first
    // scene's pictures decode while the window opens. The first cache that decodes in the
    // background takes them over, as if it had prefetched them; one whose renderer wants another
    // format drops them. A file that is missing or too large is left to be reported when asked for.
    static void decodeAhead(const std::vector<std::string>& files);
    // Never waits for a decode: the texture of file when it is loaded, or when its decode has
    // finished and mayUpload is true (its pixels are then sent to the renderer now); otherwise
    // starts its decode if it has none and gives null. A file found missing or broken is reported
    // as textureForFile reports it (hasFailed then says so).
    Texture* prefetch(const std::string& file, bool mayUpload);
    bool hasFailed(const std::string& file) const { return _failed.count(file) != 0; }
    // Whether file's pixels are being decoded for this cache, or wait to be uploaded.
    bool isPrefetched(const std::string& file) const { return _prefetched.count(file) != 0; }

private:
    // The full path of file, or empty once it is found missing or too large (reported).
    std::string locate(const std::string& file);
    // The texture of a decoded file's pixels (freed here), or null once the decode's error or the
    // renderer's refusal is reported.
    Texture* upload(const std::string& file, SDL_Surface* surface, const std::string& decodeError);

    SdlRenderer& _renderer;
    std::unordered_map<std::string, Texture*> _textures; // retained
    std::unordered_set<std::string> _failed;
    std::unique_ptr<ImageLoader> _loader;
    // Files asked of the loader and not taken, with the count of removeUnused calls when asked.
    std::unordered_map<std::string, std::uint64_t> _prefetched;
    std::uint64_t _sweeps = 0;
};

} // namespace engine
