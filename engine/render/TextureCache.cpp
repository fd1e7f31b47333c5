/*
 * Keeps one texture per file name, loaded at first use, and remembers names that failed so they
 * are not tried again until clear. Pictures can be decoded beforehand by an ImageLoader:
 * decodeAhead queues them before a cache exists, decodeInBackground takes that queue over, and
 * prefetch adds to it. _prefetched names what was asked of the loader and not yet taken, and
 * textureForFile looks there before decoding on the spot. The cache holds one reference to each
 * texture, given back by clear or, once it is the last, by removeUnused.
 */
#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// What decodeAhead started, until a window's cache takes it over.
struct Ahead {
    std::unique_ptr<ImageLoader> loader;
    std::vector<std::string> files;
};

Ahead& ahead() {
    static Ahead started;
    return started;
}

// The pixel format a window's renderer mostly picks (see SdlRenderer's fast format).
constexpr std::uint32_t kAheadFormat = SDL_PIXELFORMAT_ARGB8888;

} // namespace

TextureCache::TextureCache(SdlRenderer& renderer) : _renderer(renderer) {}

// Files that are missing or too large are passed over silently; locate reports them when they are
// really asked for.
void TextureCache::decodeAhead(const std::vector<std::string>& files) {
    Ahead& started = ahead();
    for (const std::string& file : files) {
        const std::string path = FileUtils::getInstance().fullPathForFilename(file);
        int width = 0;
        int height = 0;
        if (path.empty() || (ImageInfo::readPngSize(file, width, height) &&
                             (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE))) {
            continue;
        }
        if (!started.loader) {
            started.loader = std::make_unique<ImageLoader>(kAheadFormat, 1);
        }
        started.loader->request(file, path);
        started.files.push_back(file);
    }
}

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& entry : _textures) {
        entry.second->release();
    }
    _textures.clear();
    _failed.clear();
    for (const auto& entry : _prefetched) {
        // _loader needs no null check: names enter _prefetched only once there is a loader.
        _loader->discard(entry.first);
    }
    _prefetched.clear();
}

// Until this is called, prefetch loads at once instead of queueing. The early loader is adopted
// only if its pixel format is the renderer's; otherwise its pictures are dropped and decoded again
// when needed.
void TextureCache::decodeInBackground() {
    Ahead& started = ahead();
    if (!_loader && started.loader && _renderer.getFastFormat() == kAheadFormat) {
        _loader = std::move(started.loader);
        for (const std::string& file : started.files) {
            // Stamped with the current sweep, as in prefetch, so removeUnused gives these files
            // the same time to be shown.
            _prefetched.emplace(file, _sweeps);
        }
    }
    started.loader.reset();
    started.files.clear();
    if (!_loader) {
        // One decoder beside the main thread, which decodes what is still queued when it must
        // wait: a frame that meets several pictures waits for about half their sum. A second
        // decoder raised the peak memory by 2 to 3 MiB (decoded pictures waiting, its own arena).
        _loader = std::make_unique<ImageLoader>(_renderer.getFastFormat(), 1);
    }
}

void TextureCache::removeUnused() {
    // Pixels prefetched for a screen that has had a whole scene change to show them, and did not.
    for (auto it = _prefetched.begin(); it != _prefetched.end();) {
        // A file queued at sweep 3 survives the next call, which compares 3 with 3 and then counts
        // to 4, and is discarded by the one after.
        if (it->second < _sweeps) {
            _loader->discard(it->first);
            it = _prefetched.erase(it);
        } else {
            ++it;
        }
    }
    ++_sweeps;
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference, so no one else holds the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// The pointer returned is borrowed: a caller that keeps it must retain it, or removeUnused may
// release it. Null means the file failed, now or earlier.
Texture* TextureCache::textureForFile(const std::string& file) {
    const auto found = _textures.find(file);
    if (found != _textures.end()) {
        return found->second;
    }
    if (file.empty() || _failed.count(file)) {
        return nullptr;
    }
    // The name leaves _prefetched whether or not the loader delivers; if take returns false, the
    // file is decoded here like one never prefetched.
    if (_prefetched.erase(file)) {
        ImageLoader::Decoded decoded;
        if (_loader->take(file, decoded)) { // waits for a decode under way
            return upload(file, decoded.surface, decoded.error);
        }
    }
    const std::string path = locate(file);
    if (path.empty()) {
        return nullptr;
    }
    ImageLoader::Decoded decoded = ImageLoader::decode(path, _renderer.getFastFormat());
    return upload(file, decoded.surface, decoded.error);
}

// Null does not have to mean failure: the picture may still be decoding, or be ready while
// mayUpload is false. Calling again later picks it up, and a repeated call does not queue the file
// twice.
Texture* TextureCache::prefetch(const std::string& file, bool mayUpload) {
    const auto found = _textures.find(file);
    if (found != _textures.end()) {
        return found->second;
    }
    if (!_loader) {
        return textureForFile(file);
    }
    if (file.empty() || _failed.count(file)) {
        return nullptr;
    }
    if (_prefetched.count(file)) {
        return mayUpload && _loader->isDone(file) ? textureForFile(file) : nullptr;
    }
    const std::string path = locate(file);
    if (!path.empty()) {
        _loader->request(file, path);
        _prefetched.emplace(file, _sweeps);
    }
    return nullptr;
}

// Returns an empty path, with the name marked as failed, for a missing or oversized file. The size
// is checked before decoding, so a huge image never has its pixels unpacked. Where no PNG size can
// be read, the decoder decides.
std::string TextureCache::locate(const std::string& file) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": missing or unreadable");
        return "";
    }
    int width = 0;
    int height = 0;
    if (ImageInfo::readPngSize(file, width, height) && (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": the image is " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels, more than the " +
                                std::to_string(MAX_IMAGE_SIDE) + " x " + std::to_string(MAX_IMAGE_SIDE) +
                                " an image may have; not loaded");
        return "";
    }
    return path;
}

// Takes over surface and frees it whether or not a texture could be made. A null surface stands
// for a failed decode, with the reason in decodeError.
Texture* TextureCache::upload(const std::string& file, SDL_Surface* surface, const std::string& decodeError) {
    if (!surface) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": " + decodeError);
        return nullptr;
    }
    std::string error;
    Texture* texture = _renderer.createTextureFromSurface(surface, surface->w, surface->h, true, error);
    if (_loader) {
        _loader->free(surface); // on its thread, off the frame
    } else {
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": cannot make a texture (" + error + ")");
        return nullptr;
    }
    // The cache's own reference, the one that clear and removeUnused give back.
    texture->retain();
    _textures.emplace(file, texture);
    return texture;
}

} // namespace engine
