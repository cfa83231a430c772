#!/usr/bin/env bash
# Builds the Debian packages zorel-cli and zorel from a configured Release
# build folder and checks each as a user's machine and Debian's archive would:
# its copyright file and changelog are there, its programs are stripped and
# hardened (lintian also looks for unfortified calls), and lintian finds no
# error. The package that holds zorel-cli must not depend on Qt, and the
# desktop program's metainfo must pass appstreamcli with its desktop entry
# beside it.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
shopt -s nullglob
build=${1:?usage: scripts/check-package.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
problem() {
  echo "check-package: $*" >&2
  fail=1
}
for tool in lintian appstreamcli; do
  command -v "$tool" >/dev/null ||
    problem "$tool is not installed (scripts/install-deps.sh installs it)"
done
[ "$fail" -eq 0 ] || exit 1

# The packages this run made, as cpack names them, not older ones lying about.
(cd "$build" && cpack -G DEB) >"$work/cpack.txt" 2>&1 || {
  cat "$work/cpack.txt" >&2
  problem "cpack fails"
  exit 1
}
declare -A deb_of
while read -r deb; do
  deb_of[$(dpkg-deb -f "$deb" Package)]=$deb
done < <(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$work/cpack.txt")

# Which package holds which program; an install() without a component would
# make a third package.
packages=(zorel-cli zorel)
declare -A expected=([zorel-cli]=zorel-cli [zorel]=zorel)
for package in "${!deb_of[@]}"; do
  [ -n "${expected[$package]:-}" ] || problem "${deb_of[$package]}: a package nobody asked for"
done
for package in "${packages[@]}"; do
  deb=${deb_of[$package]:-}
  if [ -z "$deb" ]; then
    problem "cpack made no package $package (is the desktop program built?)"
    continue
  fi
  tree=$work/$package
  dpkg-deb -x "$deb" "$tree"
  [ -f "$tree/usr/share/doc/$package/copyright" ] ||
    problem "$deb: no /usr/share/doc/$package/copyright"
  gzip -t "$tree/usr/share/doc/$package/changelog.gz" 2>/dev/null ||
    problem "$deb: no gzipped /usr/share/doc/$package/changelog.gz"
  programs=$(cd "$tree/usr/bin" 2>/dev/null && echo * || true)
  [ "$programs" = "${expected[$package]}" ] ||
    problem "$deb: holds the programs '$programs', not '${expected[$package]}'"
  for program in "$tree"/usr/bin/*; do
    name=${program#"$tree"}
    readelf -S "$program" | grep -q '\.symtab' && problem "$deb: $name is not stripped"
    readelf -l "$program" | grep -q 'GNU_RELRO' || problem "$deb: $name has no read-only relocations"
    readelf -d "$program" | grep -q 'BIND_NOW\|FLAGS.*NOW' || problem "$deb: $name is not bound at start"
    readelf -h "$program" | grep -q 'DYN (' || problem "$deb: $name is not position-independent"
  done
  # Errors only: warnings and notes are for the maintainer to weigh.
  if ! lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1; then
    cat "$work/lintian.txt" >&2
    problem "$deb: lintian finds errors"
  fi
done

# zorel-cli runs where no window system is installed.
if [ -n "${deb_of[zorel-cli]:-}" ]; then
  depends=$(dpkg-deb -f "${deb_of[zorel-cli]}" Depends)
  if grep -qi 'qt' <<<"$depends"; then
    problem "${deb_of[zorel-cli]}: depends on Qt: $depends"
  fi
fi

# The metainfo, with the desktop entry it names, as a software centre reads it.
if [ -n "${deb_of[zorel]:-}" ]; then
  tree=$work/zorel
  metainfo=("$tree"/usr/share/metainfo/*.metainfo.xml)
  if [ ${#metainfo[@]} -ne 1 ]; then
    problem "${deb_of[zorel]}: not one /usr/share/metainfo/*.metainfo.xml but ${#metainfo[@]}"
  else
    appstreamcli validate-tree --no-net "$tree" >"$work/appstream.txt" 2>&1 || {
      cat "$work/appstream.txt" >&2
      problem "${deb_of[zorel]}: appstreamcli finds the metainfo invalid"
    }
    version=$(dpkg-deb -f "${deb_of[zorel]}" Version)
    grep -q "<release version=\"$version\"" "${metainfo[0]}" ||
      problem "${deb_of[zorel]}: the metainfo has no release $version"
  fi
fi

[ "$fail" -eq 0 ] || exit 1
for package in "${packages[@]}"; do
  echo "check-package: ${deb_of[$package]}: copyright, changelog, stripped, hardened, lintian clean of errors"
done
echo "check-package: zorel-cli needs no Qt; the metainfo validates"
