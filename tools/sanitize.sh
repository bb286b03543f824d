#!/usr/bin/env bash
# tools/sanitize.sh [ctest argument...]: builds everything with AddressSanitizer, LeakSanitizer (part of ASan on
# Linux) and UndefinedBehaviorSanitizer (with float-cast-overflow) into ./build-sanitize and runs every test
# headless there. Any report fails its test: ASan and LSan end the program with an error, and UBSan is built not to
# recover. Arguments go to ctest (-R <name> runs one test program). KARVEN_JOBS limits the parallel jobs of the
# build and the tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
source "$root/tools/compiler-cache.sh"
# Debug keeps the assertions; -O1 keeps the run within reach, and line tables are enough for the reports.
# gcc's undefined set leaves out a double converted to an int it cannot hold: asked for by name.
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow"
flags+=" -fno-omit-frame-pointer"
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined,float-cast-overflow" \
    -DKARVEN_WERROR="${KARVEN_WERROR:-OFF}" \
    "${launcher[@]}" >/dev/null
jobs=${KARVEN_JOBS:-$(nproc)}
cmake --build "$root/build-sanitize" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_init_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan-suppressions.txt}
ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" "$@"
