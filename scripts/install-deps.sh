#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test (only what is missing).
#   scripts/install-deps.sh [--clang]
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  qt6-translations-l10n
  libqt6sql6-ibase libqt6sql6-odbc tdsodbc
  libqcustomplot-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev
  zlib1g-dev libssl-dev openssl libbenchmark-dev
  python3 poppler-utils
)
# The sanitizer build and the fuzz targets need clang and its runtimes (scripts/sanitize.sh, fuzz.sh).
if [ "${1:-}" = --clang ]; then
  packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
# firebird3.0-server is wanted only for its program (the wire benchmark starts a private server on a
# free loopback port); keep its package scripts from starting a system server on port 3050.
policy=/usr/sbin/policy-rc.d
if [[ " ${missing[*]} " == *" firebird3.0-server "* ]] && [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  trap '$SUDO rm -f "$policy"' EXIT
fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
