#!/usr/bin/env bash
# Configures and builds the project into build/release (or $ZUVA_BUILD_DIR).
# Extra arguments go to the configure step (e.g. -DZUVA_SANITIZE=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUVA_BUILD_DIR:-$root/build/release}
mkdir -p "$build"
# The configure step's progress is only shown when it fails; its warnings and errors always are.
if ! cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$build/configure.log"; then
  cat "$build/configure.log" >&2
  echo "Configuring failed (see above; the whole output is in $build/configure.log)." >&2
  exit 1
fi
cmake --build "$build" -j"$(nproc)"
