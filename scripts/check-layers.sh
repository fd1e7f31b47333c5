#!/usr/bin/env bash
# Fails when a file reaches into a room above its own, or spells an include so that the other rules
# could miss it. The engine knows no game; its folders go base, audio, render, scene, action, anim,
# particle, core, ui, platform from the bottom and each includes only those below it (every folder
# of engine/ has its place); SDL is named only in engine/render, engine/audio and
# engine/platform, and never in an engine header; the game never names SDL nor reaches the host, the
# tools or the tests; inside game/ the rooms go data, audio, ui, app, board, level, screens from the
# bottom and each includes only those below it, except that the board does not see app/; the host opens the game through app/ alone. Every
# include is written `#include "path/from/the/source/root"` (third-party headers in <> or
# "rapidjson/..."). Prints every offending line.
#
# usage: check-layers.sh [SOURCE_ROOT]   (the repository by default)
set -uo pipefail
if [ $# -ge 1 ]; then
    cd "$1" || exit 2
else
    cd "$(dirname "$0")/.." || exit 2
fi

FOLDERS=()
for folder in engine game host tools tests bench; do
    [ -d "$folder" ] && FOLDERS+=("$folder")
done
[ ${#FOLDERS[@]} -gt 0 ] || { echo "layers: no sources under $(pwd)"; exit 2; }

status=0
report() { # what, hits
    if [ -n "$2" ]; then
        echo "$1:"
        echo "$2" | sed 's/^/  /'
        status=1
    fi
}

sources() {
    grep -rnE "$1" "${FOLDERS[@]}" --include='*.h' --include='*.cpp' 2>/dev/null
}

# Every include, in any spelling, as FILE:LINE:PATH (the delimiter kept: <path> or "path").
includes=$(sources '^[[:space:]]*#[[:space:]]*include' |
    sed -nE 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]*[>"]).*/\1:\2:\3/p')

# includes_of FILE_PATTERN PATH_PATTERN: the includes of matching files whose path matches.
includes_of() {
    echo "$includes" | grep -E "^$1[^:]*:[0-9]+:$2" || true
}

report "an include not spelt '#include \"path\"' (a space or tab after '#', none before the path)" \
    "$(sources '^[[:space:]]*#[[:space:]]*include' | grep -vE '^[^:]+:[0-9]+:#include [<"]')"
report "a project header included with <> instead of \"\"" \
    "$(includes_of '' '<(engine|game|host|tools|tests|bench)/')"
report "an include not by path from the source root" \
    "$(includes_of '' '"' | grep -vE ':"(engine|game|host|tools|tests|bench|rapidjson)/' ;
       includes_of '' '[<"](\.\.?/|[^>"]*/\.\.?/)')"

report "engine/ includes the game, the host or the tools" \
    "$(includes_of 'engine/' '"(game|host|tools|tests|bench)/')"
# The folders of engine/, bottom first: each includes only the folders before it. What a folder needs
# of one above it (the nodes of the frame loop, the renderer of the fitting, the audio of the frame
# count) comes through an interface it declares and the director installs.
engine_folders=(base audio render scene action anim particle core ui platform)
for ((i = 0; i < ${#engine_folders[@]}; ++i)); do
    above=$(IFS='|'; echo "${engine_folders[*]:i+1}")
    [ -n "$above" ] || continue
    report "engine/${engine_folders[i]}/ includes a folder above it ($above)" \
        "$(includes_of "engine/${engine_folders[i]}/" "\"engine/($above)/")"
done
if [ -d engine ]; then
    known=$(IFS='|'; echo "${engine_folders[*]}")
    report "a folder of engine/ with no place in the engine's order ($known)" \
        "$(find engine -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) | sort | grep -vE "^engine/($known)/")"
fi

report "SDL named in engine/ outside render, audio and platform" \
    "$(sources '\bSDL_[A-Za-z]+|#[[:space:]]*include[[:space:]]*[<"]SDL' |
        grep -E '^engine/' | grep -vE '^engine/(render|audio|platform)/')"
report "an engine header includes SDL (forward-declare its types)" \
    "$(includes_of 'engine/[^:]*\.h' '[<"]SDL')"
report "game/ names SDL" \
    "$(sources '\bSDL_[A-Za-z]+|#[[:space:]]*include[[:space:]]*[<"]SDL' | grep -E '^game/')"
report "game/ includes the host, the tools or the tests" \
    "$(includes_of 'game/' '"(host|tools|tests|bench)/')"

# The rooms of game/, bottom first: each includes only the rooms before it.
rooms=(data audio ui app board level screens)
for ((i = 0; i < ${#rooms[@]}; ++i)); do
    above=$(IFS='|'; echo "${rooms[*]:i+1}")
    [ -n "$above" ] || continue
    report "game/${rooms[i]}/ includes a room above it ($above)" \
        "$(includes_of "game/${rooms[i]}/" "\"game/($above)/")"
done

# The board is the floor of the game's play: it sees neither the start-up nor the scene changes.
report "game/board/ includes game/app/" "$(includes_of 'game/board/' '"game/app/')"

report "host/ opens the game other than through game/app/" \
    "$(includes_of 'host/' '"game/' | grep -vE ':"game/app/')"

# A header of the game says what a class is and does in a page or so: none is over 250 lines.
report "a header of game/ over 250 lines (split the class)" \
    "$(find game -name '*.h' -exec awk 'END { if (NR > 250) print FILENAME ": " NR " lines" }' {} \; 2>/dev/null)"

if [ "$status" -eq 0 ]; then
    echo "layers: every include points down"
fi
exit "$status"
