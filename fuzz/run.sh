#!/usr/bin/env bash
# fuzz/run.sh SECONDS [TARGET...]: builds the libFuzzer targets with clang and
# runs each for SECONDS on its seed corpus, two at a time ($FUZZ_JOBS).
# Findings land in BUILD/findings/. BUILD is build-fuzz/, or $ZOREL_FUZZ_BUILD:
# a build already configured with clang, ZOREL_BUILD_FUZZ=ON and
# ZOREL_SANITIZE=ON (CI's sanitizer build), whose fuzz targets are brought up
# to date.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tga bmp png jpeg sculpt settings)
build=${ZOREL_FUZZ_BUILD:-build-fuzz}

if [ -z "${ZOREL_FUZZ_BUILD:-}" ]; then
  bash scripts/install-deps.sh clang-14 libclang-rt-14-dev
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DZOREL_BUILD_FUZZ=ON -DZOREL_SANITIZE=ON -DZOREL_BUILD_GUI=OFF -DZOREL_BUILD_TESTS=OFF -DZOREL_WERROR=ON >/dev/null
elif ! grep -q '^ZOREL_BUILD_FUZZ:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
  echo "$build is no build with ZOREL_BUILD_FUZZ=ON" >&2
  exit 1
fi
build_targets=(fuzz_make_seeds)
for t in "${targets[@]}"; do
  [ -f "fuzz/fuzz_$t.cpp" ] && build_targets+=("fuzz_$t")
done
cmake --build "$build" -j2 --target "${build_targets[@]}"

mkdir -p "$build/findings"
"$build/fuzz/fuzz_make_seeds" "$build/seeds"

status=0
declare -A running=() # pid -> target
# Waits for one fuzzer to end and reports it: its figures, and on a finding
# the tail of its log.
report_one() {
  local pid rc=0
  wait -n -p pid "${!running[@]}" || rc=$?
  local t=${running[$pid]}
  unset "running[$pid]"
  if [ $rc -eq 0 ]; then
    echo "== fuzz_$t: no finding"
  else
    echo "== fuzz_$t: FAILED (exit $rc)"
    status=1
    tail -n 40 "$build/fuzz_$t.log"
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|cov:' "$build/fuzz_$t.log" | tail -n 3 || true
}
for t in "${targets[@]}"; do
  bin=$build/fuzz/fuzz_$t
  [ -x "$bin" ] || { echo "no fuzz target $t"; status=1; continue; }
  [ ${#running[@]} -lt "${FUZZ_JOBS:-2}" ] || report_one
  corpus=$build/corpus/$t
  mkdir -p "$corpus"
  dict=()
  [ -f fuzz/$t.dict ] && dict=(-dict=fuzz/$t.dict)
  echo "== fuzz_$t for ${seconds}s"
  "$bin" "$corpus" "$build/seeds/$t" "${dict[@]}" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" 2>"$build/fuzz_$t.log" &
  running[$!]=$t
done
while [ ${#running[@]} -gt 0 ]; do report_one; done
exit $status
