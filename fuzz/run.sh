#!/usr/bin/env bash
# fuzz/run.sh SECONDS [TARGET...]: builds the libFuzzer targets with clang and
# runs each for SECONDS on its seed corpus. Findings land in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(tga bmp png jpeg sculpt settings)

bash scripts/install-deps.sh clang-14 libclang-rt-14-dev
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DZOREL_BUILD_FUZZ=ON -DZOREL_SANITIZE=ON -DZOREL_BUILD_GUI=OFF -DZOREL_BUILD_TESTS=OFF -DZOREL_WERROR=ON >/dev/null
cmake --build build-fuzz -j2

mkdir -p build-fuzz/findings
./build-fuzz/fuzz/fuzz_make_seeds build-fuzz/seeds

status=0
for t in "${targets[@]}"; do
  bin=build-fuzz/fuzz/fuzz_$t
  [ -x "$bin" ] || { echo "no fuzz target $t"; status=1; continue; }
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  dict=()
  [ -f fuzz/$t.dict ] && dict=(-dict=fuzz/$t.dict)
  echo "== fuzz_$t for ${seconds}s"
  if ! "$bin" "$corpus" "build-fuzz/seeds/$t" "${dict[@]}" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -max_len=262144 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/findings/$t-" 2>build-fuzz/fuzz_$t.log; then
    status=1
    tail -n 40 build-fuzz/fuzz_$t.log
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|cov:' build-fuzz/fuzz_$t.log | tail -n 3 || true
done
exit $status
