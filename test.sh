#!/usr/bin/env bash
# ./test.sh: installs what is missing, builds and runs every test headless, in a "C" session and the programs
# that write and read files once more in a Turkish one (see karven_test in cmake/Karven.cmake).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/tools/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
