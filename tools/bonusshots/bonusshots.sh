#!/bin/sh
# bonusshots <game> <output folder>: plays the bonus stages with the scripted player in a hidden window
# (run it under xvfb-run) and writes PNGs: weapon.png and ball.png (each stage in play), flyin.png (the
# power counter while the icons of a level gate fly in), weapon_end.png (near the end) and, from the
# bonusshots program next to the game, bonus_win.png and bonus_lose.png (the result screens).
set -e
game=${1:?usage: bonusshots <game> <output folder>}
out=${2:-.}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() {
    # stage, frames, file, extra options
    rm -rf "$data/d"
    "$game" --headless --autoplay --seed 1 --stages 5 --bonus-stage "$1" --frames "$2" --screenshot "$out/$3" \
        --data-dir "$data/d" $4 >/dev/null 2>&1 || true
    # The scripted player has not finished when the frames run out: only the picture counts.
    [ -s "$out/$3" ] || { echo "bonusshots: no $3" >&2; exit 1; }
}
shot 1 420 weapon.png
shot 2 700 ball.png
shot 1 372 flyin.png
shot 1 905 weapon_end.png
# The result screens in their bonus form, next to the game.
"$(dirname "$game")/tools/bonusshots/bonusshots" "$out" >/dev/null 2>&1 || { echo "bonusshots: no result screens" >&2; exit 1; }
