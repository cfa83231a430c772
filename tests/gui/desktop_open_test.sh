#!/usr/bin/env bash
# Pictures opened from the desktop, in a real X server: the desktop entry
# runs "zorel --open", also through xdg-open. With the setup dialog switched
# off the program shows the pictures and asks; nothing is written before the
# answer, Escape (Cancel) writes nothing and the window stays, its "Convert"
# link then converts them; Enter (Convert) converts at once and the window
# stays until it is closed.
# Usage: desktop_open_test.sh ZOREL SOURCE_DIR (run under xvfb-run).
set -uo pipefail
zorel=$1
source_dir=$2
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
# The real window system (xvfb-run's), not the tests' offscreen one.
unset QT_QPA_PLATFORM
store="$XDG_CONFIG_HOME/MERODIN WORKS/ZOREL"
mkdir -p "$store" "$XDG_DATA_HOME/applications"
# No setup dialog before the batch.
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\n"isDispSetupDlg"="0"\n' \
  >"$store/settings.reg"
failed=0

check() {
  if [ "$1" != "$2" ]; then
    echo "FAIL: $3: got [$1], wanted [$2]"
    failed=1
  fi
}

products() { ls "$work" | grep -c Protected; }

# Waits up to 10 s until the question box (its caption the program's title)
# is up; says whether it came.
asked() {
  local tries=0
  while [ $tries -lt 50 ]; do
    xdotool search --name '^ZOREL -Brisvane-$' >/dev/null 2>&1 && return 0
    sleep 0.2
    tries=$((tries + 1))
  done
  return 1
}

# Keys for the main window: without a window manager nobody gives it the
# focus back when the box goes.
main_keys() {
  local window
  window=$(xdotool search --name '^ZOREL$' 2>/dev/null | head -1)
  [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key "$@"
}

# Waits up to 10 s for the process to end; sets status.
ended() {
  local tries=0
  while kill -0 "$1" 2>/dev/null && [ $tries -lt 50 ]; do
    sleep 0.2
    tries=$((tries + 1))
  done
  kill "$1" 2>/dev/null
  wait "$1"
  status=$?
}

# Cancelled, then the window's link.
cp "$source_dir/examples/sphere_64x64.tga" "$work/a.tga"
"$zorel" --open "$work/a.tga" 2>"$work/err" &
pid=$!
pids+=("$pid")
asked && check yes yes "--open: asked" || check no yes "--open: asked"
sleep 1
check "$(products)" 0 "--open: nothing written before the answer"
xdotool key Escape
sleep 1
check "$(products)" 0 "--open, Cancel: nothing written"
check "$(kill -0 "$pid" 2>/dev/null && echo up)" up "--open, Cancel: the window stays"
# The link is the one control that takes the keyboard's focus.
main_keys Tab Return
sleep 2
check "$(products)" 1 "--open, Cancel, then Convert: written"
check "$(kill -0 "$pid" 2>/dev/null && echo up)" up "--open, Convert: the window stays"
main_keys ctrl+x
ended "$pid"
check "$status" 0 "--open: exit status"
check "$(grep -v '^QStandardPaths' "$work/err")" "" "--open: standard error"

# The desktop entry through xdg-open, as a file manager's double click.
sed "s|^Exec=zorel |Exec=$zorel |" "$source_dir/app/zorel.desktop" \
  >"$XDG_DATA_HOME/applications/zorel.desktop"
printf '[Default Applications]\nimage/x-tga=zorel.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
cp "$source_dir/examples/sphere_64x64.tga" "$work/b.tga"
if [ "$(xdg-mime query filetype "$work/b.tga" 2>/dev/null)" != image/x-tga ]; then
  # xdg-mime learns the type from file(1) or mimetype(1).
  echo "SKIP xdg-open: this machine does not tell a TGA's type"
  [ $failed -eq 0 ] && echo "opened from the desktop: 1 passed, 0 failed"
  exit $failed
fi
xdg-open "$work/b.tga" 2>/dev/null &
pid=$!
pids+=("$pid")
asked && check yes yes "xdg-open: asked" || check no yes "xdg-open: asked"
sleep 1
check "$(ls "$work" | grep -c '^b_Protected')" 0 "xdg-open: nothing written before the answer"
xdotool key Return
sleep 2
check "$(ls "$work" | grep -c '^b_Protected')" 1 "xdg-open, Convert: written"
main_keys ctrl+x
ended "$pid"
check "$status" 0 "xdg-open: exit status"

[ $failed -eq 0 ] && echo "opened from the desktop: 2 passed, 0 failed"
exit $failed
