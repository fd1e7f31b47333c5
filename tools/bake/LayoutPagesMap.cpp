#include "game/ui/LayoutTags.h"
#include "tools/bake/GoodsText.h"
#include "tools/bake/LayoutKit.h"
#include "tools/bake/LayoutPages.h"
#include "tools/bake/LevelBaker.h"

#include <cmath>

namespace bake {

using art::ArtImage;
using W = LayoutWidget;
using namespace kit;

namespace {

constexpr double kPi = 3.14159265358979323846;

struct MapPoint {
    double x, y;
};

// Points spaced evenly along the map's winding path, bottom to top: a sine across the width whose
// turns sit near the edges, so that consecutive buttons keep apart even where the path climbs.
std::vector<MapPoint> pathPoints(int count) {
    const double bottom = 150, top = 3660, amplitude = 200, period = 480, centre = 270;
    auto xAt = [&](double y) {
        return centre + amplitude * std::sin(2 * kPi * (y - bottom) / period - kPi / 2);
    };

    const int samples = 40000;
    std::vector<double> length(samples + 1, 0.0);
    for (int i = 1; i <= samples; ++i) {
        const double y0 = bottom + (top - bottom) * (i - 1) / samples;
        const double y1 = bottom + (top - bottom) * i / samples;
        length[i] = length[i - 1] + std::hypot(xAt(y1) - xAt(y0), y1 - y0);
    }
    std::vector<MapPoint> points;
    int sample = 0;
    for (int k = 0; k < count; ++k) {
        const double wanted = length[samples] * k / (count - 1);
        while (sample < samples && length[sample + 1] < wanted) {
            ++sample;
        }
        const double y = bottom + (top - bottom) * sample / samples;
        // Whole units keep the file stable and the buttons crisp.
        points.push_back({std::round(xAt(y)), std::round(y)});
    }
    return points;
}

} // namespace

LayoutWidget pageMap() {
    W root = W::panel(kScreenWidth, LayoutTags::Map::HEIGHT).name("map");
    for (int piece = 0; piece < 4; ++piece) {
        root.add(W::image(art::kMaps[piece]).at(270, 480 + 960 * piece).name("scenery"));
    }
    // A stepping stone halfway between every pair of levels.
    const std::vector<MapPoint> path = pathPoints(2 * LayoutTags::Map::LEVEL_COUNT - 1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i % 2 != 0) {
            root.add(W::image(art::kMapDot).at(path[i].x, path[i].y).name("path"));
        }
    }
    const std::vector<Level> levels = designLevels();
    for (int i = 0; i < LayoutTags::Map::LEVEL_COUNT; ++i) {
        const bool boss = i < static_cast<int>(levels.size()) && levels[i].isBoss;
        const MapPoint& p = path[2 * i];
        root.add(W::button(boss ? art::kLevelBoss : art::kLevelOpen)
                     .disabledImage(art::kLevelLocked)
                     .tag(LayoutTags::Map::levelButton(i))
                     .at(p.x, p.y)
                     .z(1)
                     .name("level " + std::to_string(i + 1)));
    }
    return root;
}

LayoutWidget pageMap1() {
    W root = screen();
    const double barY = 850, barHeight = 110;
    root.add(W::panel(kScreenWidth, barHeight + 4).at(0, barY - 4).color(pal::outline).name("bar edge"));
    root.add(W::panel(kScreenWidth, barHeight).at(0, barY).color(pal::leafDark).name("bar"));
    root.add(W::button(art::kButtonBack, art::kButtonBackDown)
                 .tag(LayoutTags::MapBar::MENU)
                 .at(42, 905)
                 .scale(0.9)
                 .name("menu"));

    // Each counter: a pill with its icon over the left end and its shop button to the right. The
    // lives have their countdown underneath; apples and diamonds, which run to six figures, stack
    // on the right with room for them.
    struct Counter {
        const ArtImage& picture;
        int countTag;
        int shopTag;
        double x, y;
    };
    const Counter counters[3] = {
        {art::kIconLife, LayoutTags::MapBar::LIVES, LayoutTags::MapBar::LIFE_SHOP, 172, 928},
        {art::kIconApple, LayoutTags::MapBar::APPLES, LayoutTags::MapBar::APPLE_SHOP, 400, 930},
        {art::kIconDiamond, LayoutTags::MapBar::DIAMONDS, LayoutTags::MapBar::DIAMOND_SHOP, 400, 877}};
    const double pillScale = 0.85;
    const double half = art::kCounterPill.width * pillScale / 2;
    for (const Counter& c : counters) {
        root.add(W::image(art::kCounterPill).at(c.x, c.y).scale(pillScale).name("pill"));
        root.add(icon(c.picture, c.x - half + 4, c.y, 42));
        root.add(counter(c.countTag, "0", c.x + 12, c.y, 22).size(2 * half - 40, 30));
        root.add(W::button(art::kButtonPlus, art::kButtonPlusDown)
                     .tag(c.shopTag)
                     .at(c.x + half + 24, c.y)
                     .name("shop"));
    }
    root.add(icon(art::kIconClock, 130, 875, 22));
    root.add(counter(LayoutTags::MapBar::COUNTDOWN, "Full", 180, 875, 18).name("next life"));
    return root;
}

