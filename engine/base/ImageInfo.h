#pragma once

#include <string>

namespace engine {

// Facts about image files that are known from their headers alone, with no renderer.
class ImageInfo {
public:
    // Width and height in pixels from the IHDR chunk of a PNG asset found through FileUtils; false
    // (outputs untouched) when the asset is missing, refused or not a PNG.
    static bool readPngSize(const std::string& assetName, int& width, int& height);
};

} // namespace engine
