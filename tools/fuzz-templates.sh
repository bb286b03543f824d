#!/usr/bin/env bash
# tools/fuzz-templates.sh [seconds]: fuzzes what a template file and its texts go through, under AddressSanitizer
# and UndefinedBehaviorSanitizer (float-to-int overflow included), with libFuzzer and clang:
#   fuzz_templates    a file's bytes through reportTemplateFromJson and, when they make a template, its layout
#                     over a receipt's data;
#   fuzz_expressions  a text through checkReportText, expandReportText, evaluateReportExpression and
#                     reportConditionHolds.
# Each runs for the seconds given (default 300) on KARVEN_JOBS workers (default 2), starting from the built-in
# templates and their expressions and the damaged templates the tests keep. Built into build-fuzz-templates/,
# apart from CMake's build; not part of .ci/run. Findings (crash-*, timeout-*, oom-*) are left in
# build-fuzz-templates/findings/<target>/ and listed at the end; replay one with
#   build-fuzz-templates/<target> <file>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
jobs=${KARVEN_JOBS:-2}
out="$root/build-fuzz-templates"
mkdir -p "$out/objects"

if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer - -o "$out/probe" 2>/dev/null; then
    echo "clang++ with libFuzzer (-fsanitize=fuzzer) is needed: apt-get install clang" >&2
    exit 1
fi

sanitizers="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow"
cxxflags="-std=c++20 -O1 -g1 -fPIC -fno-omit-frame-pointer $sanitizers -I$root $(pkg-config --cflags Qt6Gui)"
libs="$(pkg-config --libs Qt6Gui) -lzint"

# The engine's sources, as karven_report and karven_platform build them (moc for the picture loader).
sources=(report/Barcode.cpp report/BuiltinReports.cpp report/ReportData.cpp report/ReportExpression.cpp
    report/ReportLayout.cpp report/ReportTemplate.cpp report/ReportTemplateFile.cpp platform/Currency.cpp
    platform/FileWriter.cpp platform/Formats.cpp platform/PictureFile.cpp platform/ShopDatabaseFiles.cpp
    platform/TextFit.cpp platform/TurkishText.cpp)
tools=$(pkg-config --variable=libexecdir Qt6Core)
"$tools/moc" "$root/platform/PictureFile.cpp" -o "$out/objects/PictureFile.moc"
"$tools/moc" "$root/platform/PictureFile.h" -o "$out/objects/moc_PictureFile.cpp"
"$tools/rcc" -name pictures "$root/report/pictures.qrc" -o "$out/objects/qrc_pictures.cpp"
objects=()
for generated in moc_PictureFile qrc_pictures; do
    clang++ $cxxflags -fsanitize=fuzzer-no-link -c "$out/objects/$generated.cpp" -o "$out/objects/$generated.o"
    objects+=("$out/objects/$generated.o")
done
for source in "${sources[@]}"; do
    object="$out/objects/$(basename "${source%.cpp}").o"
    if [[ ! -f "$object" || "$root/$source" -nt "$object" || "$root/${source%.cpp}.h" -nt "$object" ]]; then
        clang++ $cxxflags -I"$out/objects" -fsanitize=fuzzer-no-link -c "$root/$source" -o "$object"
    fi
    objects+=("$object")
done

for target in fuzz_templates fuzz_expressions; do
    clang++ $cxxflags -fsanitize=fuzzer "$root/tools/fuzz/$target.cpp" "${objects[@]}" $libs -o "$out/$target"
done

seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/fuzz_templates" "$seeds/fuzz_expressions"
cp "$root"/tests/report/fixtures/*.sablon "$seeds/fuzz_templates/"
printf '%s' '[99999999999999 * 99999999999999]' >"$seeds/fuzz_expressions/overflow"
printf '%s' '[SUM(<D."A"> * 2, MasterData1) - (-EnKucuk)]' >"$seeds/fuzz_expressions/sum"
printf '%s' '[((((-(1))))) / 0.5]' >"$seeds/fuzz_expressions/nested"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in fuzz_templates fuzz_expressions; do
    corpus="$out/corpus/$target"
    findings="$out/findings/$target"
    mkdir -p "$corpus" "$findings"
    # One run writes the built-in seeds, the rest fuzz them.
    (cd "$out" && KARVEN_FUZZ_SEEDS="$seeds/$target" "$out/$target" -runs=0 "$seeds/$target" >/dev/null 2>&1) || true
    echo "== $target: $seconds s on $jobs workers"
    (cd "$findings" && "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=$((64 * 1024)) -jobs="$jobs" -workers="$jobs" -print_final_stats=1 \
        "$corpus" "$seeds/$target" >"$out/$target.log" 2>&1) || true
    grep -h -E "^stat::number_of_executed_units|^Done|ERROR|runtime error" "$findings"/fuzz-*.log 2>/dev/null |
        sort | uniq -c | head -20 || true
done

echo "== findings"
found=$(find "$out/findings" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | sort)
if [[ -n "$found" ]]; then
    echo "$found"
    exit 1
fi
echo "none"
