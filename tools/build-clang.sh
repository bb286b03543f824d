#!/usr/bin/env bash
# Builds everything with clang into ./build-clang, warnings as errors: compile and link only (the tests run
# from the gcc build). Without precompiled headers: each file compiles on its own includes, which the gcc build
# (with them) does not prove.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh" clang
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# Line tables only: a build that is compiled and linked, never debugged, needs no more.
cmake -S "$root" -B "$root/build-clang" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKARVEN_WERROR=ON \
    -DKARVEN_PCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$root/build-clang" -j "${KARVEN_JOBS:-$(nproc)}"
