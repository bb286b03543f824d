#!/usr/bin/env bash
# ./run.sh [data folder]: installs what is missing, builds, creates an empty shop database
# when there is none and starts the program in the data folder (default ~/KARVEN).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
data=${1:-$HOME/KARVEN}
# The program, the empty database maker and the .xls reader: the tests are built by ./test.sh.
"$root/tools/build.sh" karven karven-newdb karven-xls
mkdir -p "$data"
data=$(cd "$data" && pwd)
if [ ! -e "$data/veritabani.db" ] && [ -x "$root/build/bin/karven-newdb" ]; then
    "$root/build/bin/karven-newdb" "$data/veritabani.db"
fi
cd "$data"
exec "$root/build/bin/karven"
