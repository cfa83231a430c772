#!/usr/bin/env bash
# Everything CI checks: a normal build and a sanitizer build with their tests,
# and the formatting check. Run from anywhere; builds land in build-ci*/.
set -euo pipefail
cd "$(dirname "$0")/.."

# Seconds per phase, listed at the end (also after a failure): where CI's
# time goes.
phase_name=""
phase_start=$SECONDS
phase_times=()
end_phase() {
  [ -z "$phase_name" ] && return
  phase_times+=("$(printf '%6ss  %s' $((SECONDS - phase_start)) "$phase_name")")
  phase_name=""
}
phase() {
  end_phase
  phase_name=$1
  phase_start=$SECONDS
  echo "== $1"
}
report_times() {
  end_phase
  echo "== seconds per phase"
  printf '%s\n' "${phase_times[@]}"
  printf '%6ss  total\n' "$SECONDS"
}
trap report_times EXIT

phase "install packages"
bash scripts/install-deps.sh

jobs=2
phase "build (warnings as errors)"
cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOREL_WERROR=ON >/dev/null
cmake --build build-ci -j"$jobs"
phase "tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-ci --output-on-failure -j"$jobs"

phase "build with AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-ci-asan -DCMAKE_BUILD_TYPE=Debug -DZOREL_SANITIZE=ON -DZOREL_WERROR=ON \
  -DZOREL_BUILD_GUI=OFF >/dev/null
cmake --build build-ci-asan -j"$jobs"
phase "tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-ci-asan --output-on-failure -j"$jobs"

phase "browser edition: build"
bash scripts/build-web.sh
phase "browser edition: tests (node and headless Chromium)"
(cd web && ZOREL_CLI="$PWD/../build-ci/cli/zorel-cli" node --test tests/)

phase "fuzz targets, 60 s each on their seeds"
bash fuzz/run.sh 60

phase "clang-format"
files=$(git ls-files '*.cpp' '*.h')
if [ -n "$files" ]; then
  clang-format --dry-run --Werror $files
fi
end_phase
echo "all checks passed"
