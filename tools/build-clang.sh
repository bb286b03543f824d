#!/usr/bin/env bash
# Builds everything with clang into ./build-clang, warnings as errors: compile and link only (the tests run
# from the gcc build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" clang
cmake -S "$root" -B "$root/build-clang" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DKARVEN_WERROR=ON >/dev/null
cmake --build "$root/build-clang" -j "${KARVEN_JOBS:-$(nproc)}"
