#!/usr/bin/env bash
# Measures what the readers make of products of the shared real sculpt maps,
# without and with --keep-shape. Per LOD of the viewer: the points that differ
# from the map (over the four stitch types), the largest difference and the
# points that read a stamp pixel. For OpenSim's physics mesher ("phys"): the
# grid points off their vertex, the largest difference and, in the last
# column, the points off by the product's doing. Summed over the maps.
# Usage: scripts/lod-effect.sh [ZOREL_CLI] [MAPS...]
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/cli/zorel-cli}
shift || true
if [ "$#" -eq 0 ]; then
  # The real sculpt maps; the other folders hold textures of accepted sizes.
  maps_dir=../shared/testdata/sculpts/sorayaelcar-Sving
  if [ ! -d "$maps_dir" ]; then
    echo "no $maps_dir: nothing to measure" >&2
    exit 0
  fi
  set -- $(find "$maps_dir" -name '*.png' -o -name '*.tga' | sort)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work"

printf '%-5s %-6s %-4s | %-34s | %-34s\n' size method LOD \
  "designed: off / points, max, stamp" "keep-shape: off / points, max, stamp"
for size in 64 128; do
  for method in alpha mesh; do
    for keep in no yes; do
      out="$work/$size-$method-$keep"
      mkdir -p "$out"
      flag=--no-keep-lod
      [ "$keep" = yes ] && flag=--keep-lod  # the first names: older builds take them too
      # Files that are no supported sculpt map are skipped; the status is not the point here.
      "$cli" --check-lod "$flag" --size "$size" --method "$method" --out "$out" "$@" \
        >"$out.txt" 2>/dev/null || true
    done
    for lod in 1 2 3 4; do
      summary() {
        awk -v lod="$lod" '
          $1 == "LOD" && $2 == lod ":" {
            off += $3; points += $5; maps += 1
            if (match($0, /largest difference [0-9]+/)) {
              d = substr($0, RSTART + 19, RLENGTH - 19) + 0; if (d > max) max = d
            }
            if (match($0, /; [0-9]+ read stamp/)) stamp += substr($0, RSTART + 2, RLENGTH - 13)
          }
          END { printf "%6d / %6d, %3d, %5d (%d maps)", off, points, max, stamp, maps }' "$1"
      }
      printf '%-5s %-6s %-4s | %-34s | %-34s\n' "$size" "$method" "$lod" \
        "$(summary "$work/$size-$method-no.txt")" "$(summary "$work/$size-$method-yes.txt")"
    done
    physics() {
      awk '
        $1 == "Physics" && $2 == "(OpenSim):" {
          off += $3; points += $5; maps += 1
          if (match($0, /largest difference [0-9]+/)) {
            d = substr($0, RSTART + 19, RLENGTH - 19) + 0; if (d > max) max = d
            if ($0 !~ /as the map itself reads/) own += $3
          }
        }
        END { printf "%6d / %6d, %3d, %5d (%d maps)", off, points, max, own, maps }' "$1"
    }
    printf '%-5s %-6s %-4s | %-34s | %-34s\n' "$size" "$method" phys \
      "$(physics "$work/$size-$method-no.txt")" "$(physics "$work/$size-$method-yes.txt")"
  done
done
