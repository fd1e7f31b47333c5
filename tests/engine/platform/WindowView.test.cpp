#include "engine/platform/WindowView.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// The window on SDL's dummy video driver (a 1024 x 768 display and no window manager), driven with
// the events the desktop would send, and looked at through its screenshot.
class WindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        director->reset();
        view = WindowView::create("Window test");
        ASSERT_NE(view, nullptr);
        director->setView(view);
        view->setInputObserver([this](const InputScript::Event& event) { heard.push_back(event); });
        // The whole design area in one colour, so that the picture's edges can be found.
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B{255, 0, 0, 255}, 540, 960));
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60.0f);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // What the window shows now, as ARGB8888 pixels.
    static std::vector<std::uint32_t> windowPixels(SdlRenderer* renderer) {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer->getHandle(), &width, &height);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
        SDL_RenderReadPixels(renderer->getHandle(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             width * 4);
        return pixels;
    }
    // Frame by frame, the pixels shown are those of the frames drawn whole.
    static void expectSameFrames(const std::vector<std::vector<std::uint32_t>>& shown,
                                 const std::vector<std::vector<std::uint32_t>>& whole) {
        ASSERT_EQ(shown.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            std::size_t differ = 0;
            for (std::size_t k = 0; k < whole[i].size(); ++k) {
                differ += shown[i][k] != whole[i][k];
            }
            EXPECT_EQ(differ, 0u) << "pixels of frame " << i << " that differ from drawing it whole";
        }
    }

    void push(SDL_Event event) {
        SDL_PushEvent(&event);
        ASSERT_TRUE(view->pollEvents());
    }
    void click(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEBUTTONDOWN;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        push(event);
        event.type = SDL_MOUSEBUTTONUP;
        push(event);
    }
    void keyUp(SDL_Keycode sym, Uint16 mod = 0) {
        SDL_Event event{};
        event.type = SDL_KEYUP;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        push(event);
    }
    void windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        push(event);
    }
    void resize(int w, int h) {
        SDL_SetWindowSize(view->getSdlWindow(), w, h);
        ASSERT_TRUE(view->pollEvents());
    }
    static Size windowSize(WindowView* v) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(v->getSdlWindow(), &w, &h);
        return Size(static_cast<float>(w), static_cast<float>(h));
    }
    // The picture's red area in the window's screenshot: left, top, right, bottom pixel (exclusive).
    struct Box {
        int left = -1;
        int top = -1;
        int right = -1;
        int bottom = -1;
    };
    Box pictureInShot() {
        const std::string shot =
            (std::filesystem::temp_directory_path() / ("window-shot-" + std::to_string(::getpid()) + ".png"))
                .string();
        Box box;
        const bool saved = view->saveScreenshot(shot);
        SDL_Surface* loaded = saved ? IMG_Load(shot.c_str()) : nullptr;
        std::filesystem::remove(shot);
        SDL_Surface* surface =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(loaded);
        if (!surface) {
            return box;
        }
        box.left = surface->w;
        box.top = surface->h;
        box.right = 0;
        box.bottom = 0;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                if (((row[x] >> 16) & 0xFF) > 200) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
            }
        }
        SDL_FreeSurface(surface);
        return box;
    }
    // The whole picture shows, as large as it fits, and the corners of what is drawn are the
    // corners of the design area under the mouse.
    void expectWholePictureUnderTheMouse(const std::string& where) {
        SCOPED_TRACE(where);
        const Size window = windowSize(view);
        const Size frame = Director::getInstance()->getFrameSize();
        EXPECT_EQ(frame.width, window.width);
        EXPECT_EQ(frame.height, window.height);
        const Box box = pictureInShot();
        const float scale = std::min(window.width / 540.0f, window.height / 960.0f);
        EXPECT_NEAR(box.right - box.left, 540.0f * scale, 1.5f);
        EXPECT_NEAR(box.bottom - box.top, 960.0f * scale, 1.5f);
        EXPECT_NEAR(box.left, window.width - static_cast<float>(box.right), 2.0f) << "not centred";
        EXPECT_NEAR(box.top, window.height - static_cast<float>(box.bottom), 2.0f) << "not centred";
        heard.clear();
        click(box.left, box.top);             // the top-left corner of the design area
        click(box.right - 1, box.bottom - 1); // the bottom-right one
        ASSERT_EQ(heard.size(), 4u);
        // Within a pixel or two: the picture's edge pixels are only partly covered.
        const float pixel = 1.0f / scale; // design units under one window pixel
        EXPECT_NEAR(heard[0].location.x, 0.0f, 2.5f * pixel);
        EXPECT_NEAR(heard[0].location.y, 960.0f, 2.5f * pixel);
        EXPECT_NEAR(heard[2].location.x, 540.0f, 2.5f * pixel);
        EXPECT_NEAR(heard[2].location.y, 0.0f, 2.5f * pixel);
    }

    WindowView* view = nullptr;
    std::vector<InputScript::Event> heard;
};

