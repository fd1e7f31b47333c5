/*
 * Renders a fixed list of sample screens without a window and saves each as a PNG. previews()
 * pairs a picture name with a function that fills an empty scene and a number of frames to run;
 * main() creates a scene for each entry, hands it to the one director, steps it with a fixed frame
 * time and saves the view. The screen functions are put together from small helpers that load
 * something, attach it to a parent and return null if it could not be created. Larger screens
 * reuse smaller ones, so a change to the level or map also shows behind the dialogs. The resource
 * folder must be set before the first scene is built.
 */
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCache.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/SceneReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/ui/LayoutTags.h"
#include "tools/cli/CommandLine.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

// layout-preview ASSET_ROOT OUTDIR: draws every layout of the baked folder ASSET_ROOT/w540 on the
// software renderer and writes one PNG per screen into OUTDIR, for people to look at. Each layout
// is shown the way the game shows it: over the level's background and a board where the game has
// one, dimmed behind a dialog, with the numbers and icons the game adds at run time.
namespace {

using engine::Node;
using engine::Scene;
using engine::Vec2;

// A fixed step instead of the clock, so a given frame count reaches the same moment of an
// animation on any machine. 45 frames are 0.75 seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Attaches nothing and returns null if the picture cannot be created, so a caller that changes the
// sprite further has to test the result first.
engine::Sprite* sprite(Node* parent, const std::string& file, float x, float y, int z = 0) {
    engine::Sprite* s = engine::Sprite::create(file);
    if (s) {
        s->setPosition(x, y);
        parent->addChild(s, z);
    }
    return s;
}

// The null result for a layout that did not load can go straight into setText() and setBright(),
// which accept it; other uses of the root need their own test.
engine::Widget* layout(Node* parent, const std::string& file, int z = 1) {
    engine::Widget* root = engine::LayoutReader::load(file);
    if (root) {
        parent->addChild(root, z);
    }
    return root;
}

// A null root, an absent tag and a node that is not a Text all end as a null label, because
// dynamic_cast of null gives null. The screen is then drawn without that value.
void setText(Node* root, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Text*>(root ? root->getChildByTag(tag) : nullptr)) {
        label->setString(text);
    }
}

// Takes missing nodes the same way as setText(), but accepts any Widget.
void setBright(Node* root, int tag, bool bright) {
    if (auto* widget = dynamic_cast<engine::Widget*>(root ? root->getChildByTag(tag) : nullptr)) {
        widget->setBright(bright);
    }
}

void background(Scene* scene) {
    engine::Sprite* back = sprite(scene, "background.png", 0, 960, -2);
    if (back) {
        // Anchoring the picture by its top left corner makes it hang from (0, 960), the top left
        // of the design area. Its z of -2 keeps it behind the tiles at 0.
        back->setAnchorPoint(Vec2(0, 1));
    }
}

void dim(Scene* scene) {
    scene->addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 100}, 540, 960), 0);
}

// A full board of rows x cols with a sample of pieces, placed as the level places it.
void board(Scene* scene, int rows, int cols) {
    // Cells are 58 units wide, and the grid is centred on the screen. Nine columns take 522 units
    // and leave a margin of 9 on each side; eight rows take 464 and start at y 248.
    const float originX = (540 - 58.0f * static_cast<float>(cols)) / 2;
    const float originY = (960 - 58.0f * static_cast<float>(rows)) / 2;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // The added 29 is half a cell, since sprites are placed by their centre. The first
            // cell of a nine-column board is centred at x 38.
            const float x = originX + 58.0f * static_cast<float>(c) + 29;
            const float y = originY + 58.0f * static_cast<float>(r) + 29;
            sprite(scene, (r + c) % 2 == 0 ? "icondi/gezi_1.png" : "icondi/gezi_2.png", x, y, 0);
            // A fixed formula instead of random pieces, so pictures from two runs can be compared.
            // Row 0 gives icons 1, 4, 2, 5, 3 and then repeats. One step along a row shifts the
            // icon by 3 and one step up a column by 2, modulo 5, so direct neighbours always
            // differ.
            sprite(scene, "iconimg/icon" + std::to_string(1 + (r * 7 + c * 3) % 5) + ".png", x, y, 2);
        }
    }
}

