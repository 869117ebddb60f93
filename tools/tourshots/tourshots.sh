#!/bin/sh
# tourshots <game> <output folder>: the scripted player first makes a record (two normal stages, then a
# challenge stage); on copies of it each mode's scene is drawn in play: normal.png, challenge.png,
# arena.png, bonus.png (the ball stage). Then the tourshots program next to the game draws every screen of
# every package. Run it under xvfb-run.
set -e
game=${1:?usage: tourshots <game> <output folder>}
out=${2:-.}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --headless --autoplay --seed 1 --stages 2 --data-dir "$data/record" >/dev/null 2>&1
"$game" --headless --autoplay --seed 1 --stages 1 --mode challenge --data-dir "$data/record" >/dev/null 2>&1
shot() {
    # file, frames, options
    rm -rf "$data/d"
    cp -r "$data/record" "$data/d"
    "$game" --headless --autoplay --seed 1 --stages 3 --frames "$2" --screenshot "$out/$1" --data-dir "$data/d" \
        $3 >/dev/null 2>&1 || true
    # The frames run out mid-run: only the picture counts.
    [ -s "$out/$1" ] || { echo "tourshots: no $1" >&2; exit 1; }
}
shot normal.png 900 ""
shot challenge.png 1500 "--mode challenge"
shot arena.png 1500 "--mode arena"
shot bonus.png 700 "--bonus-stage 2"
"$(dirname "$game")/tools/tourshots/tourshots" "$out"
