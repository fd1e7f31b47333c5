#pragma once

#include <string>

namespace bake {

// Writes every UI layout of the game under root ("publish/Page_*.json"); false after printing
// what failed.
bool bakeLayouts(const std::string& root);

} // namespace bake
