#pragma once

#include <string>

// The art half of the baker: pictures, animations, sounds, music and fonts. Each writes its files
// under root (the "w540" folder) and returns false after printing what went wrong.
namespace bake {

bool bakeImages(const std::string& root);
bool bakeAnimations(const std::string& root);
bool bakeSounds(const std::string& root);
bool bakeMusic(const std::string& root);
bool copyFonts(const std::string& root);

} // namespace bake