TEST_F(WindowViewTest, AskingForTheDesignSizeKeepsAWindowThatFitsTheDisplay) {
    // 540 x 960 does not fit a 768-pixel display: the window stays scaled down, and the frame
    // size the game sets at start-up does not overwrite it.
    view->setFrameSize(540, 960);
    const Size window = windowSize(view);
    EXPECT_LT(window.height, 768.0f);
    EXPECT_NEAR(window.width / window.height, 540.0f / 960.0f, 0.01f);
    expectWholePictureUnderTheMouse("at start-up");
}

TEST_F(WindowViewTest, EveryWindowSizeShowsTheWholePictureWithTouchesWhereItIsDrawn) {
    const struct {
        int w;
        int h;
    } sizes[] = {{396, 704}, {800, 600}, {540, 960}, {300, 700}, {1000, 300}};
    for (const auto& size : sizes) {
        resize(size.w, size.h);
        expectWholePictureUnderTheMouse(std::to_string(size.w) + "x" + std::to_string(size.h));
    }
}

TEST_F(WindowViewTest, FullscreenAndBackShowTheWholePictureEachTime) {
    view->setFrameSize(540, 960);
    const Size windowed = windowSize(view);
    for (int toggle = 1; toggle <= 4; ++toggle) {
        if (toggle % 2) {
            keyUp(SDLK_F11);
        } else {
            keyUp(SDLK_RETURN, KMOD_LALT);
        }
        const Size now = windowSize(view);
        if (toggle % 2) {
            EXPECT_EQ(now.width, 1024.0f) << "toggle " << toggle;
            EXPECT_EQ(now.height, 768.0f) << "toggle " << toggle;
        } else {
            EXPECT_EQ(now.width, windowed.width) << "toggle " << toggle;
            EXPECT_EQ(now.height, windowed.height) << "toggle " << toggle;
        }
        expectWholePictureUnderTheMouse("toggle " + std::to_string(toggle));
    }
    EXPECT_TRUE(heard.size() == 4u) << "F11 and Alt+Enter reached the game as keys";
}

