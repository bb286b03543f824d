// libFuzzer target for what the program takes from the .xls reader process: any bytes as its output, through
// XlsOutputParser as readXls feeds it, in pieces of sizes drawn from the input itself (so that a finding
// replays alike). The same bytes parsed whole must give the same answer: where a piece ends may not change
// what the output says. Built only by tools/fuzz.sh.
#include "spreadsheet/XlsReaderProcess.h"

#include <QHash>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

using namespace karven;
using workbook_detail::XlsOutputParser;

namespace {

const QString SheetName = QStringLiteral("Sayfa1"); // the import's sheet

bool sameRead(const WorkbookRead& a, const WorkbookRead& b)
{
    return a.status == b.status && a.error == b.error && a.sheetNames == b.sheetNames && a.sheet.name == b.sheet.name &&
           a.sheet.rows == b.sheet.rows && a.sheet.columnCount == b.sheet.columnCount &&
           a.sheet.firstRow == b.sheet.firstRow;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView output(reinterpret_cast<const char*>(data), qsizetype(size));

    WorkbookRead whole;
    const XlsOutputParser::State wholeState = workbook_detail::parseXlsOutput(output, SheetName, whole);

    // Pieces of 1 byte to 4 KB, as a pipe hands them over.
    std::minstd_rand draw(std::uint32_t(qHashBits(data, size)));
    XlsOutputParser parser(SheetName);
    for (qsizetype at = 0; at < output.size();) {
        const qsizetype longest = qsizetype(1) << (draw() % 13);
        const qsizetype length = std::min(output.size() - at, 1 + qsizetype(draw() % std::uint32_t(longest)));
        parser.add(output.sliced(at, length));
        at += length;
    }
    const XlsOutputParser::State state = parser.finish();
    WorkbookRead inPieces;
    parser.take(inPieces);
    if (state != wholeState || !sameRead(whole, inPieces)) {
        std::fprintf(stderr, "The output read in pieces says other than read whole (states %d and %d).\n", int(state),
                     int(wholeState));
        std::abort();
    }

    // What the import does next with a sheet read: every cell present is looked at, by its place.
    for (int r = 0; r < whole.sheet.rowCount(); ++r) {
        for (const PlacedCell& placed : whole.sheet.rows.at(r))
            (void)whole.sheet.cell(r, placed.column).amount();
    }
    return 0;
}
