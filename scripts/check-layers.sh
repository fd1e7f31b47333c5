#!/usr/bin/env bash
# Fails when a file reaches into a room above its own: the engine knows no game, the game never
# names SDL, the board is the floor of the game, app/ and the other bottom rooms see neither the
# board nor the screens, the level rules do not reach the screens, and the host opens the game
# through app/ alone. Prints every offending line.
set -uo pipefail
cd "$(dirname "$0")/.."

status=0
# check DESCRIPTION PATTERN FOLDER...
check() {
    local what=$1 pattern=$2
    shift 2
    local hits
    hits=$(grep -rnE "$pattern" "$@" --include='*.h' --include='*.cpp' 2>/dev/null)
    if [ -n "$hits" ]; then
        echo "$what:"
        echo "$hits" | sed 's/^/  /'
        status=1
    fi
}

check "engine/ includes the game, the host or the tools" '#include +"(game|host|tools)/' engine
check "game/ names SDL" '\bSDL_[A-Za-z]+|#include +[<"]SDL' game
check "board/ includes a room above it" '#include +"game/(level|screens|app)/' game/board
check "a bottom room (app, ui, audio, data) includes the board, the level or the screens" \
    '#include +"game/(board|level|screens)/' game/app game/ui game/audio game/data
check "level/ includes the screens" '#include +"game/screens/' game/level
check "host/ includes the board or the level" '#include +"game/(board|level)/' host

if [ "$status" -eq 0 ]; then
    echo "layers: every include points down"
fi
exit "$status"
