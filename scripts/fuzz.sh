#!/usr/bin/env bash
# Builds the fuzz targets (clang, build/fuzz or $ZUVA_FUZZ_BUILD_DIR) and runs each of them for
# SECONDS (default 60) on its seeds (fuzz/seeds/<target>) and its growing corpus
# (build/fuzz/corpus/<target>). A crash, a leak, a timeout or an allocation above the limit stops
# that target with its input saved under build/fuzz/findings/; the script then fails.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --clang
build=${ZUVA_FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=${1:-60}
shift || true

mkdir -p "$build"
# A folder that is already configured (e.g. the sanitizer build, which has the fuzz targets too)
# is only brought up to date, with its own options kept.
if [ ! -f "$build/CMakeCache.txt" ] && ! CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZUVA_FUZZ=ON \
    -DZUVA_BUILD_TESTS=OFF -DZUVA_BUILD_BENCH=OFF ${ZUVA_WERROR:+-DZUVA_WERROR=$ZUVA_WERROR} >"$build/configure.log"; then
  cat "$build/configure.log" >&2
  exit 1
fi
cmake --build "$build" --target zuva_fuzzers -j"$(nproc)"

# Memory bounds of every run: no input may make a target allocate more than this at once or hold
# more than this in all (MB).
limits=(-rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=20)
# Longest input per target (bytes): a little above the largest real one.
declare -A max_len=([fuzz_svreader]=70000)

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in "$root"/fuzz/seeds/*/; do targets+=("$(basename "$seeds")"); done
fi
failed=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus" "$build/findings"
  echo "== $t: ${seconds} s"
  if ! "$build/fuzz/$t" "${limits[@]}" -max_len="${max_len[$t]:-65536}" -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix="$build/findings/$t-" "$corpus" "$root/fuzz/seeds/$t" \
      >"$build/$t.log" 2>&1; then
    tail -n 60 "$build/$t.log"
    failed+=("$t")
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ +DONE' "$build/$t.log" || true
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $build/findings)" >&2
  exit 1
fi
