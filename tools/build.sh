#!/usr/bin/env bash
# Configures and builds into ./build (shared by run.sh and test.sh). KARVEN_WERROR=ON makes warnings errors
# (the CI sets it); KARVEN_JOBS limits the parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVEN_WERROR="${KARVEN_WERROR:-OFF}" \
    >/dev/null
cmake --build "$root/build" -j "${KARVEN_JOBS:-$(nproc)}"
