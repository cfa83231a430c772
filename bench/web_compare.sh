#!/usr/bin/env bash
# The browser edition against the native core, per file, on make_inputs.py's
# inputs: a 512² PNG and a 4096² JPEG at their own size, and 1000 maps of 64²
# at 64 x 64. Then whole batches given to the page's file input against
# zorel-cli --jobs N --no-sync, side by side (web/bench_batches.mjs): 300 real
# 512² maps at 128, 300 maps of 64² at 64, one 4096² JPEG with one converter,
# each with the browser's own floor: the same files read by a blank page and
# handed to workers that answer at once.
# Also the page's weight and its time to ready in headless Chromium. Run by
# hand on a quiet machine (never in CI):
#
#   bash bench/web_compare.sh [WORKDIR [RUNS [N]]]     # N converters, default 2
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=${1:-$root/out/web-bench}
runs=${2:-7}
workers=${3:-2}

bash scripts/install-deps.sh python3-pil
bash scripts/build-web.sh >/dev/null
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZOREL_BUILD_GUI=OFF \
  -DZOREL_BUILD_TESTS=OFF -DZOREL_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target zorel_bench
mkdir -p "$work/results"
[ -f "$work/inputs/mask.png" ] || /usr/bin/python3 bench/make_inputs.py "$work/inputs"

res=$work/results
build-bench/bench/zorel_bench --convert-inputs="$work/inputs" --benchmark_filter=ConvertBytes \
  --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_out="$res/native.json" --benchmark_out_format=json >/dev/null
node bench/web/bench_core.mjs "$work/inputs" "$runs" >"$res/wasm-node.jsonl"
node bench/web/bench_page.mjs "$work/inputs" "$runs" >"$res/wasm-page.jsonl"
cmake --build build-bench -j2 --target zorel-cli
node bench/web/bench_batches.mjs "$work/inputs" "$runs" "$workers" build-bench/cli/zorel-cli \
  >"$res/batches.jsonl"
{
  echo "total $(du -cb out/web/index.html out/web/zorel.css out/web/*.png out/web/js/*.js | tail -1 | cut -f1)"
  echo "gzip $(cat out/web/index.html out/web/zorel.css out/web/js/*.js | gzip -9 | wc -c)"
  echo "module $(stat -c %s out/web/js/worker-sources-core.js)"
} >"$res/weight.txt"
python3 bench/web/table.py "$res"
