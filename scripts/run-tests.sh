#!/usr/bin/env bash
# Everything CI checks: a normal build and a sanitizer build with their tests,
# and the formatting check. Run from anywhere; builds land in build-ci*/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=2
echo "== build (warnings as errors)"
cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOREL_WERROR=ON >/dev/null
cmake --build build-ci -j"$jobs"
echo "== tests"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-ci --output-on-failure -j"$jobs"

echo "== build with AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-ci-asan -DCMAKE_BUILD_TYPE=Debug -DZOREL_SANITIZE=ON -DZOREL_WERROR=ON \
  -DZOREL_BUILD_GUI=OFF >/dev/null
cmake --build build-ci-asan -j"$jobs"
echo "== tests under the sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-ci-asan --output-on-failure -j"$jobs"

echo "== browser edition: build, then its tests (node and headless Chromium)"
bash scripts/build-web.sh
(cd web && ZOREL_CLI="$PWD/../build-ci/cli/zorel-cli" node --test tests/)

echo "== fuzz targets, 60 s each on their seeds"
bash fuzz/run.sh 60

echo "== clang-format"
files=$(git ls-files '*.cpp' '*.h')
if [ -n "$files" ]; then
  clang-format --dry-run --Werror $files
fi
echo "all checks passed"
