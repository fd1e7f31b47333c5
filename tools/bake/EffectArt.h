#pragma once

#include "tools/bake/Canvas.h"

#include <string>

namespace bake {

// The board's effect pictures: the multiplier badge, the burst ring, the four sweep streaks, the
// hero's shot, the lesson's pointer, the map and win stars, and the particle textures.
bool bakeEffects(const std::string& root);

// A comet streak in a w x h canvas whose bright head is at the given side (0 left, 1 right, 2 top,
// 3 bottom) and whose tail fades towards the opposite side.
void drawStreak(Canvas& c, int headSide);
// The shining star of the won screen, centred in its canvas.
void drawBigStar(Canvas& c);

} // namespace bake
