#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Each phase prints its start time.
# Under CI (CI=true) the build is the sanitizer variant instead (scripts/sanitize.sh: clang with
# asserts active, AddressSanitizer and UndefinedBehaviorSanitizer, leaks fatal, the project's code
# with warnings as errors): every test runs under it, then each fuzz target for a short while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${CI:-}" = true ]; then
  ZUVA_WERROR=ON FUZZ_SECONDS=${FUZZ_SECONDS:-15} exec "$root/scripts/sanitize.sh"
fi
phase() { echo "== $1 ($(date +%T))"; }
phase "packages"
"$root/scripts/install-deps.sh"
phase "build"
"$root/scripts/build.sh"
phase "tests"
(cd "${ZUVA_BUILD_DIR:-$root/build/release}" && ctest --output-on-failure -j2 --timeout 600)
phase "done"
