// One frame of 300 pieces (58 x 58; a third turned, a third scaled, some translucent) over a
// full-screen background, drawn through the engine and by a bare SDL loop that issues the same quads
// with SDL_RenderGeometry, in the same run. By default both draw with SDL's software renderer into a
// 540 x 960 surface; with --window both draw into windows with the renderer SDL picks (run it under
// xvfb-run with SDL_RENDER_DRIVER=opengl). The ratio engine / bare is printed at the end.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/core/Director.h"
#include "engine/platform/HeadlessView.h"
#include "engine/platform/WindowView.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kPieces = 300;
constexpr int kPieceSize = 58;
constexpr int kKinds = 5;
constexpr float kPi = 3.14159265358979f;

bool g_window = false;

struct Piece {
    int kind;
    float x, y;     // centre, design units
    float rotation; // degrees, clockwise
    float scale;
    std::uint8_t opacity;
};

struct Picture {
    int w, h;
    std::vector<std::uint8_t> rgba;
};

Picture backgroundPicture() {
    Picture p{kWidth, kHeight, {}};
    p.rgba.reserve(static_cast<std::size_t>(kWidth * kHeight * 4));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool cell = ((x / 58) + (y / 58)) % 2 == 0;
            p.rgba.insert(p.rgba.end(),
                          {static_cast<std::uint8_t>(30 + y / 12), static_cast<std::uint8_t>(cell ? 70 : 60),
                           static_cast<std::uint8_t>(50 + x / 12), 255});
        }
    }
    return p;
}

// A round piece with soft edges: alpha varies, so blending does real work as in the game.
Picture piecePicture(int kind) {
    static const std::uint8_t kColours[kKinds][3] = {
        {220, 40, 50}, {240, 180, 30}, {60, 170, 60}, {60, 110, 220}, {170, 70, 200}};
    Picture p{kPieceSize, kPieceSize, {}};
    for (int y = 0; y < kPieceSize; ++y) {
        for (int x = 0; x < kPieceSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 28.5f, static_cast<float>(y) - 28.5f);
            const float a = std::fmin(std::fmax(27.0f - d, 0.0f), 1.0f);
            const float light = 1.0f - d / 60.0f;
            p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(kColours[kind][0] * light),
                                         static_cast<std::uint8_t>(kColours[kind][1] * light),
                                         static_cast<std::uint8_t>(kColours[kind][2] * light),
                                         static_cast<std::uint8_t>(a * 255)});
        }
    }
    return p;
}

std::vector<Piece> layOutPieces() {
    std::vector<Piece> pieces;
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < kPieces; ++i) {
        Piece p{};
        p.kind = i % kKinds;
        p.x = 29 + next() * (kWidth - 58);
        p.y = 29 + next() * (kHeight - 58);
        // A third turned (never by a quarter turn), a third scaled, every fourth translucent.
        p.rotation = i % 3 == 0 ? 10 + next() * 70 : 0;
        p.scale = i % 3 == 1 ? 0.6f + next() * 0.8f : 1.0f;
        p.opacity = i % 4 == 0 ? 150 : 255;
        pieces.push_back(p);
    }
    return pieces;
}

struct Assets {
    std::string folder;
    Picture background = backgroundPicture();
    std::vector<Picture> kinds;
    std::vector<Piece> pieces = layOutPieces();

    Assets() {
        for (int k = 0; k < kKinds; ++k) {
            kinds.push_back(piecePicture(k));
        }
        std::string pattern = (fs::temp_directory_path() / "bench-render-XXXXXX").string();
        folder = mkdtemp(pattern.data()) ? pattern : std::string();
        engine::PngWriter::write(folder + "/background.png", background.w, background.h, background.rgba);
        for (int k = 0; k < kKinds; ++k) {
            engine::PngWriter::write(folder + "/piece" + std::to_string(k) + ".png", kPieceSize, kPieceSize,
                                     kinds[k].rgba);
        }
    }
    ~Assets() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Assets& assets() {
    static Assets a;
    return a;
}

// The engine: a scene of sprites, drawn by the director into the view.
struct EngineSetup {
    engine::View* view = nullptr;

