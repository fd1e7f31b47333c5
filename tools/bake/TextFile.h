#pragma once

#include <string>

namespace bake {

// Writes text to path, creating its folders; false after printing the path when it cannot.
bool writeTextFile(const std::string& path, const std::string& text);

} // namespace bake
