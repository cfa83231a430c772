#!/usr/bin/env bash
# Everything CI checks: the formatting, a normal build and a clang sanitizer
# build with their tests, the browser edition with its tests, and the fuzz
# targets. Run from anywhere; builds land in build-ci*/.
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

# A test that needs ../shared/testdata fails, rather than skips, when the
# folder is there but the test cannot use it.
export ZOREL_REQUIRE_TESTDATA=1

phase "install packages"
# clang for the sanitizer build, which also builds the fuzz targets.
bash scripts/install-deps.sh clang-14 libclang-rt-14-dev

# First, so that a formatting slip fails in seconds.
phase "clang-format"
files=$(git ls-files '*.cpp' '*.h')
if [ -n "$files" ]; then
  clang-format --dry-run --Werror $files
fi

jobs=2
phase "build (warnings as errors)"
# RelWithDebInfo's -O2 (and so GCC's warnings at -O2) without the debug
# information, which CI never reads and which costs a quarter of a test
# file's compile.
cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DZOREL_WERROR=ON >/dev/null
cmake --build build-ci -j"$jobs"
phase "tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-ci --output-on-failure -j"$jobs"
phase "Debian package: copyright, changelog, stripped, hardened, lintian"
bash scripts/check-package.sh build-ci

# One clang build serves the tests under the sanitizers and the fuzz targets.
phase "build with AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets"
cmake -S . -B build-ci-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DZOREL_SANITIZE=ON -DZOREL_BUILD_FUZZ=ON -DZOREL_WERROR=ON -DZOREL_BUILD_GUI=OFF >/dev/null
cmake --build build-ci-asan -j"$jobs"
phase "tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-ci-asan --output-on-failure -j"$jobs"

phase "browser edition: build"
bash scripts/build-web.sh
phase "browser edition: tests (tsc on the workers' protocol, node and headless Chromium)"
# The JSDoc types of the workers' protocol and the modules on both sides of it
# (web/tsconfig.json), checked with the TypeScript of web/package-lock.json.
web/node_modules/.bin/tsc -p web
(cd web && ZOREL_CLI="$PWD/../build-ci/cli/zorel-cli" node --test tests/)

phase "fuzz targets, 60 s each on their seeds, two at a time"
ZOREL_FUZZ_BUILD=build-ci-asan bash fuzz/run.sh 60
end_phase
echo "all checks passed"
