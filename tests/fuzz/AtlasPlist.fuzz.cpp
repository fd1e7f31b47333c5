// The atlas description reader: any bytes as a .plist of sprite frames.
#include <cstddef>
#include <cstdint>

#include "engine/scene/SpriteFrameCache.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzFolder::getInstance().write("icon/icon0.plist", data, size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("icon/icon0.plist");
    cache->getSpriteFrame("icon0.png");
    cache->removeSpriteFrames();
    return 0;
}
