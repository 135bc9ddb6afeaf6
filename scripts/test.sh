#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
cd "${ZUVA_BUILD_DIR:-$root/build/release}"
ctest --output-on-failure -j2 --timeout 600
