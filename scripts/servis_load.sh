#!/usr/bin/env bash
# Puts zuva_servis under load on loopback: 50 TCP and 20 TLS clients at once, each a mix of
# ~1 000-row queries, statements and file requests, every reply compared with the embedded
# database. A short run and one four times as long; the service's peak memory must not grow
# with the length. Prints requests, errors (must be 0), p50/p95 latency, the peak memory at half
# time and at the end.
#   scripts/servis_load.sh            both runs (15 s and 60 s, about two minutes with set-up)
#   scripts/servis_load.sh short      the short run only
#   scripts/servis_load.sh long       one run of four minutes (peak_MB against the two above)
# Needs a build (scripts/build.sh); starts its own service on free loopback ports.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench="${ZUVA_BUILD_DIR:-$root/build/release}/bench/service/bench_servis_load"
if [ ! -x "$bench" ]; then
  echo "Nema $bench: najprije scripts/build.sh" >&2
  exit 2
fi
filter='BM_ServisLoad/(15|60)/'
[ "${1:-}" = short ] && filter='BM_ServisLoad/15/'
[ "${1:-}" = long ] && filter='BM_ServisLoad/240/'
json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$bench" --benchmark_filter="$filter" --benchmark_counters_tabular=true \
  --benchmark_out="$json" --benchmark_out_format=json
# A run that could not be made, or any reply that differed or failed, fails the script.
if grep -q '"error_occurred": true' "$json" || grep -Eq '"errors": [1-9]' "$json" \
  || ! grep -q '"name": "BM_ServisLoad' "$json"; then
  echo "Opterećenje servisa: greške (vidi gore)." >&2
  exit 1
fi