TEST_F(WindowViewTest, KeysPadButtonsTheWheelAndTheFocusBecomeTheGamesKeys) {
    struct Case {
        const char* what;
        SDL_Event event;
        std::vector<KeyCode> keys;
    };
    auto key = [](SDL_Keycode sym) {
        SDL_Event event{};
        event.type = SDL_KEYUP;
        event.key.keysym.sym = sym;
        return event;
    };
    auto button = [](Uint8 which) {
        SDL_Event event{};
        event.type = SDL_CONTROLLERBUTTONUP;
        event.cbutton.button = which;
        return event;
    };
    auto wheel = [](int y, Uint32 direction) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        event.wheel.direction = direction;
        return event;
    };
    auto window = [](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    };
    const std::vector<Case> cases = {
        {"Escape", key(SDLK_ESCAPE), {KeyCode::Back}},
        {"Backspace", key(SDLK_BACKSPACE), {KeyCode::Back}},
        {"Tab", key(SDLK_TAB), {KeyCode::Tab}},
        {"Up", key(SDLK_UP), {KeyCode::Up}},
        {"Left", key(SDLK_LEFT), {KeyCode::Left}},
        {"Enter", key(SDLK_RETURN), {KeyCode::Select}},
        {"Space", key(SDLK_SPACE), {KeyCode::Select}},
        {"P", key(SDLK_p), {KeyCode::Pause}},
        {"M", key(SDLK_m), {KeyCode::Music}},
        {"Page Up", key(SDLK_PAGEUP), {KeyCode::PageUp}},
        {"Page Down", key(SDLK_PAGEDOWN), {KeyCode::PageDown}},
        {"a letter the game does not use", key(SDLK_q), {}},
        {"F12, a shot and no key", key(SDLK_F12), {}},
        {"pad A", button(SDL_CONTROLLER_BUTTON_A), {KeyCode::Select}},
        {"pad B", button(SDL_CONTROLLER_BUTTON_B), {KeyCode::Back}},
        {"pad Start", button(SDL_CONTROLLER_BUTTON_START), {KeyCode::Pause}},
        {"pad D-pad right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), {KeyCode::Right}},
        {"pad D-pad down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), {KeyCode::Down}},
        {"wheel away", wheel(1, SDL_MOUSEWHEEL_NORMAL), {KeyCode::ScrollUp}},
        {"wheel two steps towards",
         wheel(-2, SDL_MOUSEWHEEL_NORMAL),
         {KeyCode::ScrollDown, KeyCode::ScrollDown}},
        {"flipped wheel away", wheel(-1, SDL_MOUSEWHEEL_FLIPPED), {KeyCode::ScrollUp}},
        {"a wild spin", wheel(40, SDL_MOUSEWHEEL_NORMAL), std::vector<KeyCode>(5, KeyCode::ScrollUp)},
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), {KeyCode::FocusLost}},
        {"focus gained", window(SDL_WINDOWEVENT_FOCUS_GAINED), {KeyCode::FocusGained}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        push(c.event);
        std::vector<KeyCode> keys;
        for (const InputScript::Event& event : heard) {
            if (event.kind == InputScript::Kind::Key || event.kind == InputScript::Kind::KeyBack) {
                keys.push_back(event.key);
                EXPECT_EQ(event.kind == InputScript::Kind::KeyBack, event.key == KeyCode::Back);
            }
        }
        EXPECT_EQ(keys, c.keys);
    }
}

TEST_F(WindowViewTest, TheMouseAndOneFingerAreTheGamesOneTouchAndMinimisingCancelsIt) {
    resize(540, 960); // one window pixel is one design unit
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 100;
    event.button.y = 100;
    push(event); // not the game's touch
    event.button.button = SDL_BUTTON_LEFT;
    push(event);
    event.type = SDL_MOUSEMOTION;
    event.motion.x = 120;
    event.motion.y = 160;
    push(event);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    push(finger); // a second pointer while the mouse holds the touch
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(view->takeLifecycleChange(), View::Lifecycle::Background);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(view->takeLifecycleChange(), View::Lifecycle::Foreground);
    finger.type = SDL_FINGERUP;
    push(finger);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].kind, InputScript::Kind::Down);
    EXPECT_NEAR(heard[0].location.x, 100, 0.5f);
    EXPECT_NEAR(heard[0].location.y, 860, 0.5f);
    EXPECT_EQ(heard[1].kind, InputScript::Kind::Move);
    EXPECT_NEAR(heard[1].location.y, 800, 0.5f);
    EXPECT_EQ(heard[2].kind, InputScript::Kind::Cancel);

    // With the mouse let go, a finger is the touch, in fractions of the window.
    heard.clear();
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    push(finger);
    finger.type = SDL_FINGERUP;
    push(finger);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].kind, InputScript::Kind::Up);
    EXPECT_NEAR(heard[1].location.x, 135, 0.5f);
    EXPECT_NEAR(heard[1].location.y, 240, 0.5f);
}

