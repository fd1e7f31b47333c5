#pragma once

#include <string>

namespace bake {

// Writes the particle files under root: the sparkle of a removed piece ("stars.plist"), the
// crumbs of soil and ice ("lizi/tukuai_1.plist", "lizi/ice_1.plist") and the glitter that flies to
// a goal ("lizi/shanshanliang_1.plist"). False after printing why.
bool bakeParticles(const std::string& root);

} // namespace bake