    EngineSetup() {
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        engine::FileUtils::getInstance().setSearchPaths({assets().folder});
        view =
            g_window
                ? static_cast<engine::View*>(engine::WindowView::create("bench engine"))
                : static_cast<engine::View*>(engine::HeadlessView::create("bench engine", kWidth, kHeight));
        if (!view) {
            return;
        }
        director->setView(view);
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* background = engine::Sprite::create("background.png");
        background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(background);
        for (const Piece& p : assets().pieces) {
            engine::Sprite* sprite = engine::Sprite::create("piece" + std::to_string(p.kind) + ".png");
            sprite->setPosition(p.x, p.y);
            sprite->setRotation(p.rotation);
            sprite->setScale(p.scale);
            sprite->setOpacity(p.opacity);
            scene->addChild(sprite);
        }
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60.0f); // the scene starts and every texture is loaded
    }
    ~EngineSetup() { engine::Director::getInstance()->reset(); }

    void frame() {
        engine::Director::getInstance()->drawScene();
        view->present();
    }
};

// The same quads by hand: textures in the same pixel format, vertices computed each frame.
struct BareSetup {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* background = nullptr;
    std::vector<SDL_Texture*> kinds;

    SDL_Texture* upload(const Picture& p) {
        SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgba.data()), p.w,
                                                               p.h, 32, p.w * 4, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, argb);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(rgba);
        return texture;
    }

    BareSetup() {
        if (g_window) {
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            window = SDL_CreateWindow("bench bare", 0, 0, kWidth, kHeight, 0);
            renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE) : nullptr;
        } else {
            surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = SDL_CreateSoftwareRenderer(surface);
        }
        if (!renderer) {
            return;
        }
        background = upload(assets().background);
        for (const Picture& p : assets().kinds) {
            kinds.push_back(upload(p));
        }
    }
    ~BareSetup() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
    }

    // A w x h picture centred at (cx, cy) in design units (y up), turned clockwise, to pixels (y down).
    void quad(SDL_Texture* texture, float cx, float cy, float w, float h, float degrees, float scale,
              std::uint8_t alpha) {
        const float radians = degrees * kPi / 180.0f;
        const float c = std::cos(radians) * scale;
        const float s = std::sin(radians) * scale;
        // Top-left corner first, so the software renderer may blit an unturned quad (see README).
        const float corners[4][2] = {{-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}, {-w / 2, -h / 2}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const float x = cx + c * corners[i][0] + s * corners[i][1];
            const float y = cy - s * corners[i][0] + c * corners[i][1];
            v[i].position = SDL_FPoint{x, static_cast<float>(kHeight) - y};
            v[i].color = SDL_Color{255, 255, 255, alpha};
            v[i].tex_coord = SDL_FPoint{uv[i][0], uv[i][1]};
        }
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, v, 4, kIndices, 6);
    }

    void frame() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        quad(background, kWidth / 2.0f, kHeight / 2.0f, kWidth, kHeight, 0, 1, 255);
        for (const Piece& p : assets().pieces) {
            quad(kinds[static_cast<std::size_t>(p.kind)], p.x, p.y, kPieceSize, kPieceSize, p.rotation,
                 p.scale, p.opacity);
        }
        if (window) {
            SDL_RenderPresent(renderer);
        } else {
            SDL_RenderFlush(renderer);
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    EngineSetup setup;
    if (!setup.view) {
        state.SkipWithError("no view");
        return;
    }
    for (auto _ : state) {
        setup.frame();
    }
}

void BM_BareSdlFrame(benchmark::State& state) {
    BareSetup setup;
    if (!setup.renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state) {
        setup.frame();
    }
}

// Five repetitions each, interleaved (see main), so a change in the machine's speed hits both alike.
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->MinTime(0.5);
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->MinTime(0.5);

// Prints as usual and keeps the median time of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> medians;
};

} // namespace

int main(int argc, char** argv) {
    // Fixed allocator thresholds: otherwise glibc's adaptive ones decide, by the allocation history of
    // the process, whether the GL driver's per-frame buffers are recycled or returned to the kernel
    // and faulted in again, which under Xvfb moved one of the two loops by a factor of two to four.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            g_window = true;
        } else {
            args.push_back(argv[i]);
        }
        if (i == 0) {
            args.push_back(interleave); // before the caller's flags, which may turn it off
        }
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double engine = reporter.medians["BM_EngineFrame"];
    const double bare = reporter.medians["BM_BareSdlFrame"];
    if (engine > 0 && bare > 0) {
        std::printf(
            "\nrenderer: %s; engine %.1f us, bare SDL %.1f us per frame; ratio engine / bare = %.3f\n",
            g_window ? "window (SDL's choice, SDL_RENDER_DRIVER)" : "software, headless", engine, bare,
            engine / bare);
    }
    benchmark::Shutdown();
    return 0;
}
