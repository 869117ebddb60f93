#!/usr/bin/env bash
# Builds the release preset and runs every benchmark; prints each figure with its ratio to its bound
# (the 16.7 ms frame budget unless a tighter one is set for it).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
OUT=build/release/bench-results
mkdir -p "$OUT"
# The machine may be shared: the load before and after the runs goes with the figures.
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  "$b" --benchmark_format=json --benchmark_out="$OUT/$name.json" --benchmark_out_format=json >/dev/null 2>"$OUT/$name.err" ||
    echo "$name: failed (see $OUT/$name.err)"
done
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $LOAD_BEFORE before the runs, $(cut -d' ' -f1-3 /proc/loadavg) after, LP_NUM_THREADS ${LP_NUM_THREADS:-unset}"
python3 - "$OUT" <<'PY'
import glob, json, os, sys
FRAME_MS = 1000.0 / 60
PEAK_MB = 150.0
# Bounds tighter than a frame: name prefix -> (milliseconds, what).
BOUNDS = {
    "BM_ColdStartToMainMenu": (300.0, "cold-start bound 300 ms"),
    "BM_BusyFrameLogic": (1.0, "busiest-frame logic bound 1 ms"),
    "BM_BonusBusyFrameLogic": (1.0, "busiest-frame logic bound 1 ms"),
    "BM_ArenaBusyFrameLogic": (1.0, "busiest-frame logic bound 1 ms"),
    "BM_FirstRunningFrame": (1000.0, "first running frame bound 1 s"),
    "BM_BusyChallengeFrameLogic": (1.0, "busiest-frame logic bound 1 ms"),
    "BM_ArmedChallengeFrameLogic": (1.0, "busiest-frame logic bound 1 ms"),
}
# Whole runs timed only for their memory: their time has no bound.
UNBOUNDED = ("BM_PeakMemoryAutoplay3", "BM_PeakMemoryAllModes")
SCALE = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1000.0}
for path in sorted(glob.glob(os.path.join(sys.argv[1], "*.json"))):
    try:
        doc = json.load(open(path))
    except ValueError:
        continue
    for b in doc.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            if b.get("error_occurred"):
                print(f"{b['name']:<40} skipped: {b.get('error_message', '')}")
            continue
        ms = b["real_time"] * SCALE.get(b.get("time_unit", "ns"), 1e-6)
        bound, what = FRAME_MS, "frame budget 16.7 ms"
        for prefix, (limit, label) in BOUNDS.items():
            if b["name"].startswith(prefix):
                bound, what = limit, label
        if b["name"].startswith(UNBOUNDED):
            print(f"{b['name']:<40} {ms:10.1f} ms  (whole run)")
        elif "p99_ms" in b:
            # Per-frame benches: the mean and the percentiles of the measured frames, against the same bound.
            # The name without the benchmark's own suffixes (a mode's name stays).
            name = "/".join(p for p in b["name"].split("/")
                            if not p.startswith(("iterations:", "manual_time", "min_time:", "real_time")))
            frames = int(b.get("frames", b.get("busy_frames", 0)))
            extra = "".join(f", {k} {b[k]:.0f}" for k in ("draw_calls", "bullets", "pillars") if k in b)
            print(f"{name:<40} {ms:10.4f} ms  {ms / bound:8.4f} x {what}  (mean of {frames} frames{extra})")
            for p in ("p50", "p95", "p99"):
                if p + "_ms" not in b:
                    continue
                v = b[p + "_ms"]
                print(f"{name + ' ' + p:<40} {v:10.4f} ms  {v / bound:8.4f} x {what}")
        else:
            print(f"{b['name']:<40} {ms:10.4f} ms  {ms / bound:8.4f} x {what}")
        if "peak_MB" in b:
            mb = b["peak_MB"]
            print(f"{b['name'] + ' peak memory':<40} {mb:10.1f} MB  {mb / PEAK_MB:8.4f} x memory bound {PEAK_MB:.0f} MB")
PY
