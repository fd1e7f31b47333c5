#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "engine/base/ImageInfo.h"
#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& entry : _textures) {
        entry.second->release();
    }
    _textures.clear();
    _failed.clear();
}

void TextureCache::removeUnused() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

Texture* TextureCache::textureForFile(const std::string& file) {
    const auto found = _textures.find(file);
    if (found != _textures.end()) {
        return found->second;
    }
    if (file.empty() || _failed.count(file)) {
        return nullptr;
    }
    const std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": missing or unreadable");
        return nullptr;
    }
    int width = 0;
    int height = 0;
    if (ImageInfo::readPngSize(file, width, height) && (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": the image is " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels, more than the " +
                                std::to_string(MAX_IMAGE_SIDE) + " x " + std::to_string(MAX_IMAGE_SIDE) +
                                " an image may have; not loaded");
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": not a readable image (" + IMG_GetError() + ")");
        return nullptr;
    }
    std::string error;
    Texture* texture = _renderer.createTextureFromSurface(surface, surface->w, surface->h, true, error);
    SDL_FreeSurface(surface);
    if (!texture) {
        _failed.insert(file);
        Log::warnOnce(file, file + ": cannot make a texture (" + error + ")");
        return nullptr;
    }
    texture->retain();
    _textures.emplace(file, texture);
    return texture;
}

} // namespace engine
