/*
 * Runs the whole picture bake and copies the fonts that go with it. bakeImages calls the bakers of
 * the separate picture groups, then draws the piece icons and the boss face itself. Both functions
 * carry on after a failure and return false if anything went wrong.
 */
#include "tools/bake/Art.h"

#include "tools/bake/AppIconArt.h"
#include "tools/bake/ArtNames.h"
#include "tools/bake/BlockArt.h"
#include "tools/bake/CharacterArt.h"
#include "tools/bake/DigitArt.h"
#include "tools/bake/EffectArt.h"
#include "tools/bake/PieceArt.h"
#include "tools/bake/SceneryArt.h"
#include "tools/bake/UiArt.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace bake {

bool bakeImages(const std::string& root) {
    bool ok = bakeDigits(root);
    // The call stands to the left of &&, so it runs even when ok is already false.
    ok = bakeBlocks(root) && ok;
    ok = bakeUi(root) && ok;
    ok = bakeScenery(root) && ok;
    ok = bakeEffects(root) && ok;
    ok = bakeAppIcons(root) && ok;
    // The still pictures of the eight piece types; the three-hit crate is shown whole.
    for (int t = 0; t < kPieceTypes; ++t) {
        const art::ArtImage& img = art::kPieceIcons[t];
        Canvas c(img.width, img.height);
        // The width serves as the side of the piece, so these images are expected to be square.
        drawPiece(c, t, 0, 0, img.width);
        ok = c.writePng(root + "/" + img.name) && ok;
    }
    {
        Canvas c(art::kBossFace.width, art::kBossFace.height);
        // Stage 0 without a hit is the unhurt boss.
        drawBoss(c, 0, false);
        ok = c.writePng(root + "/" + art::kBossFace.name) && ok;
    }
    return ok;
}

bool copyFonts(const std::string& root) {
    const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
    bool ok = true;
    std::error_code ec;
    std::filesystem::create_directories(root + "/fonts", ec);
    for (const char* name : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}) {
        // The error_code form reports instead of throwing, and clears ec on success, so the second
        // font is judged on its own. Overwriting lets the bake be repeated.
        std::filesystem::copy_file(std::string(kFontDir) + name, root + "/fonts/" + name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "bake: cannot copy font %s: %s\n", name, ec.message().c_str());
            ok = false;
        }
    }
    return ok;
}

} // namespace bake
