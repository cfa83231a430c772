#!/usr/bin/env bash
# scripts/valgrind-cli.sh: runs zorel-cli under valgrind memcheck over a sample
# batch in every output mode (the bundled sample maps, the shared sculpt maps
# and stamps when they are there, a broken file) and fails on any memory error
# or leak. Not part of CI: memcheck is slow; run it by hand after changes to
# the readers, the writer or the batch. Logs land in <build>/valgrind-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh valgrind
# ZOREL_BUILD_DIR names an existing build (without sanitizers) to use instead.
build=${ZOREL_BUILD_DIR:-build-valgrind}
if [ -z "${ZOREL_BUILD_DIR:-}" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOREL_BUILD_GUI=OFF \
    -DZOREL_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target zorel-cli
cli=$(pwd)/$build/cli/zorel-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
logs=$build/valgrind-logs
rm -rf "$logs"
mkdir -p "$logs" "$work/home"

inputs=(examples/*.tga examples/*.png)
shared=../shared/testdata
if [ -d "$shared/sculpts" ]; then
  while IFS= read -r f; do inputs+=("$f"); done < <(find "$shared/sculpts" -type f \
    \( -name '*.png' -o -name '*.tga' -o -name '*.jpg' -o -name '*.bmp' \) | sort)
fi
# Files that must be refused cleanly: a missing one, a folder, a broken TGA.
printf 'not a picture' > "$work/broken.tga"
inputs+=("$work/missing.tga" "$work" "$work/broken.tga")

status=0
run=0
memcheck() {
  local name=$1
  shift
  run=$((run + 1))
  local out="$work/out$run"
  mkdir -p "$out"
  # Exit 1 is the CLI's "some files were not converted": expected here.
  local rc=0
  HOME="$work/home" valgrind --tool=memcheck --leak-check=full \
    --show-leak-kinds=definite,indirect,possible --errors-for-leak-kinds=definite,indirect,possible \
    --error-exitcode=99 --log-file="$logs/$name.log" \
    "$cli" --out "$out" "$@" >"$logs/$name.out" 2>&1 || rc=$?
  [ $rc -le 1 ] || { echo "$name: exit $rc"; status=1; }
  echo "$name: $(ls "$out" | wc -l) products;" \
    "$(grep -o 'ERROR SUMMARY: [0-9]* errors' "$logs/$name.log" | tail -n1);" \
    "$(grep -E 'in use at exit|definitely lost' "$logs/$name.log" | sed 's/^==[0-9]*== *//' | tr '\n' ' ')"
}

memcheck original-builtin --size original "${inputs[@]}"
memcheck 64-alpha-builtin --size 64 --method alpha "${inputs[@]}"
memcheck 128-mesh-builtin --size 128 --method mesh "${inputs[@]}"
if [ -f "$shared/stamps/stamp_300x200.png" ]; then
  memcheck original-png-stamp --size original --stamp "$shared/stamps/stamp_300x200.png" \
    "${inputs[@]}"
fi
if [ -f "$shared/stamps/stamp_64.bmp" ]; then
  memcheck 128-alpha-bmp-stamp --size 128 --method alpha --stamp "$shared/stamps/stamp_64.bmp" \
    "${inputs[@]}"
fi
memcheck save-settings --size 128 --method mesh --save-settings --show-settings
echo "${#inputs[@]} inputs per run; logs in $logs"
exit $status
