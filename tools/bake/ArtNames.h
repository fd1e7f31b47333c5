#pragma once

// The pictures that the layouts show, with their pixel sizes (a widget's default content size is
// its image's size). The art half of the baker draws each of them; the layouts name them from here
// so a renamed picture fails to compile instead of showing nothing. Names and sizes are stable.
namespace bake::art {

struct ArtImage {
    const char* name;
    int width;
    int height;
};

// Blank button faces (the layout puts the title on them), each with a pressed face that is a
// little darker and sits 3 px lower, and a grey face for a dim button.
constexpr ArtImage kButtonGreen{"ui/btn_green.png", 240, 84};
constexpr ArtImage kButtonGreenDown{"ui/btn_green_down.png", 240, 84};
constexpr ArtImage kButtonRed{"ui/btn_red.png", 240, 84};
constexpr ArtImage kButtonRedDown{"ui/btn_red_down.png", 240, 84};
constexpr ArtImage kButtonHoney{"ui/btn_honey.png", 240, 84};
constexpr ArtImage kButtonHoneyDown{"ui/btn_honey_down.png", 240, 84};
constexpr ArtImage kButtonGrey{"ui/btn_grey.png", 240, 84};
constexpr ArtImage kButtonSmallGreen{"ui/btn_small_green.png", 160, 64};
constexpr ArtImage kButtonSmallGreenDown{"ui/btn_small_green_down.png", 160, 64};
constexpr ArtImage kButtonSmallHoney{"ui/btn_small_honey.png", 160, 64};
constexpr ArtImage kButtonSmallHoneyDown{"ui/btn_small_honey_down.png", 160, 64};
constexpr ArtImage kButtonSmallGrey{"ui/btn_small_grey.png", 160, 64};

// Round icon buttons.
constexpr ArtImage kButtonClose{"ui/btn_close.png", 64, 64};
constexpr ArtImage kButtonCloseDown{"ui/btn_close_down.png", 64, 64};
constexpr ArtImage kButtonPause{"ui/btn_pause.png", 72, 72};
constexpr ArtImage kButtonPauseDown{"ui/btn_pause_down.png", 72, 72};
constexpr ArtImage kButtonBack{"ui/btn_back.png", 72, 72};
constexpr ArtImage kButtonBackDown{"ui/btn_back_down.png", 72, 72};
constexpr ArtImage kButtonPlus{"ui/btn_plus.png", 44, 44};
constexpr ArtImage kButtonPlusDown{"ui/btn_plus_down.png", 44, 44};
// A note with sound waves, and the same note struck through.
constexpr ArtImage kButtonMusicOn{"ui/btn_music_on.png", 72, 72};
constexpr ArtImage kButtonMusicOff{"ui/btn_music_off.png", 72, 72};
constexpr ArtImage kButtonSoundOn{"ui/btn_sound_on.png", 72, 72};
constexpr ArtImage kButtonSoundOff{"ui/btn_sound_off.png", 72, 72};

// Prop buttons of the level screen, in prop order: spoon, eat-bean man, magic stick, Rugt (the
// multiplier boost), rainbow block. Round honey frames; the count label goes at the lower right.
constexpr ArtImage kProp0{"ui/prop0.png", 84, 84};
constexpr ArtImage kProp1{"ui/prop1.png", 84, 84};
constexpr ArtImage kProp2{"ui/prop2.png", 84, 84};
constexpr ArtImage kProp3{"ui/prop3.png", 84, 84};
constexpr ArtImage kProp4{"ui/prop4.png", 84, 84};
constexpr ArtImage kProps[5] = {kProp0, kProp1, kProp2, kProp3, kProp4};

// Boosters of the pre-level dialog: five extra moves, a spoon, three bombs.
constexpr ArtImage kBooster0{"ui/booster0.png", 84, 84};
constexpr ArtImage kBooster1{"ui/booster1.png", 84, 84};
constexpr ArtImage kBooster2{"ui/booster2.png", 84, 84};
constexpr ArtImage kBoosters[3] = {kBooster0, kBooster1, kBooster2};

// Small icons for counters, prices and rows.
constexpr ArtImage kIconLife{"ui/icon_life.png", 64, 64};
constexpr ArtImage kIconApple{"ui/icon_apple.png", 64, 64};
constexpr ArtImage kIconDiamond{"ui/icon_diamond.png", 64, 64};
constexpr ArtImage kIconMoves{"ui/icon_moves.png", 64, 64};
constexpr ArtImage kIconClock{"ui/icon_clock.png", 64, 64};
constexpr ArtImage kIconLock{"ui/icon_lock.png", 64, 64};
constexpr ArtImage kIconCheck{"ui/icon_check.png", 64, 64};
constexpr ArtImage kIconBrokenHeart{"ui/icon_broken_heart.png", 96, 96};
constexpr ArtImage kIconTrophy{"ui/icon_trophy.png", 96, 96};

// Score stars of the level screen: lit and unlit.
constexpr ArtImage kStarOn{"ui/star_on.png", 56, 56};
constexpr ArtImage kStarOff{"ui/star_off.png", 56, 56};

// Dialog panels (cream, rounded, dark brown outline) in fixed sizes so their outline is never
// stretched; a ribbon for a dialog's title, and a darker inset for rows inside a panel.
constexpr ArtImage kPanelLarge{"ui/panel_large.png", 480, 660};
constexpr ArtImage kPanelMedium{"ui/panel_medium.png", 480, 480};
constexpr ArtImage kPanelSmall{"ui/panel_small.png", 440, 320};
constexpr ArtImage kRibbon{"ui/ribbon.png", 400, 90};
constexpr ArtImage kInsetRow{"ui/inset_row.png", 420, 96};
constexpr ArtImage kInsetBox{"ui/inset_box.png", 120, 120};

// Level screen: the top and bottom bars, the round moves badge, a goal's slot, the progress bar
// (frame, plus a fill image for the LoadingBar: green for the score, red for the boss).
constexpr ArtImage kHudTop{"ui/hud_top.png", 540, 170};
constexpr ArtImage kHudBottom{"ui/hud_bottom.png", 540, 120};
constexpr ArtImage kMovesBadge{"ui/moves_badge.png", 120, 120};
constexpr ArtImage kGoalSlot{"ui/goal_slot.png", 80, 80};
constexpr ArtImage kBarFrame{"ui/bar_frame.png", 300, 32};
constexpr ArtImage kBarFill{"ui/bar_fill.png", 292, 24};
constexpr ArtImage kBarFillRed{"ui/bar_fill_red.png", 292, 24};
// A pill behind a counter (icon at its left end, number in the rest).
constexpr ArtImage kCounterPill{"ui/counter_pill.png", 160, 50};

// Level map: four 540 x 960 scenery pieces stacked from the bottom (map0 at y 0, map3 at y 2880),
// a stepping stone for the path between level buttons, and the level buttons.
constexpr ArtImage kMap0{"ui/map0.png", 540, 960};
constexpr ArtImage kMap1{"ui/map1.png", 540, 960};
constexpr ArtImage kMap2{"ui/map2.png", 540, 960};
constexpr ArtImage kMap3{"ui/map3.png", 540, 960};
constexpr ArtImage kMaps[4] = {kMap0, kMap1, kMap2, kMap3};
constexpr ArtImage kMapDot{"ui/map_dot.png", 24, 24};
// The level's number label sits in the upper part; the stars go along the bottom edge.
constexpr ArtImage kLevelOpen{"ui/level_open.png", 64, 64};
constexpr ArtImage kLevelLocked{"ui/level_locked.png", 64, 64};
constexpr ArtImage kLevelBoss{"ui/level_boss.png", 64, 64};

// Main menu: its own scenery and the game's title.
constexpr ArtImage kMenuBackground{"ui/menu_bg.png", 540, 960};
constexpr ArtImage kTitle{"ui/title.png", 480, 220};
// The opening animation ends on the menu's scenery with the title centred here (y up), so a menu
// layout that shows kMenuBackground and kTitle at these places takes over without a jump.
constexpr int kTitleCentreX = 270;
constexpr int kTitleCentreY = 720;

// Boss offer: the boss's face.
constexpr ArtImage kBossFace{"ui/boss_face.png", 140, 140};

// Particle textures: a soft white glow (tinted by a particle file's colours), a golden sparkle, a
// crumb of soil, a shard of ice and a small leaf.
constexpr ArtImage kParticleGlow{"ui/particle_glow.png", 32, 32};
constexpr ArtImage kParticleSparkle{"ui/particle_sparkle.png", 32, 32};
constexpr ArtImage kParticleSoil{"ui/particle_soil.png", 24, 24};
constexpr ArtImage kParticleIce{"ui/particle_ice.png", 24, 24};
constexpr ArtImage kParticleLeaf{"ui/particle_leaf.png", 24, 24};

// Pictures whose names the game itself fixes, listed here so the layouts can use them too.
constexpr ArtImage kBackground{"background.png", 540, 960};
constexpr ArtImage kHelp{"help.png", 460, 640};
constexpr ArtImage kEffeStar{"effe/star.png", 100, 100};
constexpr ArtImage kFenxing{"effe/fenxing.png", 100, 100};
constexpr ArtImage kPieceIcons[8] = {{"iconimg/icon1.png", 58, 58}, {"iconimg/icon2.png", 58, 58},
                                     {"iconimg/icon3.png", 58, 58}, {"iconimg/icon4.png", 58, 58},
                                     {"iconimg/icon5.png", 58, 58}, {"iconimg/icon6.png", 58, 58},
                                     {"iconimg/icon7.png", 58, 58}, {"iconimg/icon8.png", 58, 58}};
constexpr ArtImage kSoilBlock{"grid/gezi1.png", 58, 58};
constexpr ArtImage kStarBlockGoal{"grid/gezi5.png", 58, 58};

} // namespace bake::art
