#pragma once

#include <string>

namespace bake {

// Writes the menu's scene file (LayoutTags::MenuScene) under root: the opening animation, the
// menu's layout and its scenery. False after printing why.
bool bakeSceneFile(const std::string& root);

} // namespace bake
