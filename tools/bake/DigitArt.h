#pragma once

#include <string>

namespace bake {

// The seven digit atlases: glyphs "0".."9" then ":" side by side, each atlas exactly 11 glyphs
// wide. The multiplier badge's atlas draws ":" as the multiplier sign. False after printing.
bool bakeDigits(const std::string& root);

} // namespace bake
