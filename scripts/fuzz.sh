#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each for a bounded time.
#   FUZZ_SECONDS=20 (per target)  FUZZ_JOBS=parallel targets (default: all at once)
# A crash leaves its input in build/fuzz/artifacts/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${FUZZ_SECONDS:-20}"
OUT=build/fuzz
CC=clang CXX=clang++ cmake -S fuzz -B "$OUT" -G Ninja >/dev/null
cmake --build "$OUT" -j "$(nproc)"

# Seed corpora from the project's own content and fixtures; the first byte of a layout or SDK seed picks
# the reader.
seed() { mkdir -p "$OUT/corpus/$1"; }
for t in record records cfg layout prefab sdk; do seed "$t"; done
cp fuzz/seeds/record/* "$OUT/corpus/record/" 2>/dev/null || true
# The managers' records as the scripted player leaves them: the kept ones in fuzz/seeds/records (the shop
# and sign-in in meta.json, a build_info) and, when a game is built, fresh ones from a challenge stage, an
# arena run and a bonus stage on one data folder.
records=(fuzz/seeds/records/*.json)
# The built-in build times as this build wrote them (fuzz/seeds/records has a kept copy).
for b in build/dev/content/Builtin/build_info.json build/asan/content/Builtin/build_info.json; do
  if [ -f "$b" ]; then records+=("$b"); break; fi
done
game=""
for g in build/dev/game build/asan/game build/release/game; do
  if [ -x "$g" ]; then game=$g; break; fi
done
if [ -n "$game" ]; then
  play=$(mktemp -d)
  for m in "--mode challenge" "--mode arena" "--bonus-stage 2"; do
    # shellcheck disable=SC2086
    timeout 120 "$game" --headless --autoplay --stages 1 --seed 1 $m --data-dir "$play/d" >/dev/null 2>&1 || true
    if [ -f "$play/d/game/record_game517" ]; then
      cp "$play/d/game/record_game517" "$play/record$((${#records[@]}))"
      records+=("$play/record$((${#records[@]}))")
    fi
  done
fi
python3 fuzz/record_seeds.py "$OUT/corpus/records" "${records[@]}"
if [ -n "$game" ]; then rm -rf "$play"; fi
cp assets/Game/cfg/allCfgDb.json tests/framework/data/fixtures/*.json "$OUT/corpus/cfg/" 2>/dev/null || true
# Every mode's templates (the names repeat across folders: each copy is named by its path).
while IFS= read -r f; do
  cp "$f" "$OUT/corpus/prefab/$(echo "${f#assets/Game/res/prefab/}" | tr '/' '_')"
done < <(find assets/Game/res/prefab -name '*.prefab' | sort)
# Deep nesting and items or templates that go round in circles (layout seeds carry their first byte).
cp fuzz/seeds/prefab/* "$OUT/corpus/prefab/" 2>/dev/null || true
cp fuzz/seeds/layout/* "$OUT/corpus/layout/" 2>/dev/null || true
i=0
for f in assets/Game/fgui/*/*.json; do
  { printf '\x01'; cat "$f"; } >"$OUT/corpus/layout/src$i"; i=$((i + 1))
done
for f in build/dev/content_stage/Assets/Game/fgui/*/*_fui.bytes; do
  [ -f "$f" ] || continue
  { printf '\x00'; cat "$f"; } >"$OUT/corpus/layout/bytes$i"; i=$((i + 1))
done
i=0
for f in fuzz/seeds/sdk/*; do
  for mode in '\x00' '\x01'; do
    { printf "$mode"; cat "$f"; } >"$OUT/corpus/sdk/s$i"; i=$((i + 1))
  done
done

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$OUT/artifacts" "$OUT/logs"
status=0
pids=()
names=()
for t in record records cfg layout prefab sdk; do
  dict=()
  if [ -f "fuzz/$t.dict" ]; then dict=(-dict="fuzz/$t.dict"); fi
  "$OUT/fuzz_$t" "${dict[@]}" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$OUT/artifacts/$t-" "$OUT/corpus/$t" >"$OUT/logs/$t.log" 2>&1 &
  pids+=($!)
  names+=("$t")
done
for k in "${!pids[@]}"; do
  if wait "${pids[$k]}"; then
    echo "fuzz_${names[$k]}: $(grep -E '^#[0-9]+.*DONE' "$OUT/logs/${names[$k]}.log" | tail -1 || true)"
  else
    echo "fuzz_${names[$k]}: FAILED (see $OUT/logs/${names[$k]}.log)"
    tail -40 "$OUT/logs/${names[$k]}.log"
    status=1
  fi
done
exit $status
