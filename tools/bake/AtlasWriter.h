#pragma once

#include "tools/bake/Canvas.h"

#include <memory>
#include <string>
#include <vector>

namespace bake {

// Packs named frames into one PNG and writes the property list that names their rectangles.
// Frame names are global in the engine's frame cache, so callers prefix them with the atlas name
// ("icon/idle_3.png"). The packing depends only on the frames added, so a bake is repeatable.
class AtlasWriter {
public:
    // Takes the canvas; the name must be new.
    void add(const std::string& frameName, std::unique_ptr<Canvas> frame);
    // A fresh canvas of that size, added under the name, for the caller to draw on.
    Canvas& frame(const std::string& frameName, int width, int height);
    bool has(const std::string& frameName) const;

    // Writes root/imagePath and root/plistPath (the texture is named relative to the plist's
    // folder). False after printing what failed.
    bool write(const std::string& root, const std::string& imagePath, const std::string& plistPath) const;

private:
    struct Entry {
        std::string name;
        std::unique_ptr<Canvas> canvas;
    };
    std::vector<Entry> _frames;
};

} // namespace bake
