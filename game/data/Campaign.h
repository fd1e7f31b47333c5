#pragma once

// The levels of the campaign: indexes 0..LEVEL_COUNT - 1 in the game, shown as 1..LEVEL_COUNT.
constexpr int LEVEL_COUNT = 75;
constexpr int LAST_LEVEL = LEVEL_COUNT - 1;
