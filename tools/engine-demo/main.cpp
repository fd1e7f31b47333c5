// engine-demo: one screen that shows what the engine draws — sprites turned, scaled, mirrored and
// translucent, a colour layer, an atlas number label, a text label, actions, a button, a progress
// bar, a frame animation and particles. It draws its own pictures at start-up, so it runs without
// the game's assets.
//
//   engine-demo                         a window, in real time, until it is closed
//   engine-demo --headless --frames N --screenshot FILE
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/action/EaseSineOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCache.h"
#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/particle/ParticleExplosion.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "tools/engine-demo/DemoArt.h"
#include "tools/cli/CommandLine.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Filled by define() while the command line is parsed and then only read by main(). The -1 in
// frames marks "not given", which keeps it apart from an explicit 0, a run of no frames at all.
struct Options {
    bool headless = false;
    int frames = -1; // until closed (window) / 60 (headless)
    std::string screenshot;
};

// Every option of the demo, defined once: the parse and the help both come from here.
void define(CLI::App& app, Options& options) {
    cli::describe(app, "Shows what the engine does, with no game on it.");
    app.add_flag("--headless", options.headless, "run with no display for --frames frames");
    // The number goes through a callback because it is read as a long long and then narrowed; the
    // limit of 10000000 fits an int, so the cast loses nothing. The callback holds options by
    // reference, so the Options object must still exist when the parse runs.
    app.add_option_function<std::string>(
           "--frames",
           [&options](const std::string& text) {
               long long value = 0;
               cli::wholeNumber(text, 0, 10000000, value);
               options.frames = static_cast<int>(value);
           },
           "frames to run (default: until closed, or 60 headless)")
        ->type_name("N")
        ->check(cli::whole(0, 10000000, "option --frames takes a whole number of frames from 0 to 10000000"));
    // main() takes an empty string to mean that no picture is wanted, hence the check on a name
    // that is given.
    app.add_option("--screenshot", options.screenshot, "write the last frame to FILE as PNG")
        ->type_name("FILE")
        ->check(cli::nonEmpty("option --screenshot needs a file name"));
}

// The second move is the exact opposite of the first, so a round ends where it began and can be
// repeated without drifting. With one second and (120, 0), a sprite at x 200 glides to 320 and is
// back after two seconds.
Sequence* backAndForth(float seconds, const Vec2& delta) {
    return Sequence::create({EaseSineOut::create(MoveBy::create(seconds, delta)),
                             EaseSineOut::create(MoveBy::create(seconds, Vec2(-delta.x, -delta.y)))});
}

// Captions go in at z 5, over the sprites, numbers and widgets at 2 to 4 and under the particles
// at 6. The font is one of the two that copyFonts() puts in the picture folder.
Label* caption(Node* parent, const std::string& text, float x, float y) {
    Label* label = Label::create(text, "fonts/DejaVuSans.ttf", 15);
    label->setTextColor(Color3B{230, 240, 220});
    label->setPosition(x, y);
    parent->addChild(label, 5);
    return label;
}

class DemoDelegate : public ApplicationDelegate {
public:
    // The picture folder and the view must be in place before this runs, because build() loads its
    // pictures by bare file name. The coordinates in build() are in this 540 by 960 design space,
    // the same size main() gives the headless view.
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->setDesignResolutionSize(540, 960, ResolutionPolicy::ShowAll);
        Scene* scene = Scene::create();
        build(scene);
        director->runWithScene(scene);
        return true;
    }

