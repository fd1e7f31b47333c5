/*
 * Paints the frames of the game's skeletal animations and writes the timelines that play them.
 * Each bake function draws into its own AtlasWriter, writes the sheet as a PNG with a plist, then
 * fills an AnimDescription with parts and movements and writes it as ExportJson. Frame names are
 * the only link between the two halves, so a name given to show() must be one that was drawn. A
 * sheet that fails to write ends its function before any description is written. bakeAnimations
 * runs the five functions and joins their results.
 */
#include "tools/bake/Art.h"

#include "tools/bake/AnimationWriter.h"
#include "tools/bake/ArtNames.h"
#include "tools/bake/AtlasWriter.h"
#include "tools/bake/CharacterArt.h"
#include "tools/bake/EffectArt.h"
#include "tools/bake/IconArt.h"
#include "tools/bake/PieceArt.h"
#include "tools/bake/SceneryArt.h"

#include <cairo.h>

#include <string>

namespace bake {

namespace {

// Used both when drawing and when keying, so the two sides cannot drift apart. The look is a
// suffix, empty for the plain frame: type 6 with "_spark" gives icon/p6_spark.png.
std::string pieceFrame(int type, const char* look) {
    return "icon/p" + std::to_string(type) + look + ".png";
}
// Named by the hits left: 2 with "_glint" gives icon/hit2_glint.png.
std::string crateFrame(int hits, const char* look) {
    return "icon/hit" + std::to_string(hits) + look + ".png";
}

// The landing squash: flattened on impact, a rebound, settled. Its foot stays on the cell's floor,
// so the centre drops as the piece flattens.
void addLanding(AnimMovement& m, const std::string& frame) {
    m.duration = 0.36;
    m.loop = true;
    // The offsets follow from the 58 px frame: at 0.84 of its height it loses 58 x 0.16 = 9.3 px,
    // half of that below the centre, so the centre drops 4.6. At 1.07 it gains 4 px and rises 2. A
    // change of scale or frame size needs new offsets.
    m.track("body").keys = {key(0).show(frame).scale(1, 1).pos(0, 0),
                            key(0.09).scale(1.14, 0.84).pos(0, -4.6), key(0.2).scale(0.95, 1.07).pos(0, 2),
                            key(0.3).scale(1.02, 0.98).pos(0, -0.6), key(0.36).scale(1, 1).pos(0, 0)};
}

bool bakeIconAnimation(const std::string& root) {
    AtlasWriter atlas;
    for (int t = 0; t < 7; ++t) {
        drawPiece(atlas.frame(pieceFrame(t, ""), 58, 58), t, 0, 0, 58, PieceLook::Plain);
        drawPiece(atlas.frame(pieceFrame(t, "_glint"), 58, 58), t, 0, 0, 58, PieceLook::Glint);
        drawPiece(atlas.frame(pieceFrame(t, "_bright"), 58, 58), t, 0, 0, 58, PieceLook::Bright);
    }
    // Type 6 has one frame more than the others; its idle movement alternates it with the plain
    // one.
    drawPiece(atlas.frame(pieceFrame(6, "_spark"), 58, 58), 6, 0, 0, 58, PieceLook::Plain, 3, 1);
    for (int hits = 0; hits <= 3; ++hits) {
        drawPiece(atlas.frame(crateFrame(hits, ""), 58, 58), kThreeHitType, 0, 0, 58, PieceLook::Plain, hits);
        drawPiece(atlas.frame(crateFrame(hits, "_glint"), 58, 58), kThreeHitType, 0, 0, 58, PieceLook::Glint,
                  hits);
    }
    if (!atlas.write(root, "icon/icon0.png", "icon/icon0.plist"))
        return false;

    AnimDescription d{"icon", {{"body", 0}}, {}};
    // Three movements per type: idle (type x 3), landed (+1) and a hint wiggle (+2); the crate's
    // four looks, by hits left 3, 2, 1 and 0, are movements 21 to 24.
    for (int t = 0; t < 7; ++t) {
        const std::string plain = pieceFrame(t, ""), glint = pieceFrame(t, "_glint");
        // Seven types fill the ids 0 to 20, type 6 taking 18, 19 and 20. An eighth type would run
        // into the crate movements, which start at 21.
        AnimMovement idle{t * 3, "idle_" + std::to_string(t), 2.4, true, {}};
        // A reference into idle itself: the keys must be complete before idle is copied into the
        // description below.
        auto& keys = idle.track("body").keys;
        if (t == 6) {
            // The bomb's fuse flickers all the time.
            for (int i = 0; i < 12; ++i)
                keys.push_back(
                    key(i * 0.2).show(i % 2 ? pieceFrame(6, "_spark") : plain).scale(i % 2 ? 1.03 : 1.0));
            // The twelve keys above run from 0 to 2.2 s, and the last of them is a spark at 1.03.
            // This one brings the scale back to 1 at the end of the loop, where the first key
            // takes up again.
            keys.push_back(key(2.4).scale(1));
        } else {
            // The glint shows for 0.2 s, from 1.8 to 2.0. The bare last key only carries the track
            // to the movement's full 2.4 s. The turn for type 5 relies on there being exactly
            // these four keys.
            keys = {key(0).show(plain), key(1.8).show(glint), key(2.0).show(plain), key(2.4)};
            if (t == 5) {
                // The rainbow piece turns slowly, a full turn per loop.
                keys[0].turn(0);
                // The angles match the key times at an even 150 degrees a second: 1.8 s gives 270,
                // 2.0 s gives 300 and 2.4 s gives 360. Moving a key without its angle would make
                // the turn speed up or slow down.
                keys[1].turn(270);
                keys[2].turn(300);
                keys[3].turn(360);
            }
        }
        d.movements.push_back(idle);

        // The duration of 0 is filled in by addLanding, together with the keys.
        AnimMovement landed{t * 3 + 1, "landed_" + std::to_string(t), 0, true, {}};
        addLanding(landed, plain);
        d.movements.push_back(landed);

        AnimMovement hint{t * 3 + 2, "hint_" + std::to_string(t), 0.8, true, {}};
        // The piece swells to 1.12 twice per loop while it rocks to alternate sides, and ends in
        // the pose it began with, so the loop has no jump.
        hint.track("body").keys = {key(0).show(pieceFrame(t, "_bright")).scale(1).turn(0),
                                   key(0.2).scale(1.12).turn(-7), key(0.4).scale(1.0).turn(7),
                                   key(0.6).scale(1.12).turn(-4), key(0.8).scale(1).turn(0)};
        d.movements.push_back(hint);
    }
    for (int hits = 3; hits >= 0; --hits) {
        // The name carries the hits left while the id counts the other way: crate_1 is 21 + (3 -
        // 1) = 23.
        AnimMovement m{21 + (3 - hits), "crate_" + std::to_string(hits), 2.4, true, {}};
        m.track("body").keys = {key(0).show(crateFrame(hits, "")), key(1.8).show(crateFrame(hits, "_glint")),
                                key(2.0).show(crateFrame(hits, "")), key(2.4)};
        d.movements.push_back(m);
    }
    return writeAnimation(root + "/icon/icon.ExportJson", d);
}

bool bakePropAnimation(const std::string& root) {
    AtlasWriter atlas;
    drawIcon(atlas.frame("jineng3/spoon.png", 96, 96), Icon::Spoon, 0, 0, 96);
    drawIcon(atlas.frame("jineng3/wand.png", 96, 96), Icon::MagicStick, 0, 0, 96);
    drawEatBean(atlas.frame("jineng3/bean_open.png", 90, 90), true);
    drawEatBean(atlas.frame("jineng3/bean_shut.png", 90, 90), false);
    {
        // The rainbow ring of the rainbow block.
        Canvas& ring = atlas.frame("jineng3/ring.png", 140, 140);
        const Rgba bands[] = {pal::apple, pal::orange, pal::honey, pal::leaf, pal::sky, pal::plum};
        for (int i = 0; i < 6; ++i) {
            // The radii step from 64 down to 39 by 5, and each stroke is 5.5 wide, so neighbouring
            // bands overlap by half a pixel and leave no gap. The outer edge, 64 + 2.75, stays
            // inside the 70 px half of the frame.
            ring.circle(70, 70, 64 - i * 5);
            ring.stroke(withAlpha(bands[i], 0.9), 5.5);
        }
    }
    {
        Canvas& burst = atlas.frame("jineng3/burst.png", 120, 120);
        for (int i = 0; i < 8; ++i) {
            // Saving and restoring keeps each star's shift and rotation to itself; without it they
            // would add up from one star to the next. Large white and small cream stars take turns
            // 45 degrees apart, reaching at most 44 + 13 = 57 px from the centre of a frame with
            // 60 to spare.
            burst.save();
            burst.translate(60, 60);
            burst.rotate(i * 45);
            burst.star(0, -44, i % 2 ? 9 : 13, i % 2 ? 3 : 4, 4);
            burst.fill(i % 2 ? hex(0xFFF1A0) : pal::white);
            burst.restore();
        }
    }
    {
        Canvas& glow = atlas.frame("jineng3/glow.png", 120, 120);
        glow.circle(60, 60, 60);
        // Both colours are the same but for their alpha, so the glow thins out to nothing at the
        // frame's edge without changing hue.
        glow.fillRadial(withAlpha(hex(0xFFF6C0), 0.9), withAlpha(hex(0xFFF6C0), 0), 60, 60, 60, 60, 60);
    }
    if (!atlas.write(root, "jineng3/jineng30.png", "jineng3/jineng30.plist"))
        return false;

    AnimDescription d{"jineng3", {{"glow", 0}, {"tool", 1}, {"spark", 2}}, {}};
    {
        AnimMovement m{0, "spoon", 0.8, false, {}};
        // The spoon swings down to its lowest point at 0.35 s. Burst and glow stay hidden until
        // 0.3 and are full at 0.45, so they answer the dip; all three parts are gone at 0.8.
        m.track("tool").keys = {key(0).show("jineng3/spoon.png").pos(40, 60).turn(-40).scale(0.6).alpha(0),
                                key(0.15).pos(18, 30).scale(1).alpha(255), key(0.35).pos(0, 4).turn(25),
                                key(0.55).pos(-10, 14).turn(50), key(0.8).pos(-22, 44).alpha(0)};
        m.track("spark").keys = {key(0).show("jineng3/burst.png").scale(0.3).alpha(0), key(0.3).alpha(0),
                                 key(0.45).scale(1).alpha(255), key(0.8).scale(1.4).alpha(0)};
        m.track("glow").keys = {key(0).show("jineng3/glow.png").scale(0.4).alpha(0), key(0.3).alpha(0),
                                key(0.45).scale(1).alpha(220), key(0.8).scale(1.2).alpha(0)};
        d.movements.push_back(m);
    }
    {
        AnimMovement m{1, "magic_stick", 1.0, false, {}};
        // The wand shakes from side to side, and its alpha of 255 is given again at 0.85 so that
        // the fade falls in the last 0.15 s. Burst and glow open beside it, at (30, 36), once the
        // shaking is under way.
        m.track("tool").keys = {key(0).show("jineng3/wand.png").pos(20, 24).turn(-30).alpha(0),
                                key(0.1).alpha(255),
                                key(0.3).turn(30),
                                key(0.5).turn(-20),
                                key(0.7).turn(20),
                                key(0.85).turn(0).alpha(255),
                                key(1.0).alpha(0)};
        m.track("spark").keys = {key(0).show("jineng3/burst.png").scale(0.2).alpha(0).pos(30, 36),
                                 key(0.35).alpha(0), key(0.5).scale(1).alpha(255).turn(20),
                                 key(1.0).scale(1.6).alpha(0).turn(60)};
        m.track("glow").keys = {key(0).show("jineng3/glow.png").pos(30, 36).scale(0.5).alpha(0),
                                key(0.4).alpha(0), key(0.55).scale(1.1).alpha(230),
                                key(1.0).scale(1.4).alpha(0)};
        d.movements.push_back(m);
    }
    {
        // The eat-bean man chomps while he crosses the row; the game moves him.
        AnimMovement m{2, "eat_bean", 0.3, true, {}};
        m.track("tool").keys = {key(0).show("jineng3/bean_open.png").scale(1),
                                key(0.15).show("jineng3/bean_shut.png"), key(0.3)};
        d.movements.push_back(m);
    }
    {
        // The fourth movement in the list has the id 4, since none here takes 3: an id is not a
        // position in the list.
        AnimMovement m{4, "rainbow_block", 0.9, false, {}};
        // The parts are reused as plain slots: the ring runs on the spark track and the burst on
        // the tool track. The glow peaks first, at 0.2 s, then the ring reaches full size and the
        // burst its full alpha at 0.5.
        m.track("spark").keys = {key(0).show("jineng3/ring.png").scale(0.2).alpha(255).turn(0),
                                 key(0.5).scale(1.0).turn(120), key(0.9).scale(1.3).alpha(0).turn(200)};
        m.track("glow").keys = {key(0).show("jineng3/glow.png").scale(0.3).alpha(0),
                                key(0.2).scale(0.9).alpha(230), key(0.9).scale(1.3).alpha(0)};
        m.track("tool").keys = {key(0).show("jineng3/burst.png").scale(0.4).alpha(0), key(0.35).alpha(0),
                                key(0.5).scale(1.1).alpha(255), key(0.9).scale(1.5).alpha(0).turn(45)};
        d.movements.push_back(m);
    }
    return writeAnimation(root + "/jineng3/jineng3.ExportJson", d);
}

// The hero's atlas also holds the boss's frames: the boss's description is registered alone.
bool bakeHeroAndBoss(const std::string& root) {
    // One writer collects both characters, so the boss's frames land on the hero's sheet and
    // boss.ExportJson refers to them by name, with no sheet of its own.
    AtlasWriter atlas;
    drawHero(atlas.frame("hero/idle.png", 160, 160), HeroPose::Idle);
    drawHero(atlas.frame("hero/blink.png", 160, 160), HeroPose::Blink);
    drawHero(atlas.frame("hero/shoot.png", 160, 160), HeroPose::Shoot);
    for (int look = 0; look < 3; ++look) {
        drawBoss(atlas.frame("boss/s" + std::to_string(look) + ".png", 180, 180), look, false);
        drawBoss(atlas.frame("boss/s" + std::to_string(look) + "_hit.png", 180, 180), look, true);
    }
    {
        Canvas& puff = atlas.frame("boss/puff.png", 64, 64);
        puff.softStar(32, 32, 30, 13, 6);
        // The true keeps the path after filling, so the stroke on the next line outlines the same
        // star.
        puff.fill(pal::white, true);
        puff.stroke(withAlpha(pal::outline, 0.6), 2.5);
        puff.softStar(32, 32, 17, 8, 6, 30);
        puff.fill(hex(0xFFE066));
    }
    if (!atlas.write(root, "publish/hero0.png", "publish/hero0.plist"))
        return false;

    AnimDescription hero{"hero", {{"body", 0}}, {}};
    {
        AnimMovement m{0, "idle", 1.6, true, {}};
        // A slow breath with one blink in it: the closed eyes show from 1.2 to 1.35 s. The last
        // key repeats the first pose, which closes the loop.
        m.track("body").keys = {key(0).show("hero/idle.png").pos(0, 0).scale(1, 1),
                                key(0.8).pos(0, 3).scale(1, 1.02), key(1.2).show("hero/blink.png"),
                                key(1.35).show("hero/idle.png"), key(1.6).pos(0, 0).scale(1, 1)};
        hero.movements.push_back(m);
    }
    {
        AnimMovement m{1, "shoot", 0.3, false, {}};
        // A recoil of 6 px, then from 0.25 s the idle frame in the pose that the idle movement
        // starts with, so going back to idle does not jump.
        m.track("body").keys = {key(0).show("hero/shoot.png").pos(0, 0).scale(1),
                                key(0.08).pos(-6, 0).scale(1.05),
                                key(0.25).show("hero/idle.png").pos(0, 0).scale(1), key(0.3)};
        hero.movements.push_back(m);
    }
    if (!writeAnimation(root + "/publish/hero.ExportJson", hero))
        return false;

    AnimDescription boss{"boss", {{"body", 0}, {"puff", 1}}, {}};
    // Damage stages 0 and 1 look alike; stage 2 and stage 3 each have their own look.
    const int looks[3] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        const std::string still = "boss/s" + std::to_string(looks[i]) + ".png";
        const std::string hit = "boss/s" + std::to_string(looks[i]) + "_hit.png";
        // Idle movements take the even ids and hits the odd ones after them: i = 2 gives 4 and 5,
        // and the entrance follows as 6.
        AnimMovement idle{i * 2, "idle_" + std::to_string(i), 1.6, true, {}};
        // The last look sways 4 degrees to each side, the others 2.
        idle.track("body").keys = {key(0).show(still).pos(0, 0).scale(1, 1).turn(0),
                                   key(0.4).pos(0, 5).scale(1.02, 0.98).turn(i == 2 ? -4 : -2),
                                   key(0.8).pos(0, 0).scale(1, 1).turn(0),
                                   key(1.2).pos(0, 5).scale(1.02, 0.98).turn(i == 2 ? 4 : 2),
                                   key(1.6).pos(0, 0).scale(1, 1).turn(0)};
        boss.movements.push_back(idle);
        AnimMovement struck{i * 2 + 1, "hit_" + std::to_string(i), 0.45, false, {}};
        // The hit frame shakes with shrinking swings, 8, 8 and then 5 px. From 0.32 s the still
        // frame stands in the idle movement's first pose, while the puff goes on fading until
        // 0.45.
        struck.track("body").keys = {key(0).show(hit).pos(0, 0).scale(1).turn(0),
                                     key(0.06).pos(-8, 2).scale(0.94),
                                     key(0.14).pos(8, -2).turn(5),
                                     key(0.22).pos(-5, 0).turn(-4),
                                     key(0.32).show(still).pos(0, 0).scale(1).turn(0),
                                     key(0.45)};
        struck.track("puff").keys = {key(0).show("boss/puff.png").pos(-40, 30).scale(0.3).alpha(255),
                                     key(0.2).scale(1.1).alpha(230), key(0.45).scale(1.4).alpha(0)};
        boss.movements.push_back(struck);
    }
    {
        AnimMovement m{6, "entrance", 1.1, false, {}};
        // The boss falls from 420 px above his place, lands flattened at 0.4 s, rebounds, and
        // rocks once to each side. He ends upright at scale 1 on the frame that idle_0 begins
        // with.
        m.track("body").keys = {key(0).show("boss/s0.png").pos(0, 420).scale(0.3).turn(-30).alpha(0),
                                key(0.15).alpha(255),
                                key(0.4).pos(0, 0).scale(1.25, 0.8).turn(0),
                                key(0.55).scale(0.9, 1.12).pos(0, 14),
                                key(0.7).scale(1.05, 0.96).pos(0, 0),
                                key(0.8).scale(1).turn(-6),
                                key(0.95).turn(6),
                                key(1.1).turn(0)};
        // The puff stays hidden until 0.38 s, just before the landing, and is at its thickest at
        // 0.45. It sits 70 px below the centre, towards the boss's feet.
        m.track("puff").keys = {key(0).show("boss/puff.png").scale(0.5).alpha(0).pos(0, -70),
                                key(0.38).alpha(0), key(0.45).scale(1.6).alpha(220),
                                key(0.8).scale(2.4).alpha(0)};
        boss.movements.push_back(m);
    }
    return writeAnimation(root + "/publish/boss.ExportJson", boss);
}

bool bakeHandAnimation(const std::string& root) {
    AtlasWriter atlas;
    drawHand(atlas.frame("shouzhi/hand.png", 80, 80), false);
    drawHand(atlas.frame("shouzhi/hand_down.png", 80, 80), true);
    {
        Canvas& ring = atlas.frame("shouzhi/ring.png", 64, 64);
        ring.circle(32, 32, 27);
        // The path is kept for a second stroke: 2 px of honey over 5 px of white leave a white rim
        // of 1.5 px on either side.
        ring.stroke(withAlpha(pal::white, 0.95), 5, true);
        ring.stroke(withAlpha(pal::honey, 0.9), 2);
    }
    if (!atlas.write(root, "shouzhi/shouzhi0.png", "shouzhi/shouzhi0.plist"))
        return false;
    // The fingertip sits 30 px left of and 32 px above the frame's centre, so a part at (30, -32)
    // puts the tip on the animation's origin, the button's centre.
    AnimDescription d{"shouzhi", {{"ring", 0}, {"hand", 1}}, {}};
    AnimMovement m{0, "tap", 1.0, true, {}};
    // At (42, -44) the fingertip is 12 px right of and 12 px below the button's centre. The hand
    // moves up to the centre, shows its pressed frame from 0.4 to 0.6 s, and draws back to where
    // the loop starts.
    m.track("hand").keys = {key(0).show("shouzhi/hand.png").pos(42, -44),
                            key(0.4).pos(30, -32).show("shouzhi/hand_down.png"),
                            key(0.6).show("shouzhi/hand.png").pos(30, -32), key(1.0).pos(42, -44)};
    // The ring goes from hidden at 0.4 s to opaque at 0.42, so it seems to spring from the press
    // instead of fading in, and has spread and vanished by 0.9.
    m.track("ring").keys = {key(0).show("shouzhi/ring.png").scale(0.3).alpha(0), key(0.4).alpha(0),
                            key(0.42).scale(0.3).alpha(255), key(0.9).scale(1.3).alpha(0), key(1.0)};
    d.movements.push_back(m);
    return writeAnimation(root + "/shouzhi/shouzhi.ExportJson", d);
}

// The menu's opening: the scenery comes out of the dark (the menu lays a fading black veil over it),
// fruit tumbles down the screen, then the title drops into its place and settles, where the menu's
// own title takes over.
bool bakeOpeningAnimation(const std::string& root) {
    AtlasWriter atlas;
    drawMenuScenery(atlas.frame("kaichang/bg.png", 540, 960));
    drawTitle(atlas.frame("kaichang/title.png", art::kTitle.width, art::kTitle.height));
    for (int i = 0; i < 5; ++i)
        drawPiece(atlas.frame("kaichang/f" + std::to_string(i) + ".png", 72, 72), i, 0, 0, 72);
    {
        Canvas& shine = atlas.frame("kaichang/shine.png", 200, 200);
        drawBigStar(shine);
    }
    if (!atlas.write(root, "publish/kaichang0.png", "publish/kaichang0.plist"))
        return false;

    AnimDescription d{"kaichang", {{"bg", 0}}, {}};
    // The five fruits share the number 1, between the scenery at 0 and the shine and title at 2
    // and 3. The names f0 to f4 must match the tracks filled further down.
    for (int i = 0; i < 5; ++i)
        d.parts.push_back({"f" + std::to_string(i), 1});
    d.parts.push_back({"shine", 2});
    d.parts.push_back({"title", 3});
    AnimMovement m{0, "open", 2.0, false, {}};
    m.track("bg").keys = {key(0).show("kaichang/bg.png"), key(2.0)};
    const double xs[5] = {-190, 95, -60, 190, 20};
    for (int i = 0; i < 5; ++i) {
        // The fruits start 0.12 s apart and spin in alternate directions: fruit 2 starts at 0.44
        // s, turns -300 degrees and drifts from x -60 to -48. The last starts at 0.68 s and is
        // hidden at 1.6, within the 2 s of the movement.
        double start = 0.2 + 0.12 * i;
        double spin = (i % 2 ? 1 : -1) * 300;
        // A height of 560 is out of sight at both ends: half the screen is 480, and a 72 px fruit
        // reaches at most 51 px from its centre at any angle.
        m.track("f" + std::to_string(i)).keys = {
            key(0).show("kaichang/f" + std::to_string(i) + ".png").pos(xs[i], 560).alpha(0),
            key(start).alpha(255).turn(0), key(start + 0.9).pos(xs[i] * 0.8, -560).turn(spin).alpha(255),
            key(start + 0.92).alpha(0)};
    }
    // Parts are placed from the middle of the 960 px high screen, hence the 480: a title centred
    // at 700 would get 220.
    const double titleY = art::kTitleCentreY - 480;
    // The title lands at 1.3 s, flattens and dips 12 px, springs 10 px above its place and
    // settles. It has to end exactly at titleY and scale 1, or it would jump when the menu's own
    // title replaces it.
    m.track("title").keys = {key(0).show("kaichang/title.png").pos(0, 700).alpha(0),
                             key(0.9).alpha(255),
                             key(1.3).pos(0, titleY).scale(1, 1),
                             key(1.38).scale(1.1, 0.86).pos(0, titleY - 12),
                             key(1.5).scale(0.96, 1.05).pos(0, titleY + 10),
                             key(1.65).scale(1.02, 0.98).pos(0, titleY),
                             key(1.8).scale(1, 1),
                             key(2.0)};
    // The star lights up from 1.32 s, just after the title has landed on the same spot, and keeps
    // growing while it fades out.
    m.track("shine").keys = {key(0).show("kaichang/shine.png").pos(0, titleY).scale(0.5).alpha(0),
                             key(1.32).alpha(0), key(1.55).scale(1.8).alpha(200),
                             key(2.0).scale(2.4).alpha(0)};
    d.movements.push_back(m);
    return writeAnimation(root + "/publish/kaichang.ExportJson", d);
}

} // namespace

// Each call stands to the left of && ok, so it runs even after an earlier one has failed. One bad
// animation therefore does not keep the others from being baked, but the result is still false.
bool bakeAnimations(const std::string& root) {
    bool ok = bakeIconAnimation(root);
    ok = bakePropAnimation(root) && ok;
    ok = bakeHeroAndBoss(root) && ok;
    ok = bakeHandAnimation(root) && ok;
    ok = bakeOpeningAnimation(root) && ok;
    return ok;
}

} // namespace bake
