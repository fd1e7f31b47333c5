#!/usr/bin/env bash
# check-install.sh BUILD_DIR WORK_DIR: installs the build into a fresh prefix under WORK_DIR, checks
# the desktop entry and the AppStream metainfo with their validators, checks the icons and the man
# page are where the desktop looks, then starts the program the way the desktop entry names it,
# headless for a few frames, on the assets of the prefix alone. A copy of the program with no assets
# beside it must refuse to start, naming where it looked: an installed program never reads the
# build tree. Prints what failed and exits 1 on any failure.
set -uo pipefail
build=$1
work=$2
app_id=org.orchardcascade.OrchardCascade
prefix=$work/prefix
status=0
fail() {
    echo "check-install: $*" >&2
    status=1
}

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
    exit 1
}

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "$desktop does not validate"
appstreamcli validate --no-net "$metainfo" || fail "$metainfo does not validate"
for size in 16 24 32 48 64 128 256 512; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -s "$icon" ] || fail "no icon $icon"
done
[ -s "$prefix/share/man/man6/orchard.6" ] || fail "no man page in $prefix/share/man/man6"
man --warnings -l "$prefix/share/man/man6/orchard.6" > /dev/null || fail "the man page does not format"

# The program as the desktop entry starts it, found on PATH in the prefix.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
program=${exec_line%% *}
[ -x "$prefix/bin/$program" ] || fail "the desktop entry runs '$program', which is not in $prefix/bin"
(cd "$work" && env -u ORCHARD_ASSETS PATH="$prefix/bin:$PATH" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$program" --headless --frames 30 --save "$work/progress.sqlite" --screenshot "$work/installed.png") ||
    fail "the installed $program did not run headless"
[ -s "$work/installed.png" ] || fail "the installed $program wrote no screenshot"

mkdir -p "$work/stray/bin"
cp "$prefix/bin/$program" "$work/stray/bin/"
env -u ORCHARD_ASSETS SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$work/stray/bin/$program" --headless \
    --frames 1 --save "$work/stray.sqlite" 2> "$work/stray.err"
stray_status=$?
if [ "$stray_status" -ne 1 ] || ! grep -q "not installed in $work/stray/share/orchard-cascade/w540" "$work/stray.err"; then
    cat "$work/stray.err" >&2
    fail "a copy with no assets beside it exited $stray_status instead of naming the missing assets"
fi
[ "$status" -eq 0 ] && echo "check-install: $prefix installs, validates and runs"
exit "$status"
