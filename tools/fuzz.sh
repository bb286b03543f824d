#!/usr/bin/env bash
# tools/fuzz.sh <target|all> [seconds]: fuzzes what reads the files a shop is handed, with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer (float-to-int overflow included), each target for the given
# time (default 300 s) on KARVEN_JOBS workers (default 2), one target after the other. The targets
# (tools/fuzz/<target>.cpp):
#   xlsx        a workbook, or a worksheet's XML put into one, through readWorkbookSheet as the import reads it
#   xls         an .xls through readWorkbookSheet, which starts the .xls reader process on it
#   xls_output  any bytes as that reader's output, through the parser the program checks it with
#   templates   a template file through reportTemplateFromJson and the layout of a receipt
#   expressions a template text through the expression checker and evaluator
# Built with clang into build-fuzz/ from tools/fuzz, which adds the program's libraries; not part of the
# program's build or of .ci/run. Each target's corpus starts from the project's fixtures and is kept in
# build-fuzz/corpus/<target>/ between runs; an input that crashes, leaks, hangs or takes too much memory is
# written to build-fuzz/findings/<target>/, and all of them are listed at the end (exit 1 when there are any).
# Replay one with build-fuzz/fuzz_<target> <file>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(xlsx xls xls_output templates expressions)
if [[ $# -lt 1 || ! " all ${targets[*]} " =~ " $1 " ]]; then
    echo "usage: tools/fuzz.sh <all|$(IFS='|' && echo "${targets[*]}")> [seconds]" >&2
    exit 2
fi
[[ $1 == all ]] || targets=("$1")
seconds=${2:-300}
jobs=${KARVEN_JOBS:-2}
"$root/tools/install-deps.sh" clang libclang-rt-14-dev unzip
source "$root/tools/compiler-cache.sh"

out="$root/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow \
-fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer"
cmake -S "$root/tools/fuzz" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DKARVEN_PCH=OFF \
    -DKARVEN_TESTS=OFF -DKARVEN_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$out" -j "$jobs" --target "${targets[@]/#/fuzz_}"

# seed <target> <folder>: writes the target's first inputs into folder.
seed() {
    local fixtures="$root/tests/spreadsheet/fixtures"
    case $1 in
    xlsx)
        # The workbooks, and their worksheets' XML for the cells' parser (a mutated zip mostly fails its CRC).
        for fixture in "$fixtures"/*.xlsx "$fixtures"/damaged/*.xlsx; do
            cp "$fixture" "$2/"
            for part in $(unzip -Z1 "$fixture" 'xl/worksheets/*.xml' 2>/dev/null); do
                unzip -p "$fixture" "$part" >"$2/$(basename "$fixture" .xlsx)-$(basename "$part")" || true
            done
        done
        ;;
    xls) cp "$fixtures"/*.xls "$fixtures"/damaged/*.xls "$2/" ;;
    xls_output)
        # What the reader writes on the fixtures, for the sheet the import wants and for one no file has (which
        # the parser, wanting the import's sheet, must refuse when the file has it). The reader is held as
        # fuzz_xls holds it.
        for fixture in "$fixtures"/*.xls "$fixtures"/damaged/*.xls; do
            for sheet in Sayfa1 Yok; do
                ASAN_OPTIONS=detect_leaks=0:hard_rss_limit_mb=1024:allocator_may_return_null=1 timeout 20 \
                    "$out/bin/karven-xls" "$fixture" "$sheet" >"$2/$(basename "$fixture" .xls)-$sheet" 2>/dev/null ||
                    true
            done
        done
        # The reader dies on the damaged ones before its output leaves it; the answers it gives seldom.
        find "$2" -empty -delete
        printf 'KARVEN-XLS 2\nerror password\n' >"$2/password"
        printf 'KARVEN-XLS 2\nsheets 0\nnosheet\n' >"$2/no-sheets"
        printf 'KARVEN-XLS 2\nsheets 1\n6 SAYFA1\nsheet 0 2 3\n0 0 i 11 -2147483648\n1 2 t 0 \nend 2\n' >"$2/integers"
        printf 'KARVEN-XLS 2\nsheets 1\n6 Sayfa1\nsheet 0 1 4\n0 0 a 10 01.05.2026\n0 1 b 1 1\n0 2 e 7 #DIV/0!\n0 3 e 0 \nend 4\n' \
            >"$2/dates-truths-errors"
        ;;
    templates | expressions)
        # The built-in templates and their expressions (the target writes them), the damaged templates the
        # tests keep, and a few expressions at the edges.
        (cd "$2" && KARVEN_FUZZ_SEEDS="$2" QT_QPA_PLATFORM=offscreen "$out/fuzz_$1" -runs=0 >/dev/null 2>&1) || true
        if [[ $1 == templates ]]; then
            cp "$root"/tests/report/fixtures/*.sablon "$2/"
        else
            printf '%s' '[99999999999999 * 99999999999999]' >"$2/overflow"
            printf '%s' '[SUM(<D."A"> * 2, MasterData1) - (-EnKucuk)]' >"$2/sum"
            printf '%s' '[((((-(1))))) / 0.5]' >"$2/nested"
        fi
        ;;
    esac
}

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in "${targets[@]}"; do
    corpus="$out/corpus/$target"
    seeds="$out/seeds/$target"
    findings="$out/findings/$target/"
    rm -rf "$seeds"
    mkdir -p "$corpus" "$seeds" "$findings"
    seed "$target" "$seeds"
    # A part of a workbook may inflate to 128 MB and its texts take some times that, the reader's output be as
    # large: more than 2 GB is a fault. Ten seconds on one small input is a hang, but an .xls starts a process
    # the read waits up to three seconds for (fuzz_xls.cpp).
    limits=(-timeout=10 -max_len=65536 -rss_limit_mb=2048)
    [[ $target == xls ]] && limits=(-timeout=30 -max_len=32768 -rss_limit_mb=2048)
    # The template targets keep a QGuiApplication for the whole run, which the leak check would take for a leak.
    leaks=1
    [[ $target == templates || $target == expressions ]] && leaks=0
    echo "== $target: $seconds s on $jobs workers"
    (cd "$findings" && ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=$leaks:allocator_may_return_null=1} \
        "$out/fuzz_$target" "${limits[@]}" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
        -artifact_prefix="$findings" -print_final_stats=1 "$corpus" "$seeds" >"$out/fuzz_$target.log" 2>&1) || true
    grep -h -E "^stat::number_of_executed_units|^stat::peak_rss_mb|^Done|ERROR|runtime error" "$findings"/fuzz-*.log \
        2>/dev/null | sort | uniq -c | head -20 || true
done

echo "== findings"
found=$(find "$out/findings" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) |
    sort)
if [[ -n "$found" ]]; then
    echo "$found"
    exit 1
fi
echo "none"
