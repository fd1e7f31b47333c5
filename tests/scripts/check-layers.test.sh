#!/usr/bin/env bash
# Feeds scripts/check-layers.sh a small source tree with one bad include at a time, and a clean one:
# each bad form must fail the check and name its file; the clean tree must pass.
# usage: check-layers.test.sh PATH_TO_CHECK_LAYERS
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

clean_tree() {
    rm -rf "$work/src"
    mkdir -p "$work/src"/{engine/base,engine/scene,engine/render,engine/core,engine/platform/web,game/data,game/ui,game/app,game/board,game/level,game/screens,host,tools}
    printf '#include "engine/base/Ref.h"\n#include <vector>\n' >"$work/src/game/data/Good.cpp"
    printf '#include "game/data/Good.h"\n#include "rapidjson/document.h"\n' >"$work/src/game/ui/Good.cpp"
    printf '#include "game/app/AppDelegate.h"\n' >"$work/src/host/main.cpp"
    printf '#include <SDL.h>\nvoid draw() { SDL_RenderPresent(nullptr); }\n' >"$work/src/engine/render/Good.cpp"
    printf '#include "engine/render/Renderer.h"\n#include "engine/base/Ref.h"\n' >"$work/src/engine/scene/Good.cpp"
    printf '#include "engine/scene/Node.h"\n#include "engine/audio/FrameClock.h"\n' >"$work/src/engine/core/Good.cpp"
    printf '#include "engine/core/Director.h"\n#include "engine/ui/Widget.h"\n' >"$work/src/engine/platform/web/Good.cpp"
    printf '#include "game/level/Boss.h"\n#include "game/screens/Total.h"\n' >"$work/src/tools/Good.cpp"
}

# expect_refused NAME FILE CONTENT: the check fails and names FILE.
expect_refused() {
    clean_tree
    mkdir -p "$(dirname "$work/src/$2")"
    printf '%b\n' "$3" >"$work/src/$2"
    output=$("$check" "$work/src" 2>&1)
    if [ $? -eq 0 ] || ! grep -q "$2" <<<"$output"; then
        echo "not refused: $1 ($2)"
        echo "$output" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

clean_tree
if ! output=$("$check" "$work/src" 2>&1); then
    echo "a clean tree was refused:"
    echo "$output" | sed 's/^/    /'
    failures=$((failures + 1))
fi

expect_refused "a game header over 250 lines" game/level/Big.h "$(printf '// line\\n%.0s' $(seq 251))"
expect_refused "angle brackets around a room" game/board/Bad.cpp '#include <game/level/Boss.h>'
expect_refused "a relative path up" game/board/Bad.cpp '#include "../level/Boss.h"'
expect_refused "a path from the file's own folder" game/board/Bad.cpp '#include "GameRun.h"'
expect_refused "no space before the path" game/board/Bad.cpp '#include"game/level/Boss.h"'
expect_refused "a tab after the hash" game/board/Bad.cpp '#\tinclude "game/data/Good.h"'
expect_refused "spaces after the hash" game/board/Bad.cpp '#  include "game/data/Good.h"'
expect_refused "the board reaching the level" game/board/Bad.cpp '#include "game/level/Boss.h"'
expect_refused "the board reaching app" game/board/Bad.cpp '#include "game/app/SceneFlow.h"'
expect_refused "the level reaching the screens" game/level/Bad.cpp '#include "game/screens/Total.h"'
expect_refused "data reaching ui" game/data/Bad.cpp '#include "game/ui/LayoutTags.h"'
expect_refused "ui reaching app" game/ui/Bad.cpp '#include "game/app/SceneFlow.h"'
expect_refused "app reaching the board" game/app/Bad.cpp '#include "game/board/Board.h"'
expect_refused "the game reaching the host" game/screens/Bad.cpp '#include "host/HostOptions.h"'
expect_refused "the game reaching the tools" game/level/Bad.cpp '#include "tools/bake/Art.h"'
expect_refused "the game naming SDL" game/ui/Bad.cpp 'int k = SDL_GetTicks();'
expect_refused "the engine reaching the game" engine/base/Bad.cpp '#include "game/data/GameData.h"'
expect_refused "SDL in the scene graph" engine/scene/Bad.cpp '#include <SDL.h>'
expect_refused "the renderer reaching the scene graph" engine/render/Bad.cpp '#include "engine/scene/Node.h"'
expect_refused "the renderer reaching the director" engine/render/Bad.cpp '#include "engine/core/Director.h"'
expect_refused "the scene graph reaching the director" engine/scene/Bad.cpp '#include "engine/core/Scheduler.h"'
expect_refused "the scene graph reaching the actions" engine/scene/Bad.h '#include "engine/action/ActionManager.h"'
expect_refused "the director reaching the platform" engine/core/Bad.cpp '#include "engine/platform/View.h"'
expect_refused "the audio reaching the director" engine/audio/Bad.cpp '#include "engine/core/Director.h"'
expect_refused "the base reaching the audio" engine/base/Bad.cpp '#include "engine/audio/AudioEngine.h"'
expect_refused "the particles reaching the screen kit" engine/particle/Bad.cpp '#include "engine/ui/Widget.h"'
expect_refused "an engine folder with no place in the order" engine/physics/Bad.cpp '#include "engine/base/Ref.h"'
expect_refused "SDL in an engine header" engine/render/Bad.h '#include <SDL.h>'
expect_refused "the host reaching the screens" host/Bad.cpp '#include "game/screens/MenuLayer.h"'
expect_refused "the host reaching data" host/Bad.cpp '#include "game/data/GameData.h"'

if [ "$failures" -ne 0 ]; then
    echo "$failures case(s) of the layer check went wrong"
    exit 1
fi
echo "layer check: every bad form refused, the clean tree passed"
