#!/usr/bin/env bash
# The desktop program where there is no display (an ssh session, a server):
# one line that names zorel-cli and exit status 1, quickly, whether no
# display is named or the one named cannot be reached; nothing is written.
# --help and --version work all the same.
# Usage: no_display_test.sh ZOREL SOURCE_DIR
set -uo pipefail
zorel=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
cp "$source_dir/examples/sphere_64x64.tga" "$work/map.tga"
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

# run NAME STATUS LINES [env settings...] -- [args...]: the exit status and
# how many lines went to standard error; a fault when either differs.
run() {
  local name=$1 want_status=$2 want_lines=$3
  shift 3
  local settings=()
  while [ "$1" != "--" ]; do
    settings+=("$1")
    shift
  done
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "${settings[@]}" \
    timeout 20 "$zorel" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" -eq "$want_status" ] || fail "$name: exit status $status, wanted $want_status"
  if [ "$want_lines" != "-" ]; then
    local lines
    lines=$(wc -l <"$work/err")
    [ "$lines" -eq "$want_lines" ] || fail "$name: $lines lines on standard error: $(cat "$work/err")"
    grep -q "zorel-cli" "$work/err" || fail "$name: zorel-cli is not named: $(cat "$work/err")"
  fi
}

run "no display named" 1 1 --
run "no display named, with a map" 1 1 -- "$work/map.tga"
run "no display named, xcb asked for" 1 1 QT_QPA_PLATFORM=xcb -- "$work/map.tga"
run "a display that cannot be reached" 1 1 DISPLAY=:4711 -- "$work/map.tga"
run "--help" 0 - -- --help
grep -q "Usage: zorel" "$work/out" || fail "--help: no usage"
run "--version" 0 - -- --version
grep -q "^zorel " "$work/out" || fail "--version: no version"
ls "$work"/*_Protected* >/dev/null 2>&1 && fail "a product was written"
[ -e "$XDG_CONFIG_HOME/MERODIN WORKS" ] && fail "settings were written"

[ "$failed" -eq 0 ] && echo "no display: one line naming zorel-cli, exit 1; help and version work"
exit "$failed"
