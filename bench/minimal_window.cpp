// The floor the game's window is measured against: a bare SDL program that opens a 540 x 960
// window, clears it, presents one frame and then waits for events until it is closed.
//   minimal_window [--frame-times FILE] [--renderer NAME]
// --frame-times writes the time of its one frame in the game's format (seconds on the monotonic
// clock when the frame began, and how long its present took), so the launch of both is read the
// same way, to the end of the first present. --renderer names SDL's
// renderer; "software" also turns framebuffer acceleration off, as the game does.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <SDL.h>

int main(int argc, char** argv) {
    std::string frameTimes;
    std::string renderer;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frame-times") == 0) {
            frameTimes = argv[i + 1];
        } else if (std::strcmp(argv[i], "--renderer") == 0) {
            renderer = argv[i + 1];
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    Uint32 flags = 0;
    if (renderer == "software") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        flags = SDL_RENDERER_SOFTWARE;
    } else if (!renderer.empty()) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer.c_str());
    }
    SDL_Window* window =
        SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* sdlRenderer = window ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (!sdlRenderer) {
        std::fprintf(stderr, "minimal_window: %s\n", SDL_GetError());
        return 1;
    }
    const auto began = std::chrono::steady_clock::now();
    SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer);
    SDL_RenderPresent(sdlRenderer);
    const double presentMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    if (!frameTimes.empty()) {
        if (std::FILE* file = std::fopen(frameTimes.c_str(), "w")) {
            SDL_RendererInfo info;
            SDL_GetRendererInfo(sdlRenderer, &info);
            std::fprintf(
                file, "# began_s update_ms draw_ms present_ms drawn\n# renderer %s\n%.6f 0 0 %.3f 1\n",
                info.name, std::chrono::duration<double>(began.time_since_epoch()).count(), presentMs);
            std::fclose(file);
        }
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT) {
            break;
        }
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
