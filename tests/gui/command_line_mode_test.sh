#!/usr/bin/env bash
# The desktop program as a user runs it with files on its command line, in a
# real X server: every file converted gives exit status 0; a file that is not
# converted gives its line on standard error, the report box (answered here
# with the Enter key) and exit status 1; a product of ours given again is
# converted, with a warning on standard error and in the report box; a
# "Mesh transparent" product that breaks up far away gets its verdict on
# standard error and in the report box, whose Enter key means OK, not the
# remedy; a map that ends early is converted but said, and gives exit status
# 1; a stamp picture that is gone is said before the batch (its question
# answered with Enter: Convert); an unknown option is a usage error, and "--"
# ends the options.
# Usage: command_line_mode_test.sh ZOREL SOURCE_DIR (run under xvfb-run).
set -uo pipefail
source "$(dirname "$0")/answer_until_ended.sh"
zorel=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
# The real window system (xvfb-run's), not the tests' offscreen one.
unset QT_QPA_PLATFORM
store="$XDG_CONFIG_HOME/MERODIN WORKS/ZOREL"
mkdir -p "$store"
# No setup dialog before the batch.
settings() {
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\n"isDispSetupDlg"="0"\n%b' \
    "$1" >"$store/settings.reg"
}
settings ""
cp "$source_dir/examples/sphere_64x64.tga" "$work/a.tga"
failed=0

# Runs zorel with the arguments, pressing Enter on whatever has the focus
# until it ends (at most 30 s); sets status and err.
run() {
  "$zorel" "$@" 2>"$work/err" &
  answer_until_ended $!
  err=$(grep -v '^QStandardPaths' "$work/err")
}

check() {
  if [ "$1" != "$2" ]; then
    echo "FAIL: $3: got [$1], wanted [$2]"
    failed=1
  fi
}

run "$work/a.tga"
check "$status" 0 "all converted: exit status"
check "$err" "" "all converted: standard error"
check "$(ls "$work" | grep -c Protected)" 1 "all converted: products"

run "$work/a.tga" "$work/nosuch.png"
check "$status" 1 "one not converted: exit status"
check "$err" "zorel: $work/nosuch.png: no such file" "one not converted: standard error"
check "$(ls "$work" | grep -c Protected)" 2 "one not converted: products"

run "$work/a_Protected.tga"
check "$status" 0 "a product of ours: exit status"
check "$err" "zorel: warning: already a ZOREL product, protected again: $work/a_Protected.tga -> $work/a_Protected_Protected.tga" \
  "a product of ours: standard error"
check "$(ls "$work" | grep -c Protected_Protected)" 1 "a product of ours: products"

settings '"ProtectMethod"=dword:00000001\n'
cp "$source_dir/examples/sphere_64x64.tga" "$work/b.tga"
run "$work/b.tga"
check "$status" 0 "verdict: exit status"
check "$(head -1 <<<"$err")" \
  "zorel: warning: $work/b.tga -> $work/b_Protected.tga: from far away it breaks up; in OpenSim it collides as a blob" \
  "verdict: standard error"
check "$(grep -c '^zorel:     \(LOD 1\|Physics (OpenSim)\): ' <<<"$err")" 2 "verdict: the readers' lines"
check "$(tail -1 <<<"$err")" \
  "zorel: Convert again keeping the shape: the report's button, or \"Keep the shape for every reader\" in the setup" \
  "verdict: the remedy"
check "$(ls "$work" | grep -c '^b_Protected')" 1 "verdict: Enter is OK, not the remedy"

settings ""
head -c $((18 + 40 * 64 * 3)) "$source_dir/examples/sphere_64x64.tga" >"$work/cut.tga"
run "$work/cut.tga"
check "$status" 1 "damaged map: exit status"
# Its verdict is not fine either: it names the invented shape first.
check "$err" "zorel: $work/cut.tga: the picture ends early (rows 40 of 64 decoded); its shape below is invented
zorel: warning: $work/cut.tga -> $work/cut_Protected.tga: the shape below row 40 is invented" \
  "damaged map: standard error"
check "$(ls "$work" | grep -c '^cut_Protected')" 1 "damaged map: converted all the same"

settings "\"AlphaImage\"=\"$work/gone.png\"\n"
cp "$source_dir/examples/sphere_64x64.tga" "$work/c.tga"
run "$work/c.tga"
check "$status" 0 "stamp gone: exit status"
check "$err" "zorel: warning: Stamp: $work/gone.png not found, the built-in ZOREL stamp will be used" \
  "stamp gone: standard error"
check "$(ls "$work" | grep -c '^c_Protected')" 1 "stamp gone: converted with the built-in stamp"

settings ""
"$zorel" --bogus "$work/c.tga" >"$work/out" 2>"$work/err"
check "$?" 2 "unknown option: exit status"
check "$(cat "$work/err")" "zorel: unrecognized option '--bogus'
Try 'zorel --help'." "unknown option: standard error"
check "$(ls "$work" | grep -c '^c_Protected')" 1 "unknown option: nothing converted"
cp "$source_dir/examples/sphere_64x64.tga" "$work/-dash.tga"
pushd "$work" >/dev/null
run -- -dash.tga
popd >/dev/null
check "$status" 0 "after --: exit status"
check "$(ls "$work" | grep -c '^-dash_Protected')" 1 "after --: a file"

[ $failed -eq 0 ] && echo "command-line mode: 8 passed, 0 failed"
exit $failed