private:
    // Heights grow upward: a sprite at y 800 has its caption below it at 745. The timer and the
    // button keep a pointer to this delegate, so it must outlive the scene's callbacks.
    void build(Scene* scene) {
        scene->addChild(LayerColor::create(Color4B{34, 62, 48, 255}));
        // With alpha 160 the base colour still shows through. The band covers y 600 to 900, behind
        // both the sprite row at 800 and the moving sprites at 640.
        LayerColor* band = LayerColor::create(Color4B{70, 110, 70, 160}, 540, 300);
        band->setPosition(0, 600);
        scene->addChild(band);

        Label* title = Label::create("Engine demo", Label::DEFAULT_FONT, 40);
        title->setTextColor(Color3B{255, 236, 170});
        title->setOutline(2, Color3B{60, 30, 10});
        title->setPosition(270, 910);
        scene->addChild(title, 5);

        // Sprites: plain, turned, scaled, mirrored, translucent.
        const char* names[5] = {"plain", "turned", "scaled", "mirrored", "translucent"};
        for (int i = 0; i < 5; ++i) {
            Sprite* fruit = Sprite::create(i % 2 ? "pear.png" : "fruit.png");
            // The five columns fall at 60, 165, 270, 375 and 480, evenly about 270, the middle of
            // the 540 width.
            const float x = 60.0f + 105.0f * static_cast<float>(i);
            fruit->setPosition(x, 800);
            if (i == 1) {
                fruit->setRotation(30);
            } else if (i == 2) {
                // Two different factors show that width and height scale independently.
                fruit->setScale(1.4f, 1.1f);
            } else if (i == 3) {
                fruit->setFlippedX(true);
            } else if (i == 4) {
                // 110 out of 255 is about 43 percent opaque.
                fruit->setOpacity(110);
            }
            scene->addChild(fruit, 2);
            caption(scene, names[i], x, 745);
        }

        // Actions: one spins, one glides, one breathes and fades.
        Sprite* spinner = Sprite::create("fruit.png");
        spinner->setPosition(90, 640);
        // A full turn every two seconds ends at the angle it started from, so the repeat shows no
        // jump.
        spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        scene->addChild(spinner, 2);
        Sprite* glider = Sprite::create("pear.png");
        glider->setPosition(200, 640);
        glider->runAction(RepeatForever::create(backAndForth(1.0f, Vec2(120, 0))));
        scene->addChild(glider, 2);
        Sprite* breather = Sprite::create("fruit.png");
        breather->setPosition(470, 640);
        // The four steps run one after another and take 2 seconds. The last two bring scale and
        // opacity back to 1 and 255, the state the sprite starts in, so the next round joins on
        // smoothly.
        breather->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.6f, 1.25f), FadeTo::create(0.4f, 120),
                              ScaleTo::create(0.6f, 1.0f), FadeTo::create(0.4f, 255)})));
        scene->addChild(breather, 2);
        caption(scene, "actions", 270, 585);

        // Numbers from the digit strip: glyph c - '0', ':' after '9'.
        LabelAtlas* clock = LabelAtlas::create("12:34", "digits.png", 20, 28, '0');
        clock->setAnchorPoint(Vec2(0.5f, 0.5f));
        clock->setPosition(270, 520);
        clock->setScale(1.5f);
        scene->addChild(clock, 3);
        _counter = LabelAtlas::create("0", "digits.png", 20, 28, '0');
        // Anchored at its left edge, the counter keeps its start at x 60 and grows to the right as
        // digits are added.
        _counter->setAnchorPoint(Vec2(0, 0.5f));
        _counter->setPosition(60, 520);
        scene->addChild(_counter, 3);
        scene->schedule(
            [this](float) {
                ++_ticks;
                _counter->setString(std::to_string(_ticks));
            },
            0.1f, "count");

        // Widgets: a button that answers, and a progress bar.
        _status = Label::create("tap the button", "fonts/DejaVuSans.ttf", 18);
        _status->setPosition(270, 350);
        scene->addChild(_status, 5);
        if (Button* button = Button::create("button.png")) {
            button->setTitleText("Tap me");
            button->setTitleFontSize(24);
            button->setPosition(Vec2(270, 420));
            button->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
                // A touch reports several stages; counting only the Ended one makes a press and
                // release a single tap. The count is raised before it is printed, so the first tap
                // reads 1.
                if (type == Widget::TouchEventType::Ended) {
                    _status->setString("tapped " + std::to_string(++_taps) + " times");
                }
            });
            scene->addChild(button, 4);
        }
        if (LoadingBar* bar = LoadingBar::create("bar.png", 65)) {
            bar->setPosition(Vec2(270, 290));
            scene->addChild(bar, 4);
        }

        // A frame animation and particles.
        if (AnimationCache::getInstance().registerFiles("anim/bounce.png", "anim/bounce.plist",
                                                        "anim/bounce.ExportJson")) {
            // The animation is looked up by name, so its files have to be registered first. If
            // either step fails, only the animation is left out and the caption below is still
            // added.
            if (Animation* hop = Animation::create("bounce")) {
                hop->setPosition(120, 150);
                hop->play(0);
                scene->addChild(hop, 3);
            }
        }
        caption(scene, "animation", 120, 100);
        // The unused float gives the lambda the signature a timer needs, so the same code serves
        // the direct call and the schedule. Each call adds a new particle node. A life of 0.9
        // against a period of 0.7 seconds lets one burst overlap the next.
        auto burst = [scene](float) {
            ParticleExplosion* explosion = ParticleExplosion::create();
            explosion->setTexture("spark.png");
            explosion->setTotalParticles(60);
            explosion->setLife(0.9f);
            explosion->setStartColor(ParticleColor{1.0f, 0.8f, 0.3f, 1.0f});
            explosion->setPosition(400, 180);
            scene->addChild(explosion, 6);
        };
        // The timer first fires after its interval, so this call puts particles on the screen from
        // the start, even in a run shorter than 0.7 seconds.
        burst(0);
        scene->schedule(burst, 0.7f, "burst");
        caption(scene, "particles", 400, 100);
    }

    // Both labels are children of the scene; these pointers only let the callbacks reach them and
    // are set in build().
    LabelAtlas* _counter = nullptr;
    Label* _status = nullptr;
    // Counts timer calls, about ten for each second, not frames.
    int _ticks = 0;
    int _taps = 0;
};

