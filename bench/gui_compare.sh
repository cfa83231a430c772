#!/usr/bin/env bash
# Time to the first frame: zorel against a minimal Qt Widgets window of the
# same size, built the same way, both as whole processes with hyperfine under
# one Xvfb server that stays up for the whole run; the same window with
# zorel's texts runs beside them. Run by hand (never in CI):
#
#   bash bench/gui_compare.sh [RUNS [ROUNDS [BUILD_DIR]]]
#
# ROUNDS short rounds (default 10) of RUNS timed runs of each program (default
# 6), alternating which program goes first; the verdict takes the median of
# the rounds' ratios, so that a machine whose speed drifts weighs on both
# alike. Both programs end right after their first frame: zorel_first_frame
# is zorel's own main() linked with bench/gui/exit_after_first_frame.cpp.
# Builds only zorel_first_frame, zorel_minimal_window and zorel-cli (which
# stores the settings file a returning user has) in Release in BUILD_DIR
# (default build-gui-bench).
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
cmake --build "$build" -j2 --target zorel_first_frame zorel_minimal_window zorel-cli
zorel=$build/bench/gui/zorel_first_frame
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
for program in "$minimal" "$minimal --text" "$zorel"; do
  timeout 30 $program || { echo "$program did not end after its first frame" >&2; exit 1; }
done

echo "Display $DISPLAY, $rounds rounds of $runs runs each"
# minimal-text: the minimal window with zorel's texts, to tell the font set-up
# (which any window with text pays) from zorel's own start-up work.
for round in $(seq "$rounds"); do
  order=(-n minimal "$minimal" -n minimal-text "$minimal --text" -n zorel "$zorel")
  [ $((round % 2)) -eq 0 ] && order=(-n zorel "$zorel" -n minimal-text "$minimal --text" -n minimal "$minimal")
  hyperfine -N --style basic --warmup 1 --runs "$runs" \
    --export-json "$tmp/round$round.json" "${order[@]}" >"$tmp/hyperfine.log" 2>&1 ||
    { cat "$tmp/hyperfine.log" >&2; exit 1; }
done

python3 - "$tmp" "$rounds" <<'PY'
import json, statistics, sys
tmp, rounds = sys.argv[1], int(sys.argv[2])
names = ["minimal", "minimal-text", "zorel"]
wall = {n: [] for n in names}
cpu = {n: [] for n in names}  # per round: mean user + system seconds
ratios = {n: [] for n in names[:2]}  # zorel / n, per round
for r in range(1, rounds + 1):
    with open(f"{tmp}/round{r}.json") as f:
        results = {x["command"]: x for x in json.load(f)["results"]}
    for n in names:
        wall[n] += results[n]["times"]
        cpu[n].append(results[n]["user"] + results[n]["system"])
    for n in ratios:
        ratios[n].append(statistics.median(results["zorel"]["times"]) /
                         statistics.median(results[n]["times"]))
print(f"{'program':<14}{'runs':>6}{'median ms':>12}{'min ms':>10}{'max ms':>10}{'cpu ms':>9}")
for n in names:
    t = wall[n]
    print(f"{n:<14}{len(t):>6}{statistics.median(t) * 1e3:>12.1f}{min(t) * 1e3:>10.1f}"
          f"{max(t) * 1e3:>10.1f}{statistics.median(cpu[n]) * 1e3:>9.1f}")
for n, rs in ratios.items():
    c = statistics.median(z / m for z, m in zip(cpu["zorel"], cpu[n]))
    print(f"zorel / {n}, median of the rounds' ratios: wall {statistics.median(rs):.2f} "
          f"(rounds {min(rs):.2f} to {max(rs):.2f}), cpu {c:.2f}")
verdict = "met" if statistics.median(ratios["minimal"]) <= 1.2 else "missed"
print(f"first frame within 1.2 x the minimal window: {verdict}")
PY