engine::LabelAtlas* atlasNumber(Node* parent, const std::string& text, const std::string& image, int w, int h,
                                float x, float y) {
    engine::LabelAtlas* label = engine::LabelAtlas::create(text, image, w, h, '0');
    if (label) {
        // Centred on the given point, so numbers of one and two digits both stay under their icon.
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(x, y);
        parent->addChild(label, 10);
    }
    return label;
}

// File names are built from the folder and the name: "publish/" and "hero" give publish/hero0.png,
// publish/hero0.plist and publish/hero.ExportJson. They are registered before create(), which
// looks the animation up by name. The movement is the index to play, and null is returned if the
// animation cannot be created.
engine::Animation* animation(Node* parent, const std::string& name, const std::string& folder, float x,
                             float y, int movement, float scale = 1.0f) {
    engine::AnimationCache::getInstance().registerFiles(folder + name + "0.png", folder + name + "0.plist",
                                                        folder + name + ".ExportJson");
    engine::Animation* a = engine::Animation::create(name);
    if (a) {
        a->setPosition(x, y);
        a->setScale(scale);
        parent->addChild(a, 3);
        a->play(movement);
    }
    return a;
}

void levelScreen(Scene* scene) {
    background(scene);
    board(scene, 9, 9);
    // The panel may be null. The helpers below put up with that, and the bar and the goals test
    // for it themselves.
    Node* hud = layout(scene, LayoutTags::GamePanel::FILE, 2);
    setText(hud, 1010, "12");
    setText(hud, 1295, "25");
    setText(hud, 1294, "65%");
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(hud ? hud->getChildByTag(72) : nullptr)) {
        // Matches the "65%" written into the text above.
        bar->setPercent(65);
    }
    setBright(hud, 75, true);
    setBright(hud, 77, true);
    setBright(hud, 79, false);
    for (int prop = 0; prop < 5; ++prop) {
        // The five counters have every second tag from 1014 to 1022 and show 0, 4, 8, 12 and 16.
        setText(hud, 1014 + 2 * prop, std::to_string(prop * 4));
    }
    // Four goals, as the level lays them out.
    const char* icons[4] = {"iconimg/icon2.png", "iconimg/icon8.png", "grid/gezi1.png", "grid/gezi5.png"};
    for (int i = 0; i < 4 && hud; ++i) {
        // The division is done in whole numbers before the cast: 250 / 4 is 62, so the icons stand
        // at 250, 312, 374 and 436. Dividing as floats would move the last three.
        const float x = static_cast<float>(250 / 4 * i + 250);
        sprite(hud, icons[i], x, 900, 10);
        atlasNumber(hud, std::to_string(i * 7), "number/zi0.png", 24, 26, x, 860);
    }
}

void bossScreen(Scene* scene) {
    background(scene);
    // One row fewer than the normal level: the board ends at y 712, below the two figures at 880.
    board(scene, 8, 9);
    Node* hud = layout(scene, LayoutTags::BossPanel::FILE, 2);
    setText(hud, 1675, "15");
    setText(hud, 1013, "21");
    setText(hud, 1011, "96");
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(hud ? hud->getChildByTag(105) : nullptr)) {
        bar->setPercent(60);
    }
    // Has to come before the boss, because this call registers the picture and plist that the
    // boss's animation also uses.
    animation(scene, "hero", "publish/", 150, 880, 0, 0.6f);
    // The boss's files share the hero's atlas.
    engine::AnimationCache::getInstance().registerFiles("", "", "publish/boss.ExportJson");
    if (engine::Animation* boss = engine::Animation::create("boss")) {
        boss->setPosition(430, 880);
        scene->addChild(boss, 3);
        boss->play(2);
    }
}

void goalBanner(Scene* scene) {
    background(scene);
    board(scene, 9, 9);
    dim(scene);
    Node* root = layout(scene, LayoutTags::GoalBanner::FILE, 20);
    // The banner sits two levels down, as child 107 of child 106. If a step is missing, banner
    // stays null and the loop below does nothing.
    Node* holder = root ? root->getChildByTag(106) : nullptr;
    Node* banner = holder ? holder->getChildByTag(107) : nullptr;
    const char* icons[3] = {"iconimg/icon3.png", "grid/gezi1.png", "iconimg/icon8.png"};
    for (int i = 0; i < 3 && banner; ++i) {
        // Gives 100, 220 and 340 in the banner's own coordinates, with the numbers 15, 20 and 25
        // below the icons.
        const float x = static_cast<float>(360 / 3 * i + 100);
        sprite(banner, icons[i], x, 80, 10);
        atlasNumber(banner, std::to_string(15 + 5 * i), "number/zi0.png", 24, 26, x, 35);
    }
}