// A folder of its own for the demo's pictures, removed at exit.
struct ArtFolder {
    // mkdtemp() replaces the six X characters in place, so it needs the string's own writable
    // buffer. On failure path stays empty, which main() tests before writing anything.
    ArtFolder() {
        std::string pattern = (fs::temp_directory_path() / "engine-demo-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path = pattern;
        }
    }
    // The error_code form reports a failed removal through its argument instead of throwing out of
    // a destructor.
    ~ArtFolder() {
        std::error_code ignored;
        if (!path.empty()) {
            fs::remove_all(path, ignored);
        }
    }
    std::string path;
};

// Returns true only if both faces were copied. Errors go to an error_code, because a machine
// without these fonts should get a warning and not an exception.
bool copyFonts(const fs::path& folder) {
    // The labels' fonts are Debian's DejaVu, as the game ships them.
    const fs::path system = "/usr/share/fonts/truetype/dejavu";
    std::error_code error;
    fs::create_directories(folder / "fonts", error);
    bool ok = true;
    for (const char* face : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
        // The copy stands to the left of && so that it is tried even after an earlier face failed;
        // the other way round, the first failure would skip the second font.
        ok = fs::copy_file(system / face, folder / "fonts" / face, fs::copy_options::overwrite_existing,
                           error) &&
             ok;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App commandLine("", "engine-demo");
    define(commandLine, options);
    // A status of zero or more is an exit code to return at once; a negative one means the options
    // are ready and the run goes on.
    if (const int status = cli::parseOrExit(commandLine, argc, argv); status >= 0) {
        return status;
    }
    // Declared before the delegate and the application, so it is destroyed after them and the
    // pictures stay on disk for the whole run, early returns included.
    ArtFolder art;
    if (art.path.empty() || !demoart::writeAll(art.path)) {
        std::fprintf(stderr, "engine-demo: cannot write its pictures into %s\n", art.path.c_str());
        return 1;
    }
    if (!copyFonts(art.path)) {
        std::fprintf(stderr, "engine-demo: DejaVu fonts not found; the labels stay empty\n");
    }
    // Must come before launch(), since the scene loads names such as "pear.png" relative to this
    // folder.
    FileUtils::getInstance().setResourceRoot(art.path);
    FileUtils::getInstance().setSearchPaths({""});

    Director* director = Director::getInstance();
    // The casts give both branches one type; the conditional operator cannot combine two unrelated
    // view pointers by itself.
    View* view = options.headless ? static_cast<View*>(HeadlessView::create("engine demo", 540, 960))
                                  : static_cast<View*>(WindowView::create("engine demo"));
    if (!view) {
        std::fprintf(stderr, "engine-demo: could not open a %s view\n",
                     options.headless ? "headless" : "window");
        return 1;
    }
    director->setView(view);

    DemoDelegate delegate;
    // The application is given the delegate, so the delegate is declared first and destroyed last.
    Application app(delegate);
    if (!app.launch()) {
        return 1;
    }
    if (options.headless) {
        app.runFrames(options.frames < 0 ? 60 : options.frames);
    } else if (options.frames >= 0) {
        // A bounded window run (checks under a virtual display): real-time frames, then out.
        for (int i = 0; i < options.frames && app.step(director->getAnimationInterval()); ++i) {
            // The interval is in seconds and usleep() takes microseconds: 1/60 becomes 16666. The
            // loop also ends early once step() returns false.
            usleep(static_cast<useconds_t>(director->getAnimationInterval() * 1e6));
        }
    } else {
        app.runRealTime();
    }
    int status = 0;
    // Taken after the last frame and before reset(), while the director still has its view. A
    // failed write sets the exit code but still lets the reset run.
    if (!options.screenshot.empty()) {
        if (director->getView() && director->getView()->saveScreenshot(options.screenshot)) {
            std::printf("engine-demo: wrote %s\n", options.screenshot.c_str());
        } else {
            std::fprintf(stderr, "engine-demo: could not write the screenshot %s\n",
                         options.screenshot.c_str());
            status = 1;
        }
    }
    // Done while the delegate is still alive, because the scene's callbacks point to it.
    director->reset();
    return status;
}
