/*
 * Turns the command line into one output folder and runs the baking steps on it in table order,
 * counting those that fail. It ends early for a help request, a bad command line or a folder that
 * cannot be created; otherwise the count decides the exit status.
 */
#include "tools/bake/Art.h"
#include "tools/bake/LayoutBaker.h"
#include "tools/bake/LevelBaker.h"
#include "tools/bake/ParticleBaker.h"
#include "tools/bake/SceneFileBaker.h"
#include "tools/cli/CommandLine.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// bake OUTDIR: writes the whole asset folder into OUTDIR. Every part runs even after one fails,
// so a single run lists every problem; the exit status is non-zero if any failed.
int main(int argc, char** argv) {
    // The option writes into this variable during parsing, so it stays empty until parseOrExit
    // returns.
    std::string root;
    CLI::App commandLine("", "bake");
    cli::describe(commandLine,
                  "Writes the game's whole asset folder: pictures, sounds, music, layouts, animations, "
                  "particle files and the level file.");
    commandLine.add_option("OUTDIR", root, "the folder to write into")
        ->required()
        ->check(cli::nonEmpty("OUTDIR needs a folder name"));
    // 0 is a real exit status here, given after the help, so the test has to include it.
    if (const int status = cli::parseOrExit(commandLine, argc, argv); status >= 0) {
        return status;
    }
    std::error_code error;
    // A folder that already exists is no error, so baking into it again works.
    std::filesystem::create_directories(root, error);
    if (error) {
        std::fprintf(stderr, "bake: cannot create %s: %s\n", root.c_str(), error.message().c_str());
        return 1;
    }

    // The steps share one signature, so adding one takes just a new row; its name appears only in
    // the failure message.
    struct Part {
        const char* name;
        bool (*run)(const std::string&);
    };
    const Part parts[] = {
        {"images", bake::bakeImages},        {"animations", bake::bakeAnimations},
        {"sounds", bake::bakeSounds},        {"music", bake::bakeMusic},
        {"fonts", bake::copyFonts},          {"layouts", bake::bakeLayouts},
        {"scene file", bake::bakeSceneFile}, {"particles", bake::bakeParticles},
        {"levels", bake::bakeLevels},
    };
    // A steady clock keeps the measured time right even if the system time is changed meanwhile.
    const auto start = std::chrono::steady_clock::now();
    int failed = 0;
    for (const Part& part : parts) {
        if (!part.run(root)) {
            std::fprintf(stderr, "bake: the %s failed\n", part.name);
            ++failed;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (failed > 0) {
        std::fprintf(stderr, "bake: %d part(s) failed; %s is incomplete\n", failed, root.c_str());
        return 1;
    }
    std::printf("bake: wrote %s in %.1f s\n", root.c_str(), seconds);
    return 0;
}
