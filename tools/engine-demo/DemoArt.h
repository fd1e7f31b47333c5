#pragma once

#include <string>

// The demo's own pictures and data files, drawn in code into a folder, so the demo runs without the
// game's baked assets: fruit, a digit strip, a button face, a bar, a spark, and a two-frame atlas
// with the animation description that uses it.
namespace demoart {

// Writes every file into folder (created if needed); false when a file cannot be written.
bool writeAll(const std::string& folder);

} // namespace demoart
