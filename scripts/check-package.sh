#!/usr/bin/env bash
# Builds the Debian package from a configured Release build folder and checks
# what a user's machine and Debian's archive would: the copyright file and the
# changelog are there, the programs are stripped and hardened (lintian also
# looks for unfortified calls), and lintian finds no error.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: scripts/check-package.sh BUILD_DIR}
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/zorel_*_*.deb | head -1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
fail=0
problem() {
  echo "check-package: $deb: $*" >&2
  fail=1
}
[ -f "$work/usr/share/doc/zorel/copyright" ] || problem "no /usr/share/doc/zorel/copyright"
gzip -t "$work/usr/share/doc/zorel/changelog.gz" 2>/dev/null ||
  problem "no gzipped /usr/share/doc/zorel/changelog.gz"
for program in "$work"/usr/bin/*; do
  name=${program#"$work"}
  readelf -S "$program" | grep -q '\.symtab' && problem "$name is not stripped"
  readelf -l "$program" | grep -q 'GNU_RELRO' || problem "$name has no read-only relocations"
  readelf -d "$program" | grep -q 'BIND_NOW\|FLAGS.*NOW' || problem "$name is not bound at start"
  readelf -h "$program" | grep -q 'DYN (' || problem "$name is not position-independent"
done
if command -v lintian >/dev/null; then
  # Errors only: warnings and notes are for the maintainer to weigh.
  if ! lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1; then
    cat "$work/lintian.txt" >&2
    problem "lintian finds errors"
  fi
else
  problem "lintian is not installed (scripts/install-deps.sh installs it)"
fi
[ "$fail" -eq 0 ] && echo "check-package: $deb: copyright, changelog, stripped, hardened, lintian clean of errors"
exit "$fail"
