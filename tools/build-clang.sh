#!/usr/bin/env bash
# Builds everything with clang into ./build-clang, warnings as errors: compile and link only (the tests run
# from the gcc build). Without precompiled headers: each file compiles on its own includes, which the gcc build
# (with them) does not prove.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" clang
source "$root/tools/compiler-cache.sh"
# Line tables only: a build that is compiled and linked, never debugged, needs no more.
cmake -S "$root" -B "$root/build-clang" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKARVEN_WERROR=ON \
    -DKARVEN_PCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$root/build-clang" -j "${KARVEN_JOBS:-$(nproc)}"
