#include "game/ui/LayoutTags.h"
#include "tools/bake/GoodsText.h"
#include "tools/bake/LayoutKit.h"
#include "tools/bake/LayoutPages.h"

namespace bake {

using art::ArtImage;
using W = LayoutWidget;
using namespace kit;

namespace {

// The board of the largest level spans y 219..741 (plus its outline); the panels keep clear of it:
// the top bar from 790 up, the prop bar below 130.
constexpr double kTopBarY = 875;
constexpr double kPropRowY = 62;

// White caption for the bars, outlined like the numbers beside it.
W barCaption(const std::string& text, double x, double y, double fontSize = 16) {
    return W::text(text, fontSize).at(x, y).textColor(pal::white).outline(2);
}

// Both level screens share the bars, the pause button, the level number and the prop buttons.
void addLevelFrame(W& root, int levelTag) {
    root.add(W::image(art::kHudTop).at(270, kTopBarY).name("top bar"));
    root.add(W::image(art::kHudBottom).at(270, 60).name("prop bar"));
    root.add(W::button(art::kButtonPause, art::kButtonPauseDown)
                 .tag(LayoutTags::LevelPanel::PAUSE)
                 .at(44, 916)
                 .scale(0.85)
                 .name("pause"));
    root.add(barCaption("Level", 44, 866));
    root.add(counter(levelTag, "1", 44, 836, 28).name("level"));
    for (int prop = 0; prop < LayoutTags::LevelPanel::PROP_COUNT; ++prop) {
        const double x = 62 + 104 * prop;
        root.add(W::button(art::kProps[prop])
                     .tag(LayoutTags::LevelPanel::propButton(prop))
                     .at(x, kPropRowY)
                     .name("prop"));
        // The count sits on the prop's lower right, above the button so a press never hides it.
        root.add(counter(LayoutTags::LevelPanel::propLabel(prop), "0", x + 27, kPropRowY - 25, 24)
                     .z(1)
                     .name("prop count"));
    }
}

// A bar with its frame, centred at (x, y) and `width` wide.
void addBar(W& root, int tag, const ArtImage& fill, double x, double y, double width, double percent) {
    const double sx = width / art::kBarFrame.width;
    root.add(W::image(art::kBarFrame).at(x, y).scale(sx, 1.0).name("bar frame"));
    root.add(W::loadingBar(fill).tag(tag).at(x, y).scale(sx, 1.0).percent(percent));
}

} // namespace

LayoutWidget pageGamePt() {
    W root = screen();
    addLevelFrame(root, LayoutTags::GamePanel::LEVEL);

    root.add(W::image(art::kMovesBadge).at(142, 876).name("moves badge"));
    root.add(barCaption("Moves", 142, 913));
    root.add(counter(LayoutTags::GamePanel::MOVES, "0", 142, 866, 44).name("moves"));

    // The goal icons and their counts arrive at run time along y 900 and 860, from x 250 on.
    root.add(barCaption("Goals", 343, 942, 15));

    // The score bar with the three star marks at 40, 60 and 80 % of its fill.
    const double barX = 330, barY = 810, barWidth = 250;
    addBar(root, LayoutTags::GamePanel::SCORE_BAR, art::kBarFill, barX, barY, barWidth, 0);
    const double fillWidth = art::kBarFill.width * barWidth / art::kBarFrame.width;
    const double marks[3] = {0.4, 0.6, 0.8};
    for (int i = 0; i < 3; ++i) {
        const double x = barX - fillWidth / 2 + fillWidth * marks[i];
        root.add(W::image(art::kStarOn)
                     .tag(LayoutTags::GamePanel::STARS[i])
                     .at(x, barY + 2)
                     .scale(0.66)
                     .touchable(false)
                     .name("star"));
    }
    // Right-aligned at the panel's inner edge, so that "999%" still fits between the bar and the edge.
    root.add(counter(LayoutTags::GamePanel::SCORE_PERCENT, "0%", 514, barY, 18)
                 .anchor(1, 0.5)
                 .name("score percent"));
    return root;
}

LayoutWidget pageGameBoss() {
    W root = screen();
    addLevelFrame(root, LayoutTags::BossPanel::LEVEL);

    // The hero stands at (150, 880) and the boss at (430, 880), both reaching over the top bar;
    // the bars sit in the gap between them, the boss's on top where the shots fly to it.
    root.add(icon(art::kBossFace, 212, 905, 40));
    addBar(root, LayoutTags::BossPanel::BOSS_HP_BAR, art::kBarFillRed, 292, 905, 124, 100);
    root.add(counter(LayoutTags::BossPanel::BOSS_HP, "160", 292, 906, 20).name("boss hp"));

    root.add(icon(art::kIconMoves, 212, 842, 36));
    addBar(root, LayoutTags::BossPanel::MOVES_BAR, art::kBarFill, 292, 842, 124, 100);
    root.add(counter(LayoutTags::BossPanel::MOVES, "0", 292, 843, 20).name("moves"));
    return root;
}

LayoutWidget pageZanting() {
    W root = screen();
    root.add(dialog(art::kPanelMedium, 270, 480));
    root.add(ribbon("Paused", 270, 712));
    root.add(bigButton(LayoutTags::Pause::RESUME, "Resume", Face::Green, 270, 570));
    root.add(bigButton(LayoutTags::Pause::MAP, "Map", Face::Red, 270, 460));
    // Shows the music's state: the struck-through note while it is off (bright), the note with
    // its waves while it plays (dim).
    root.add(W::button(art::kButtonMusicOff)
                 .disabledImage(art::kButtonMusicOn)
                 .tag(LayoutTags::Pause::MUSIC)
                 .at(130, 345)
                 .name("music"));
    root.add(caption("Music", 170, 345, 24).anchor(0, 0.5));
    // The sound effects' switch beside it, the same way round.
    root.add(W::button(art::kButtonSoundOff)
                 .disabledImage(art::kButtonSoundOn)
                 .tag(LayoutTags::Pause::SOUND)
                 .at(300, 345)
                 .name("sound"));
    root.add(caption("Sound", 340, 345, 24).anchor(0, 0.5));
    root.add(smallButton(LayoutTags::Pause::HELP, "Help", Face::Honey, 270, 300).hidden());
    return root;
}

LayoutWidget pageTishimubiao() {
    // The banner slides through the screen at its own height; the goals are drawn onto it at
    // x 100..370 (icons at y 80, targets at y 35), so it is 470 wide with that row centred.
    const double w = 470, h = 170, border = 4;
    W banner = W::panel(w, h)
                   .tag(LayoutTags::GoalBanner::BANNER)
                   .anchor(0.5, 0.5)
                   .at(270, 500)
                   .color(pal::outline)
                   .name("goal banner");
    banner.add(W::panel(w - 2 * border, h - 2 * border).at(border, border).color(pal::cream));
    banner.add(W::panel(w - 2 * border, 34).at(border, h - border - 34).color(pal::apple));
    banner.add(W::text("Goals", 26).at(w / 2, h - border - 17).textColor(pal::white).outline(2));

    W holder =
        W::panel(kScreenWidth, kScreenHeight).tag(LayoutTags::GoalBanner::HOLDER).name("banner holder");
    holder.add(banner);
    W root = screen();
    root.add(holder);
    return root;
}

LayoutWidget pageBoss() {
    W root = screen();
    root.add(dialog(art::kPanelLarge, 270, 480));
    root.add(ribbon("Boss Battle", 270, 800));
    root.add(W::image(art::kBossFace).at(270, 680));
    root.add(caption("Weaken the boss first?", 270, 585, 26));
    struct Choice {
        int tag;
        const char* text;
    };
    const Choice choices[3] = {{LayoutTags::BossOffer::HP_30, "Boss HP to 30%"},
                               {LayoutTags::BossOffer::HP_60, "Boss HP to 60%"},
                               {LayoutTags::BossOffer::HP_80, "Boss HP to 80%"}};
    for (int i = 0; i < 3; ++i) {
        const double y = 500 - 100 * i;
        root.add(insetRow(270, y));
        root.add(caption(choices[i].text, 80, y, 24).anchor(0, 0.5));
    }
    root.add(smallButton(LayoutTags::BossOffer::HP_30, "Free", Face::Honey, 388, 500)); // granted at once
    root.add(
        priceButton(LayoutTags::BossOffer::HP_60, priceText(BOSS_HP_60), currencyIcon(BOSS_HP_60), 388, 400));
    root.add(
        priceButton(LayoutTags::BossOffer::HP_80, priceText(BOSS_HP_80), currencyIcon(BOSS_HP_80), 388, 300));
    root.add(bigButton(LayoutTags::BossOffer::FIGHT, "Fight!", Face::Green, 270, 205));
    return root;
}

LayoutWidget pageWin() {
    W root = screen();
    root.add(dialog(art::kPanelLarge, 270, 480));
    root.add(ribbon("Level Complete", 270, 800));
    root.add(caption("Level", 268, 728, 30).anchor(1, 0.5));
    root.add(value(LayoutTags::Win::LEVEL, "1", 280, 728, 34).anchor(0, 0.5).name("level"));
    // The won screen pops its stars in over these empty places (screen centre offsets).
    struct Slot {
        double x, y, rotation;
    };
    const Slot slots[3] = {{130, 510, -45}, {267, 580, 0}, {400, 516, 45}};
    for (const Slot& slot : slots) {
        // A faint silhouette of the star that pops in there.
        root.add(W::image(art::kFenxing)
                     .at(slot.x, slot.y)
                     .scale(1.2)
                     .rotation(slot.rotation)
                     .color(pal::soilDark)
                     .opacity(90)
                     .name("star slot"));
    }
    root.add(caption("Score", 270, 428, 22));
    root.add(value(LayoutTags::Win::SCORE, "0", 270, 388, 44).name("score"));
    root.add(caption("Reward", 270, 336, 20));
    root.add(icon(art::kIconApple, 236, 296, 44));
    root.add(value(LayoutTags::Win::APPLES, "0", 262, 296, 32).anchor(0, 0.5).name("apples"));
    root.add(bigButton(LayoutTags::Win::CONTINUE, "Continue", Face::Green, 270, 205));
    return root;
}

LayoutWidget pageLose() {
    W root = screen();
    root.add(dialog(art::kPanelLarge, 270, 480));
    root.add(ribbon("Level Failed", 270, 800));
    root.add(caption("Level", 268, 728, 30).anchor(1, 0.5));
    root.add(value(LayoutTags::Lose::LEVEL, "1", 280, 728, 34).anchor(0, 0.5).name("level"));
    root.add(W::image(art::kIconBrokenHeart).at(270, 640));
    root.add(caption("Out of moves!", 270, 565, 30).textColor(pal::appleDark));

    root.add(insetRow(270, 470));
    root.add(icon(art::kIconLife, 104, 470, 52));
    root.add(value(LayoutTags::Lose::LIVES, "5", 140, 470, 36).anchor(0, 0.5).name("lives"));
    root.add(caption("Next life in", 300, 488, 17));
    root.add(value(LayoutTags::Lose::COUNTDOWN, "Full", 300, 458, 24).name("countdown"));
    root.add(W::button(art::kButtonPlus, art::kButtonPlusDown)
                 .tag(LayoutTags::Lose::LIFE_SHOP)
                 .at(440, 470)
                 .scale(1.25)
                 .name("life shop"));

    root.add(bigButton(LayoutTags::Lose::RETRY, "Retry", Face::Green, 270, 338));
    root.add(bigButton(LayoutTags::Lose::MAP, "Map", Face::Red, 270, 228));
    return root;
}

} // namespace bake
