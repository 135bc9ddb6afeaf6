#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database on first use and starts the program on
# it, connected through the embedded Firebird engine and logged in as the demo administrator.
#   ZUVA_DEMO_DB  where the demo database lives (default: build/demo/zuva_demo.fdb)
#   ZUVA_DEMO_DAYS  days of data for a new demo database (default: the generator's)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZUVA_BUILD_DIR:-$root/build/release}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"

db=${ZUVA_DEMO_DB:-$root/build/demo/zuva_demo.fdb}
mkdir -p "$(dirname "$db")"
if [ ! -f "$db" ]; then
  echo "Stvaram demo bazu $db ..."
  "$build/bin/zuva_demodb" --out "$db" ${ZUVA_DEMO_DAYS:+--days "$ZUVA_DEMO_DAYS"}
fi

# The "Demo" profile: Firebird (fb_tip 1) with no host, i.e. the embedded engine on the file. It is
# written anew each time (--novi), so the demo administrator logs in whatever was changed in it
# since (user, password, connection).
"$build/bin/zuva_profil" --novi Demo fb_tip=1 fb_host= "fb_baza=$db" fb_user=SYSDBA baza_lokal=1 uvijek_tcps=0 \
  zuva_user=zuvakorisnik >/dev/null

exec "$build/bin/zuva_pregled" Demo "$@"
