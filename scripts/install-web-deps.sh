#!/usr/bin/env bash
# What the browser edition needs beyond the native build: Debian's emscripten
# and chromium (apt, through install-deps.sh) and the npm packages pinned in
# web/package-lock.json (esbuild, fflate, TypeScript for the type check,
# puppeteer-core).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends npm
fi
if [ ! -d web/node_modules ] || [ web/package-lock.json -nt web/node_modules/.package-lock.json ]; then
  echo "Installing the npm packages of web/package-lock.json"
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
