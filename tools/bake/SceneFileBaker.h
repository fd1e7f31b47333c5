#pragma once

#include <string>

namespace bake {

// Writes the menu's scene file "publish/fm-c.json" under root: the opening animation (node
// 10006), the menu's layout (node 10007) and its scenery (node 10012). False after printing why.
bool bakeSceneFile(const std::string& root);

} // namespace bake