// The map at one scroll position, with the top bar, the numbers and stars of the open levels.
void mapScreen(Scene* scene, float scroll, int openLevels) {
    Node* map = layout(scene, LayoutTags::Map::FILE, 0);
    if (map) {
        // Moving the map down by scroll brings the part that starts at that height to the bottom
        // of the screen. The map previews use 0, 960, 1920 and 2880, one screen height apart.
        map->setPosition(0, -scroll);
        for (int i = 0; i < 75; ++i) {
            // Level buttons have the tags 156 to 230. The index starts at 0, so the button with
            // tag 156 shows the number 1.
            auto* button = dynamic_cast<engine::Widget*>(map->getChildByTag(156 + i));
            if (!button) {
                continue;
            }
            // With 12 open levels, indices 0 to 11 go on to get a number and stars; from index 12
            // on the button is only set not bright.
            if (i >= openLevels) {
                button->setBright(false);
                continue;
            }
            const engine::Size size = button->getContentSize();
            // A child of the button, so the position is measured inside the button and the number
            // moves along with the map.
            engine::LabelAtlas* number = atlasNumber(button, std::to_string(i + 1), "number/levshuzi.png", 29,
                                                     39, size.width / 2, size.height / 2);
            if (number) {
                number->setScale(0.8f);
            }
            // Sample ratings that run through 2, 3, 0 and 1 stars and repeat, so every possible
            // count appears among the first four levels.
            for (int s = 0; s < (i * 5 + 2) % 4; ++s) {
                if (engine::Sprite* star =
                        sprite(button, "effe/star.png", 30.0f * static_cast<float>(s), 0, 1)) {
                    star->setScale(0.3f);
                }
            }
        }
    }
    // Attached to the scene and not to the map, so it stays in place at every scroll position.
    Node* bar = layout(scene, LayoutTags::MapBar::FILE, 10);
    setText(bar, 1276, "4");
    setText(bar, 1275, "9 : 5");
    setText(bar, 1277, "21500");
    setText(bar, 1279, "360");
}

// The menu comes from a scene file through SceneReader, not LayoutReader. If it fails to load, the
// scene stays empty.
void menuScreen(Scene* scene) {
    Node* root = engine::SceneReader::load(LayoutTags::MenuScene::FILE);
    if (!root) {
        return;
    }
    scene->addChild(root);
    // After the opening: its animation hidden, the buttons and the scenery shown.
    if (Node* opening = root->getChildByTag(10006)) {
        opening->setVisible(false);
    }
    for (int tag : {10007, 10012}) {
        if (Node* node = root->getChildByTag(tag)) {
            node->setVisible(true);
        }
    }
}

void menuOpening(Scene* scene) {
    Node* root = engine::SceneReader::load(LayoutTags::MenuScene::FILE);
    if (!root) {
        return;
    }
    scene->addChild(root);
    for (int tag : {10007, 10012}) {
        if (Node* node = root->getChildByTag(tag)) {
            node->setVisible(false);
        }
    }
    if (engine::Animation* opening = engine::SceneReader::getAnimationComponent(root->getChildByTag(10006))) {
        opening->play(0);
    }
}

// A dialog over the screen the game opens it on.
std::function<void(Scene*)> dialogOver(const std::string& file, bool overLevel) {
    // The file name is captured by value because the function runs later, when the string passed
    // in may be gone, as with the loop variable in previews().
    return [file, overLevel](Scene* scene) {
        if (overLevel) {
            background(scene);
            board(scene, 9, 9);
        } else {
            mapScreen(scene, 0, 12);
        }
        dim(scene);
        layout(scene, file, 20);
    };
}

// The name becomes the PNG's file name. build receives a new, empty scene and runs once for each
// picture.
struct Preview {
    std::string name;
    std::function<void(Scene*)> build;
    int frames = 2; // frames to run before the picture, for animations
};

