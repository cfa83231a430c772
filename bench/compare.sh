#!/usr/bin/env bash
# Side-by-side timing of zorel-cli against ImageMagick 6 and Pillow on the
# same inputs, with hyperfine. Run by hand on a quiet machine (never in CI):
#
#   bash bench/compare.sh [WORKDIR [RUNS]]
#
# Installs what it needs, builds zorel-cli and zorel_bench (Release), writes
# deterministic inputs, times every case, keeps hyperfine's JSON in
# WORKDIR/results and prints a table of ratios (medians).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=${1:-$root/out/compare}
runs=${2:-7}

bash scripts/install-deps.sh imagemagick python3-pil hyperfine time
py=/usr/bin/python3  # Debian's, which has PIL
# The real ImageMagick 6 binaries, whatever else is first on PATH.
im_convert=$(command -v convert-im6.q16 || echo /usr/bin/convert)
im_mogrify=$(command -v mogrify-im6.q16 || echo /usr/bin/mogrify)

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DZOREL_BUILD_GUI=OFF \
  -DZOREL_BUILD_TESTS=OFF -DZOREL_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2 --target zorel-cli zorel_bench
# A settings file of its own, so that no stored setting changes the runs.
cli="$root/build-bench/cli/zorel-cli --settings-file $work/settings.reg"
[ -f "$work/settings.reg" ] || "$root/build-bench/cli/zorel-cli" --settings-file "$work/settings.reg" --save-settings
bench=$root/build-bench/bench/zorel_bench

mkdir -p "$work/results"
if [ ! -f "$work/inputs/mask.png" ]; then
  echo "Writing inputs into $work/inputs"
  "$py" bench/make_inputs.py "$work/inputs"
fi
in=$work/inputs
res=$work/results
out=$work/products
mask=$in/mask.png
mask_alpha=$in/mask_alpha.png

# One timing: NAME, then hyperfine's commands as name/command pairs. Every run
# starts with an empty output folder, so no product is ever numbered.
time_case() {
  local name=$1
  shift
  local args=()
  while [ $# -gt 0 ]; do
    args+=(-n "$1" "$2")
    shift 2
  done
  hyperfine --style basic --warmup 1 --runs "$runs" \
    --prepare "rm -rf '$out' && mkdir -p '$out'" \
    --export-json "$res/$name.json" "${args[@]}"
}

# Peak resident memory in KB of one command, output folder emptied first.
peak_kb() {
  rm -rf "$out" && mkdir -p "$out"
  /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -1
}

# 1. Original size, one file.
for side in 512 2048 4096; do
  for ext in png jpg tga bmp; do
    f=$in/pictures/grad_$side.$ext
    time_case "single_${side}_$ext" \
      zorel "$cli --size original --out $out $f" \
      zorel-nosync "$cli --no-sync --size original --out $out $f" \
      imagemagick "$im_convert $f \\( $mask -filter Lanczos -resize ${side}x${side}! \\) -alpha off -compose CopyOpacity -composite $out/p.tga" \
      pillow "$py $root/bench/pillow_protect.py $mask $out $f"
  done
done

# 3. The batch: 1000 maps of 64 x 64 in one process each tool; ImageMagick
# takes the whole batch as one mogrify.
maps=$(ls "$in"/maps/*.tga | tr '\n' ' ')
time_case batch_alpha_blend \
  zorel "$cli --size 64 --method alpha --out $out $maps" \
  zorel-nosync "$cli --no-sync --size 64 --method alpha --out $out $maps" \
  imagemagick "$im_mogrify -path $out -format tga -alpha set -draw \"image CopyOpacity 0,0 0,0 '$mask_alpha'\" $maps" \
  pillow "$py $root/bench/pillow_protect.py $mask $out $maps"
time_case batch_mesh_transparent \
  zorel "$cli --size 64 --method mesh --out $out $maps" \
  zorel-nosync "$cli --no-sync --size 64 --method mesh --out $out $maps" \
  imagemagick "$im_mogrify -path $out -format tga -alpha set -draw \"image CopyOpacity 0,0 0,0 '$mask_alpha'\" $maps" \
  pillow "$py $root/bench/pillow_protect.py $mask $out $maps"
time_case batch_original_size \
  zorel "$cli --size original --out $out $maps" \
  zorel-nosync "$cli --no-sync --size original --out $out $maps" \
  imagemagick "$im_mogrify -path $out -format tga -alpha set -draw \"image CopyOpacity 0,0 0,0 '$mask_alpha'\" $maps" \
  pillow "$py $root/bench/pillow_protect.py $mask $out $maps"

# 6. The readers' check every product gets by default, against a batch
# without it.
time_case check_cost \
  zorel "$cli --size 64 --method alpha --out $out $maps" \
  zorel-nocheck "$cli --no-check --size 64 --method alpha --out $out $maps"

# 5. One map, one process, against copying it.
one=$in/maps/map_0000.tga
time_case one_map \
  zorel "$cli --size 64 --out $out $one" \
  zorel-nosync "$cli --no-sync --size 64 --out $out $one" \
  cp "cp $one $out/copy.tga"

# 2. The resample and the readers and writer on their own (zorel_bench):
# decoding the very files above, and writing a 4096 x 4096 product to a file.
"$bench" --inputs="$in/pictures" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true \
  --benchmark_filter='File.*4096|ResampleGrey(Reference)?/64/4096' \
  --benchmark_out="$res/kernels.json" --benchmark_out_format=json >/dev/null

# 4. Peak memory at 4096 x 4096.
for ext in png jpg tga bmp; do
  f=$in/pictures/grad_4096.$ext
  echo "peak_${ext} zorel $(peak_kb $cli --size original --out "$out" "$f")" \
    "imagemagick $(peak_kb "$im_convert" "$f" "(" "$mask" -filter Lanczos -resize 4096x4096! ")" \
      -alpha off -compose CopyOpacity -composite "$out/p.tga")" \
    "pillow $(peak_kb "$py" "$root/bench/pillow_protect.py" "$mask" "$out" "$f")"
done >"$res/peak_memory.txt"

"$py" bench/compare_table.py "$res"
