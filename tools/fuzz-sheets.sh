#!/usr/bin/env bash
# tools/fuzz-sheets.sh [seconds]: fuzzes the .xlsx reader (readWorkbookSheet, as the import reads a file) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer, for the given time (default 600 s). Built with
# clang into ./build-fuzz from tools/fuzz; not part of the program's build or of .ci/run. The corpus starts from
# the workbook fixtures of tests/spreadsheet/fixtures and their worksheets' XML, and is kept in
# build-fuzz/corpus between runs; an input that crashes, leaks, hangs or takes too much memory is written to
# build-fuzz/findings. KARVEN_JOBS sets the parallel build jobs and fuzzing processes (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
jobs=${KARVEN_JOBS:-2}
"$root/tools/install-deps.sh" clang libclang-rt-14-dev unzip
source "$root/tools/compiler-cache.sh"

out="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root/tools/fuzz" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DKARVEN_PCH=OFF \
    -DKARVEN_TESTS=OFF -DKARVEN_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$out" -j "$jobs" --target fuzz_xlsx

corpus="$out/corpus/xlsx"
findings="$out/findings/"
mkdir -p "$corpus" "$findings"
for fixture in "$root"/tests/spreadsheet/fixtures/*.xlsx; do
    cp "$fixture" "$corpus/"
    for part in $(unzip -Z1 "$fixture" 'xl/worksheets/*.xml' 2>/dev/null); do
        unzip -p "$fixture" "$part" >"$corpus/$(basename "$fixture" .xlsx)-$(basename "$part")"
    done
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# A part may inflate to 128 MB and its texts take some times that: more than 2 GB is a fault. The inputs are
# small, so ten seconds on one is a hang.
cd "$findings"
"$out/fuzz_xlsx" "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -jobs="$jobs" -workers="$jobs" -artifact_prefix="$findings" -print_final_stats=1
