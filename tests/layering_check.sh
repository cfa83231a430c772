#!/usr/bin/env bash
# Each folder imports only from the folders below it: base/, engine/, files/,
# settings/, then the front ends, which nothing imports. The engine touches no
# file system either. Prints every include that breaks the rule.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
status=0
# folder, then the folders (besides itself) whose headers it may include
rules=(
  "base:"
  "engine:base resources"
  "files:base engine"
  "settings:base engine files"
  "cli:base engine files settings"
  "app:base engine files settings ui"
  "ui:base engine files settings resources"
  "web/binding:base engine web/binding"
)
for rule in "${rules[@]}"; do
  folder=${rule%%:*}
  allowed="$folder ${rule#*:}"
  while IFS= read -r line; do
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
    ok=0
    for a in $allowed; do
      [[ $header == "$a/"* ]] && ok=1
    done
    # Headers of the platform and the libraries come in <...>.
    if [ $ok -eq 0 ]; then
      echo "$line"
      status=1
    fi
  done < <(grep -Hn '#include "' "$folder"/*.cpp "$folder"/*.h 2>/dev/null || true)
done
# The engine: bytes in, bytes out.
if grep -Hn -E '#include <(filesystem|fstream|fcntl\.h|sys/stat\.h|unistd\.h|dirent\.h)>' \
    engine/*.cpp engine/*.h; then
  status=1
fi
if [ $status -ne 0 ]; then
  echo "includes across the layers: see above" >&2
fi
exit $status
