#!/usr/bin/env bash
# The desktop program ended in the middle of a batch, in a real X server: by
# SIGINT, SIGTERM or SIGHUP it ends by that signal (exit status 130, 143,
# 129) and says so on standard error; its window closed (Ctrl+X, as the title
# bar's button) stops the batch after the file being published and the
# program closes once its report is answered. Either way no temporary file is
# left beside the products.
# Usage: interrupted_desktop_test.sh ZOREL SOURCE_DIR (run under xvfb-run).
set -uo pipefail
source "$(dirname "$0")/answer_until_ended.sh"
zorel=$1
source_dir=$2
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
# The real window system (xvfb-run's), not the tests' offscreen one.
unset QT_QPA_PLATFORM
store="$XDG_CONFIG_HOME/MERODIN WORKS/ZOREL"
mkdir -p "$store"
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\n"isDispSetupDlg"="0"\n' \
  >"$store/settings.reg"
failed=0
readonly kMaps=1000

check() {
  if [ "$1" != "$2" ]; then
    echo "FAIL: $3: got [$1], wanted [$2]"
    failed=1
  fi
}

# A fresh folder of maps (128 x 128 PNGs: a batch of them lasts about a
# second), and the program converting them; returns as soon as the first
# product is there (at most 30 s), its window having the keyboard's focus.
start() {
  rm -rf "$work/maps"
  mkdir "$work/maps"
  for i in $(seq -w 1 $kMaps); do cp "$source_dir/examples/torus_128x128.png" "$work/maps/m$i.png"; done
  "$zorel" "$work"/maps/m*.png 2>"$work/err" &
  pid=$!
  local tries=0 window=
  while [ -z "$window" ] && [ $tries -lt 300 ]; do
    window=$(xdotool search --name '^ZOREL$' 2>/dev/null | head -1)
    sleep 0.1
    tries=$((tries + 1))
  done
  # Without a window manager nobody gives it the focus.
  [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
  tries=0
  while [ "$(ls "$work/maps" | grep -c Protected)" -eq 0 ] && [ $tries -lt 3000 ]; do
    sleep 0.01
    tries=$((tries + 1))
  done
}

# What is left: "<products> products, <temporary files> temporary".
left() {
  local products temporary
  products=$(ls "$work/maps" | grep -c '_Protected\.tga$')
  temporary=$(ls -A "$work/maps" | grep -c '^\..*\.tmp$')
  echo "$temporary temporary, $([ "$products" -gt 0 ] && [ "$products" -lt $kMaps ] && echo some || echo "$products") products"
}

for signal in INT TERM HUP; do
  start
  kill -s "$signal" "$pid"
  # (bash's own word on the signal is not the program's)
  { wait "$pid"; } 2>/dev/null
  status=$?
  pid=
  check "$status" $((128 + $(kill -l "$signal"))) "SIG$signal: exit status"
  check "$(left)" "0 temporary, some products" "SIG$signal: what is left"
  check "$(grep -c '^zorel: stopped by .*: no unfinished product is left$' "$work/err")" 1 \
    "SIG$signal: standard error"
done

# The window closed: the batch stops, its report is answered with Enter.
start
xdotool key ctrl+x
answer_until_ended "$pid"
pid=
check "$status" 1 "window closed: exit status"
check "$(left)" "0 temporary, some products" "window closed: what is left"
# The files the stop left, in one line.
left_over=$((kMaps - $(ls "$work/maps" | grep -c '_Protected\.tga$')))
check "$(grep -c 'after the stop w[a-z]* not converted$' "$work/err")" 1 \
  "window closed: lines for the files not converted"
check "$(grep -o '[0-9]* files\? after the stop' "$work/err" | grep -o '^[0-9]*')" "$left_over" \
  "window closed: the files not converted"

[ $failed -eq 0 ] && echo "interrupted: 4 passed, 0 failed"
exit $failed
