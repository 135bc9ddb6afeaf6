#!/usr/bin/env bash
# The sanitizer variant in build/sanitize (or $ZUVA_SANITIZE_BUILD_DIR): clang, Debug (Q_ASSERT and
# assert active), AddressSanitizer + UndefinedBehaviorSanitizer with every finding fatal and leaks
# failing a test (only third-party leaks are suppressed, see cmake/lsan.supp). The fuzz targets
# come from the same build and then run for FUZZ_SECONDS each (default 10). Line tables are all the
# reports need for their stacks, and keep the build and its links quick. The benchmarks are built
# too (so that CI compiles them) but not run.
#   scripts/sanitize.sh [CTEST_ARGS...]     e.g. -R tst_tablestream
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --clang
build=${ZUVA_SANITIZE_BUILD_DIR:-$root/build/sanitize}
phase() { echo "== $1 ($(date +%T))"; }
phase "sanitizer build"
mkdir -p "$build"
if ! CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only \
    -DZUVA_SANITIZE=ON -DZUVA_FUZZ=ON ${ZUVA_WERROR:+-DZUVA_WERROR=$ZUVA_WERROR} ${ZUVA_SANITIZE_CMAKE_ARGS:-} \
    >"$build/configure.log"; then
  cat "$build/configure.log" >&2
  exit 1
fi
cmake --build "$build" -j"$(nproc)"
phase "sanitizer tests"
(cd "$build" && ctest --output-on-failure -j2 --timeout 1800 "$@")
phase "fuzzing"
ZUVA_FUZZ_BUILD_DIR="$build" "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"
