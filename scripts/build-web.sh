#!/usr/bin/env bash
# Builds ZOREL in the browser into out/web/: the core compiled to WebAssembly
# with Debian's emscripten, and the page around it. Image libraries are built
# once from Debian's source packages and kept in build-web/libs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-web
out=$root/out/web
export NODE_PATH=/usr/share/nodejs # emscripten's optimizer needs Debian's acorn
jobs=${JOBS:-2}

for tool in emcc emcmake node npm apt-get; do
  command -v "$tool" >/dev/null || {
    echo "build-web: $tool is missing; run scripts/install-deps.sh" >&2
    exit 1
  }
done

# The image libraries, rebuilt only when their versions or build script change.
libs=$build/libs
stamp=$(cat web/deps/versions.sh web/deps/build-libs.sh | sha256sum | cut -c1-16)
if [ "$(cat "$libs/stamp" 2>/dev/null)" != "$stamp" ]; then
  echo "== image libraries from Debian's source packages"
  rm -rf "$libs" "$build/src"
  bash web/deps/fetch-sources.sh "$build/src"
  JOBS=$jobs bash web/deps/build-libs.sh "$build/src" "$libs"
  echo "$stamp" >"$libs/stamp"
fi

bash scripts/install-web-deps.sh

echo "== core module"
emcmake cmake -S web -B "$build/module" -DZOREL_WEB_LIBS="$libs" -DZOREL_WERROR=ON >/dev/null 2>&1
cmake --build "$build/module" -j"$jobs"

# The same module with WebAssembly SIMD, for browsers that have it (the page
# chooses at run time). The image libraries stay the plain ones: rebuilding
# them twice would double the first build for little of the time.
echo "== core module with SIMD"
emcmake cmake -S web -B "$build/module-simd" -DZOREL_WEB_LIBS="$libs" -DZOREL_WERROR=ON \
  -DCMAKE_C_FLAGS=-msimd128 -DCMAKE_CXX_FLAGS=-msimd128 >/dev/null 2>&1
cmake --build "$build/module-simd" -j"$jobs" --target zorel_core_wasm

echo "== page"
rm -rf "$out"
mkdir -p "$out/js"
cp web/page/index.html web/page/zorel.css web/page/sw.js web/page/manifest.webmanifest "$out/"
mkdir -p "$out/icons"
cp resources/icons/zorel-{48,64,128,256}.png "$out/icons/"
# The page's modules (page/js/, one per job) as one classic script: a page
# opened from file:// may not load module scripts.
web/node_modules/.bin/esbuild web/page/js/page.js --bundle --format=iife \
  --target=chrome109,firefox115,safari16 --log-level=warning --outfile="$out/js/zorel-page.js"
cp resources/emblem64.png "$out/"
cp resources/icons/zorel-32.png "$out/"
# The workers: each an ES module bundled with what it imports (the requests
# of worker/protocol.js, which the page imports too), behind the engine's
# module. The SIMD build is a script of its own, loaded only where it runs.
node web/tools/build-worker.mjs converter web/worker/converter-worker.js \
  "$out/js/worker-sources-core.js" --core "$build/module/zorel-core.js"
node web/tools/build-worker.mjs converterSimd web/worker/converter-worker.js \
  "$out/js/worker-sources-simd.js" --core "$build/module-simd/zorel-core.js" --simd
node web/tools/build-worker.mjs zip web/worker/zip-worker.js "$out/js/worker-sources-zip.js"
# fflate is in the zip worker (the page hands it the zips to make and to open).
cp web/node_modules/fflate/LICENSE "$out/js/fflate-LICENSE.txt"
# Last, once every file is in place: the service worker's list of them and
# its cache's name, made from their content.
node web/tools/stamp-sw.mjs "$out"
echo "built $out/index.html"