TEST_F(WindowViewTest, AScreenUnderAFadingCurtainIsCopiedFromItsBackdropAndShowsWhatItsWholeDrawingShows) {
    auto* renderer = static_cast<SdlRenderer*>(view->getRenderer());
    ASSERT_NE(renderer, nullptr);
    // A picture of fine detail over the whole screen, under half-transparent pieces, some turned,
    // under a white curtain: what a fade between two screens draws, in the window's own format.
    std::vector<std::uint8_t> detail(540 * 960 * 4);
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 540; ++x) {
            std::uint8_t* p = &detail[static_cast<std::size_t>((y * 540 + x) * 4)];
            p[0] = static_cast<std::uint8_t>(x * 7);
            p[1] = static_cast<std::uint8_t>(y * 3);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 255);
            p[3] = 255;
        }
    }
    std::vector<std::uint8_t> glass(64 * 64 * 4);
    for (int i = 0; i < 64 * 64; ++i) {
        glass[static_cast<std::size_t>(i * 4)] = 40;
        glass[static_cast<std::size_t>(i * 4 + 1)] = static_cast<std::uint8_t>(i % 64 * 4);
        glass[static_cast<std::size_t>(i * 4 + 2)] = 200;
        glass[static_cast<std::size_t>(i * 4 + 3)] = static_cast<std::uint8_t>(i / 64 * 4);
    }
    Texture* back = renderer->createTexture(540, 960, detail.data(), 540, 960);
    Texture* piece = renderer->createTexture(64, 64, glass.data(), 64, 64);
    ASSERT_TRUE(back && piece);
    Scene* scene = Director::getInstance()->getRunningScene();
    scene->removeAllChildren();
    Sprite* backdrop = Sprite::createWithTexture(back);
    backdrop->setPosition(270, 480);
    scene->addChild(backdrop);
    std::vector<Sprite*> pieces;
    for (int i = 0; i < 6; ++i) {
        Sprite* sprite = Sprite::createWithTexture(piece);
        sprite->setPosition(60.0f + 80.0f * static_cast<float>(i), 200.0f + 90.0f * static_cast<float>(i));
        sprite->setRotation(static_cast<float>(i * 25));
        scene->addChild(sprite);
        pieces.push_back(sprite);
    }
    LayerColor* curtain = LayerColor::create(Color4B{255, 255, 255, 255}, 540, 960);
    scene->addChild(curtain);

    // Each frame's change; the frames are drawn once as the window draws them (unchanged frames
    // skipped, kept pictures reused) and once each drawn whole, and must show the same pixels.
    const std::vector<std::function<void()>> frames = {
        [&] { curtain->setOpacity(0); },
        [&] { curtain->setOpacity(30); },
        [&] { curtain->setOpacity(90); },
        [&] { curtain->setOpacity(160); },
        [&] { pieces[2]->setPosition(250, 420); }, // the screen beneath changes: kept anew
        [&] { curtain->setOpacity(200); },
        [&] { curtain->setOpacity(250); },
        [&] { pieces[5]->setOpacity(120); },
        [&] { curtain->setOpacity(100); },
        // A glint beneath while the curtain changes: mended where it is, pixel for pixel.
        [&] {
            pieces[1]->setOpacity(150);
            curtain->setOpacity(140);
        },
        [&] {
            pieces[1]->setOpacity(90);
            curtain->setOpacity(120);
        },
        [&] { curtain->setOpacity(60); },
    };
    const auto play = [&](bool asTheWindowDoes, std::vector<bool>* copied) {
        curtain->setOpacity(0);
        pieces[2]->setPosition(220, 380);
        pieces[5]->setOpacity(255);
        pieces[1]->setOpacity(255);
        renderer->setSkipUnchangedFrames(asTheWindowDoes);
        std::vector<std::vector<std::uint32_t>> shown;
        for (const auto& change : frames) {
            change();
            Director::getInstance()->mainLoop(1.0f / 60.0f);
            if (copied) {
                copied->push_back(renderer->wasDrawnOverBackdrop());
            }
            shown.push_back(windowPixels(renderer));
        }
        return shown;
    };
    for (const Size size : {Size{540, 960}, Size{600, 700}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        resize(static_cast<int>(size.width), static_cast<int>(size.height));
        std::vector<bool> copied;
        const auto drawnAsTheWindowDoes = play(true, &copied);
        const auto drawnWhole = play(false, nullptr);
        // The first curtain takes the screen beneath from the window; a change beneath is drawn and
        // kept anew. Pixel for pixel, small changes are drawn in part instead (the backdrop let go),
        // and a small change beneath a large one is mended in the backdrop.
        const bool inPart = size.width == 540;
        EXPECT_EQ(copied, (std::vector<bool>{false, true, true, true, false, !inPart, true, !inPart, !inPart,
                                             inPart, true, true}));
        expectSameFrames(drawnAsTheWindowDoes, drawnWhole);
    }
    renderer->releaseUnusedTextures();
    EXPECT_FALSE(renderer->getTextureBytes() > 540u * 960u * 4u + 64u * 64u * 4u + (4u << 20))
        << "the backdrop is let go with the screen";
}

