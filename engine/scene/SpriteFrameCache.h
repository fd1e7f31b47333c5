#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Types.h"

namespace engine {

// A named rectangle of an atlas image.
struct SpriteFrame {
    std::string textureFile; // asset name of the atlas image
    Rect rect;               // in image pixels, y down from the image's top-left
};

// Every frame of every atlas description (.plist) read so far; frame names are global. Plain C++:
// reading an atlas needs no renderer, the image itself is loaded when a sprite is first drawn.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Reads the frames of an atlas description once; the image is the metadata's textureFileName,
    // beside the .plist. False, with one message naming the file and the problem, when it is
    // missing or malformed; a frame without a usable rectangle is reported and left out.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Null when no atlas read so far has the frame.
    const SpriteFrame* getSpriteFrame(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return getSpriteFrame(name) != nullptr; }
    // Forgets every frame and every file read (tests).
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, SpriteFrame> _frames;
    std::unordered_set<std::string> _files; // read successfully
};

} // namespace engine