// Only builds the list; no scene is filled until main() calls an entry's build. Entries that give
// no frame count get the default of 2.
std::vector<Preview> previews() {
    std::vector<Preview> all = {
        {"menu", menuScreen},
        {"menu_opening", menuOpening, 45},
        {"menu_exit",
         [](Scene* scene) {
             menuScreen(scene);
             dim(scene);
             layout(scene, LayoutTags::Exit::FILE, 20);
         }},
        {"map_bottom", [](Scene* scene) { mapScreen(scene, 0, 12); }},
        {"map_lower", [](Scene* scene) { mapScreen(scene, 960, 30); }},
        {"map_upper", [](Scene* scene) { mapScreen(scene, 1920, 60); }},
        {"map_top", [](Scene* scene) { mapScreen(scene, 2880, 75); }},
        {"guanqia", dialogOver(LayoutTags::PreLevel::FILE, false)},
        {"game_pt", levelScreen},
        {"game_boss", bossScreen, 20},
        {"tishimubiao", goalBanner},
        {"boss_offer",
         [](Scene* scene) {
             bossScreen(scene);
             dim(scene);
             layout(scene, LayoutTags::BossOffer::FILE, 20);
         }},
        {"zanting",
         [](Scene* scene) {
             levelScreen(scene);
             dim(scene);
             Node* pause = layout(scene, LayoutTags::Pause::FILE, 20);
             setBright(pause, 946, false);
         }},
        {"win", dialogOver(LayoutTags::Win::FILE, true)},
        {"lose", dialogOver(LayoutTags::Lose::FILE, true)},
        {"shop_tili", dialogOver(LayoutTags::LifeShop::FILE, false)},
        {"shop_pg", dialogOver(LayoutTags::AppleShop::FILE, false)},
        {"shop_zs", dialogOver(LayoutTags::DiamondShop::FILE, false)},
    };
    // The booster offers (kinds 0..2) open over the map, the others over a level.
    for (int kind = 0; kind < LayoutTags::Offer::KIND_COUNT; ++kind) {
        const std::string file = LayoutTags::Offer::file(kind);
        // Cuts off the folder and then the extension, leaving the bare name for the picture. Each
        // offer's path must contain "erji_goumai"; without it find() returns npos and substr()
        // throws.
        const std::string name = file.substr(file.find("erji_goumai"));
        all.push_back({name.substr(0, name.find('.')), dialogOver(file, kind > 2)});
    }
    return all;
}

} // namespace

int main(int argc, char** argv) {
    std::string assets;
    std::string out;
    CLI::App commandLine("", "layout-preview");
    cli::describe(commandLine, "Renders every layout of the baked asset folder into PNG pictures.");
    commandLine.add_option("ASSET_ROOT", assets, "the folder that holds w540/")->required();
    commandLine.add_option("OUTDIR", out, "the folder to write the pictures into")->required();
    if (const int status = cli::parseOrExit(commandLine, argc, argv); status >= 0) {
        return status;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    engine::FileUtils::getInstance().setResourceRoot(assets);
    // Layouts and pictures are named relative to w540 in the functions above, so this must be set
    // before any of them runs.
    engine::FileUtils::getInstance().setSearchPaths({"w540"});

    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(540, 960, engine::ResolutionPolicy::ShowAll);
    engine::HeadlessView* view = engine::HeadlessView::create("layout preview", 540, 960);
    if (!view) {
        std::fprintf(stderr, "layout-preview: no headless view (is SDL_VIDEODRIVER=dummy set?)\n");
        return 1;
    }
    director->setView(view);

    int failed = 0;
    bool first = true;
    for (const Preview& preview : previews()) {
        Scene* scene = Scene::create();
        preview.build(scene);
        // The director has no scene to replace the first time, so the first preview starts it and
        // the later ones take over from the one before.
        if (first) {
            director->runWithScene(scene);
            first = false;
        } else {
            director->replaceScene(scene);
        }
        // Building a scene only sets up nodes; these steps move and draw it, so a preview needs at
        // least one frame before its picture is saved.
        for (int i = 0; i < preview.frames; ++i) {
            director->mainLoop(kFrame);
        }
        const std::string file = out + "/" + preview.name + ".png";
        if (!view->saveScreenshot(file)) {
            std::fprintf(stderr, "layout-preview: could not write %s\n", file.c_str());
            // One picture that cannot be saved does not stop the rest. Only failed writes are
            // counted: a layout that came back null is left out of its picture, which is still
            // saved.
            ++failed;
        }
    }
    // Calls previews() again just for the length of the list. The count of failures cannot exceed
    // it, so the unsigned subtraction does not wrap.
    std::printf("layout-preview: wrote %zu pictures to %s\n", previews().size() - failed, out.c_str());
    return failed == 0 ? 0 : 1;
}
