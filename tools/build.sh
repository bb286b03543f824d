#!/usr/bin/env bash
# tools/build.sh [target...]: configures and builds into ./build (shared by run.sh, which builds the program's
# targets alone, and test.sh, which builds everything). KARVEN_WERROR=ON makes warnings errors (the CI sets it);
# KARVEN_JOBS limits the parallel jobs. ccache, when installed, keeps rebuilds short.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
source "$root/tools/compiler-cache.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKARVEN_WERROR="${KARVEN_WERROR:-OFF}" \
    "${launcher[@]}" >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build "$root/build" -j "${KARVEN_JOBS:-$(nproc)}" "${targets[@]}"
