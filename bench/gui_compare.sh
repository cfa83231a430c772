#!/usr/bin/env bash
# Time to the first frame: zorel against a minimal Qt Widgets window of the
# same size, built the same way, both as whole processes with hyperfine under
# one Xvfb server that stays up for the whole run. Run by hand (never in CI):
#
#   bash bench/gui_compare.sh [RUNS [ROUNDS [BUILD_DIR]]]
#
# ROUNDS short rounds (default 10) of RUNS timed runs of each program (default
# 6), alternating which program goes first; the verdict takes the median of
# the rounds' ratios, so that a machine whose speed drifts weighs on both
# alike. Both programs end right after their first frame
# (ZOREL_EXIT_AFTER_FIRST_FRAME, see ui/first_frame.h). Builds only zorel,
# zorel_minimal_window and zorel-cli (which stores the settings file a
# returning user has) in Release in BUILD_DIR (default build-gui-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=${1:-6}
rounds=${2:-10}
build=${3:-$root/build-gui-bench}

bash scripts/install-deps.sh hyperfine
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DZOREL_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$build" -j2 --target zorel zorel_minimal_window zorel-cli
zorel=$build/app/zorel
minimal=$build/bench/gui/zorel_minimal_window

tmp=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.1
done
[ -s "$tmp/display" ] || { cat "$tmp/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$(tr -d '\n' <"$tmp/display")"
export QT_QPA_PLATFORM=xcb
export ZOREL_EXIT_AFTER_FIRST_FRAME=1
# zorel reads its settings here: the defaults, stored as after an earlier run,
# so that the user's own settings neither change the runs nor are touched.
export XDG_CONFIG_HOME=$tmp/config
export XDG_RUNTIME_DIR=$tmp/runtime
# No session bus: without one Qt's accessibility bridge tries to start one with
# dbus-launch in both programs (10 ms and a child process each on a machine
# without a desktop session), which a desktop session does not do.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$tmp/no-bus
mkdir -p "$XDG_CONFIG_HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$build/cli/zorel-cli" --save-settings

# A program that never reaches its first frame would hang hyperfine.
for program in "$minimal" "$zorel"; do
  timeout 30 "$program" || { echo "$program did not end after its first frame" >&2; exit 1; }
done

echo "Display $DISPLAY, $rounds rounds of $runs runs each"
for round in $(seq "$rounds"); do
  pair=(-n minimal "$minimal" -n zorel "$zorel")
  [ $((round % 2)) -eq 0 ] && pair=(-n zorel "$zorel" -n minimal "$minimal")
  hyperfine -N --style basic --warmup 1 --runs "$runs" \
    --export-json "$tmp/round$round.json" "${pair[@]}" >"$tmp/hyperfine.log" 2>&1 ||
    { cat "$tmp/hyperfine.log" >&2; exit 1; }
done

python3 - "$tmp" "$rounds" <<'PY'
import json, statistics, sys
tmp, rounds = sys.argv[1], int(sys.argv[2])
wall = {"minimal": [], "zorel": []}
cpu = {"minimal": [], "zorel": []}  # per round: mean user + system seconds
ratios = []
for r in range(1, rounds + 1):
    with open(f"{tmp}/round{r}.json") as f:
        results = {x["command"]: x for x in json.load(f)["results"]}
    for name in wall:
        wall[name] += results[name]["times"]
        cpu[name].append(results[name]["user"] + results[name]["system"])
    ratios.append(statistics.median(results["zorel"]["times"]) /
                  statistics.median(results["minimal"]["times"]))
print(f"{'program':<10}{'runs':>6}{'median ms':>12}{'min ms':>10}{'max ms':>10}{'cpu ms':>9}")
for name, t in wall.items():
    print(f"{name:<10}{len(t):>6}{statistics.median(t) * 1e3:>12.1f}{min(t) * 1e3:>10.1f}"
          f"{max(t) * 1e3:>10.1f}{statistics.median(cpu[name]) * 1e3:>9.1f}")
ratio = statistics.median(ratios)
cpu_ratio = statistics.median(c / m for c, m in zip(cpu["zorel"], cpu["minimal"]))
print(f"zorel / minimal, median of the rounds' ratios: wall {ratio:.2f} "
      f"(rounds {min(ratios):.2f} to {max(ratios):.2f}), cpu {cpu_ratio:.2f}")
print(f"first frame within 1.2 x the minimal window: {'met' if ratio <= 1.2 else 'missed'}")
PY
