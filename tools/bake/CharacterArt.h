#pragma once

#include "tools/bake/Canvas.h"

namespace bake {

enum class HeroPose { Idle, Blink, Shoot };

// The hero: a young farmer with a straw hat and a slingshot, facing right, centred in its canvas
// (drawn for 160 x 160).
void drawHero(Canvas& c, HeroPose pose);

// The boss: the crow who steals the orchard's fruit, centred in its canvas (drawn for 180 x 180).
// stage 0 is unhurt, 1 ruffled and bandaged, 2 beaten; hit shows it flinching.
void drawBoss(Canvas& c, int stage, bool hit);

// The lesson's hand, its index fingertip at (10, 8) of an 80 x 80 canvas.
void drawHand(Canvas& c, bool pressed);

// The eat-bean man, facing right, mouth open or shut, centred in its canvas (drawn for 90 x 90).
void drawEatBean(Canvas& c, bool open);

} // namespace bake
