#!/usr/bin/env bash
# Each folder imports only from the folders below it: base/, engine/, files/,
# settings/, then the front ends, which nothing imports. Inside the engine the
# same holds for its rooms, and its top level (convert, options and the few
# files that take their types) may include every room. The engine touches no
# file system either. Prints every include that breaks the rule.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
status=0
# folder, then what (besides itself) it may include: a folder, with all that
# lies under it, or one header. A folder's rule covers its own files only, so
# each room of the engine has its own.
rules=(
  "base:"
  # The engine's rooms, lowest first.
  "engine/pixels:base"
  "engine/samples:base"
  "engine/formats:base engine/pixels"
  "engine/resample:base engine/pixels"
  "engine/product:base resources engine/pixels engine/samples engine/formats engine/resample"
  # The readers read a product back as a sculpt grid; nothing else of the
  # product is theirs to know.
  "engine/readers:base engine/pixels engine/samples engine/formats engine/product/sculpt_grid.h"
  "engine:base resources"
  "files:base engine"
  "settings:base engine files"
  "cli:base engine files settings"
  "app:base engine files settings ui"
  "ui:base engine files settings resources"
  "web/binding:base engine web/binding"
)
ruled=()
for rule in "${rules[@]}"; do
  folder=${rule%%:*}
  ruled+=("$folder")
  allowed="$folder ${rule#*:}"
  while IFS= read -r line; do
    header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$line")
    ok=0
    for a in $allowed; do
      [[ $header == "$a/"* || $header == "$a" ]] && ok=1
    done
    # Headers of the platform and the libraries come in <...>.
    if [ $ok -eq 0 ]; then
      echo "$line"
      status=1
    fi
  done < <(grep -Hn '#include "' "$folder"/*.cpp "$folder"/*.h 2>/dev/null || true)
done
# A room without a rule would go unchecked.
while IFS= read -r folder; do
  known=0
  for r in "${ruled[@]}"; do
    [ "$r" = "$folder" ] && known=1
  done
  if [ $known -eq 0 ]; then
    echo "$folder/: a folder of the engine with no rule in $0"
    status=1
  fi
done < <(find engine -mindepth 1 -type d | sort)
# The engine: bytes in, bytes out.
if grep -rHn -E '#include <(filesystem|fstream|fcntl\.h|sys/stat\.h|unistd\.h|dirent\.h)>' \
    --include='*.cpp' --include='*.h' engine; then
  status=1
fi
if [ $status -ne 0 ]; then
  echo "includes across the layers: see above" >&2
fi
exit $status