TEST_F(WindowViewTest, ADialogGrowingWithItsDimLayerPastTheWindowDrawsOnlyItsPanelOverTheDimmedScreen) {
    auto* renderer = static_cast<SdlRenderer*>(view->getRenderer());
    ASSERT_NE(renderer, nullptr);
    std::vector<std::uint8_t> detail(540 * 960 * 4);
    for (std::size_t i = 0; i < detail.size(); ++i) {
        detail[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 13 / 7);
    }
    std::vector<std::uint8_t> panel(200 * 120 * 4, 180);
    Texture* back = renderer->createTexture(540, 960, detail.data(), 540, 960);
    Texture* face = renderer->createTexture(200, 120, panel.data(), 200, 120);
    ASSERT_TRUE(back && face);
    Scene* scene = Director::getInstance()->getRunningScene();
    scene->removeAllChildren();
    Sprite* map = Sprite::createWithTexture(back);
    map->setPosition(270, 480);
    scene->addChild(map);
    // A dialog's dim layer is twice the screen, centred on it, and grows with the dialog.
    Node* dialog = Node::create();
    dialog->setPosition(270, 480);
    scene->addChild(dialog);
    LayerColor* dim = LayerColor::create(Color4B{0, 0, 0, 100}, 1080, 1920);
    dim->setPosition(-540, -960);
    dialog->addChild(dim);
    dialog->addChild(Sprite::createWithTexture(face));
    const float scales[] = {0.5f, 0.6f, 0.75f, 0.9f, 1.05f, 1.1f, 1.0f};
    const auto play = [&](bool asTheWindowDoes, std::vector<bool>* copied) {
        renderer->setSkipUnchangedFrames(asTheWindowDoes);
        std::vector<std::vector<std::uint32_t>> shown;
        for (const float scale : scales) {
            dialog->setScale(scale);
            Director::getInstance()->mainLoop(1.0f / 60.0f);
            if (copied) {
                int x = 0, y = 0, w = 0, h = 0;
                copied->push_back(renderer->wasDrawnOverBackdrop() || renderer->getRedrawnArea(x, y, w, h));
            }
            shown.push_back(windowPixels(renderer));
        }
        return shown;
    };
    for (const Size size : {Size{540, 960}, Size{600, 992}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        resize(static_cast<int>(size.width), static_cast<int>(size.height));
        std::vector<bool> cheap;
        const auto drawnAsTheWindowDoes = play(true, &cheap);
        const auto drawnWhole = play(false, nullptr);
        // Once the dim has filled the window for two frames (at half size it meets the window's
        // edges, a hair inside or out; scaled, the letterbox's bars are covered from the second
        // frame), pixel for pixel only the panel's area is drawn again, and scaled the dimmed
        // screen is kept and copied.
        EXPECT_EQ(cheap, size.width == 540
                             ? (std::vector<bool>{false, false, true, true, true, true, true})
                             : (std::vector<bool>{false, false, false, true, true, true, true}));
        expectSameFrames(drawnAsTheWindowDoes, drawnWhole);
    }
}

} // namespace
} // namespace engine