LayoutWidget pageGuanqia() {
    W root = screen();
    root.add(dialog(art::kPanelLarge, 270, 480));
    root.add(ribbon("", 270, 808).scale(0.9));
    root.add(W::text("Level", 32).at(264, 812).anchor(1, 0.5).textColor(pal::white).outline(3));
    root.add(counter(LayoutTags::PreLevel::LEVEL, "1", 276, 812, 34).anchor(0, 0.5).name("level"));
    root.add(closeButton(LayoutTags::PreLevel::CLOSE, 490, 790));

    root.add(caption("Boosters", 270, 712, 28));
    for (int k = 0; k < BOOSTER_COUNT; ++k) {
        const Sale& sale = OFFERS[FIRST_BOOSTER_OFFER + k];
        const int buy = LayoutTags::PreLevel::buyButton(k);
        const double x = 120 + 150 * k;
        root.add(W::image(art::kInsetBox).at(x, 610).name("booster box"));
        // Lit once bought for the next level, dim until then.
        root.add(
            W::image(art::kBoosters[k]).tag(LayoutTags::PreLevel::shownImage(k)).at(x, 610).touchable(false));
        root.add(caption(goodsShortText(sale.grant), x, 530, 20).name(LayoutTags::goodsCaption(buy)));
        root.add(priceButton(buy, priceText(sale), currencyIcon(sale), x, 478).scale(0.85));
    }
    root.add(caption("Each try costs 1", 254, 375, 20));
    root.add(icon(art::kIconLife, 364, 376, 32));
    root.add(bigButton(LayoutTags::PreLevel::PLAY, "Play", Face::Green, 270, 268));
    return root;
}

LayoutWidget pageMenu() {
    W root = screen();
    // The opening animation ends on this title at this place, so the menu takes over seamlessly.
    root.add(W::image(art::kTitle).at(art::kTitleCentreX, art::kTitleCentreY).name("title"));
    root.add(bigButton(LayoutTags::Menu::START, "Play", Face::Green, 270, 450));
    root.add(bigButton(LayoutTags::Menu::HELP, "Help", Face::Honey, 270, 345));
    root.add(bigButton(LayoutTags::Menu::EXIT, "Exit", Face::Red, 270, 240));
    // Kept for the buttons the menu hides; they never show.
    root.add(smallButton(LayoutTags::Menu::SHOP, "Shop", Face::Honey, 110, 120).hidden());
    root.add(smallButton(LayoutTags::Menu::DAILY, "Daily", Face::Honey, 270, 120).hidden());
    root.add(smallButton(LayoutTags::Menu::MORE, "More", Face::Honey, 430, 120).hidden());
    // Lit while the music plays; dim shows the struck-through note.
    root.add(W::button(art::kButtonMusicOn)
                 .disabledImage(art::kButtonMusicOff)
                 .tag(LayoutTags::Menu::MUSIC)
                 .at(484, 56)
                 .name("music"));
    // The sound effects' switch beside it, the same way round.
    root.add(W::button(art::kButtonSoundOn)
                 .disabledImage(art::kButtonSoundOff)
                 .tag(LayoutTags::Menu::SOUND)
                 .at(404, 56)
                 .name("sound"));
    return root;
}

LayoutWidget pageTuichu() {
    W root = screen();
    root.add(dialog(art::kPanelSmall, 270, 480));
    root.add(caption("Leave the game?", 270, 565, 32));
    root.add(caption("Your progress is saved.", 270, 520, 20));
    root.add(bigButton(LayoutTags::Exit::CONFIRM, "Exit", Face::Red, 165, 420).scale(0.8));
    root.add(bigButton(LayoutTags::Exit::CANCEL, "Cancel", Face::Green, 375, 420).scale(0.8));
    return root;
}

} // namespace bake
