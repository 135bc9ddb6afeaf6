#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Under CI (CI=true) the project's code
# compiles with warnings as errors. Each phase prints its start time. The sanitizer build and the
# fuzz targets have their own scripts (scripts/sanitize.sh, scripts/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
phase() { echo "== $1 ($(date +%T))"; }
phase "packages"
"$root/scripts/install-deps.sh"
phase "build"
if [ "${CI:-}" = true ]; then
  "$root/scripts/build.sh" -DZUVA_WERROR=ON
else
  "$root/scripts/build.sh"
fi
phase "tests"
(cd "${ZUVA_BUILD_DIR:-$root/build/release}" && ctest --output-on-failure -j2 --timeout 600)
phase "done"
