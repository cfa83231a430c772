#!/usr/bin/env bash
# Builds zorel-cli and protects the bundled sample sculpt maps into out/samples/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-samples -DCMAKE_BUILD_TYPE=Release -DZOREL_BUILD_GUI=OFF -DZOREL_BUILD_TESTS=OFF >/dev/null
cmake --build build-samples -j2 --target zorel-cli
mkdir -p out/samples
# An earlier run's products stay; new ones get numbered names beside them.
./build-samples/cli/zorel-cli --out out/samples examples/*.tga examples/*.png
echo "Products are in $(pwd)/out/samples"
