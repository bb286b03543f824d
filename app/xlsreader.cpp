// karven-xls <file.xls> <sheet name>: reads one worksheet of an Excel 97-2003 workbook and writes what it found to
// its standard output, in the form spreadsheet/XlsReaderProcess.h describes and checks. An Excel 97-2003 workbook
// (BIFF8) is read by BiffReader, which gives formula cells their values and reads empty texts; the older Excel
// 5.0/95 workbooks by freexl, which gives no formula a value, and their formulas by BiffReader.
//
// The program starts this for every .xls instead of reading it itself: on damaged files freexl frees invalid
// pointers, allocates without end or reads past its buffers. Here such a file costs this process alone, within
// the limits it sets itself before it reads anything.
#include "BiffReader.h"
#include "ParentCheck.h"

#include <QString>
#include <QStringDecoder>

#include <freexl.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>

#include <unistd.h>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

// The exit code when the processor time ran out; the program says the file took too long.
constexpr int TimeExit = 3;
constexpr int UsageExit = 2;
// The program that started this is gone: nobody waits for the cells.
constexpr int OrphanExit = 4;

// A workbook of 65 536 rows and 2 000 000 cells (the most a sheet may hold) takes about 160 MB and 0,7 s here.
// Unused under AddressSanitizer, whose shadow memory needs more address space than any limit allows.
[[maybe_unused]] constexpr rlim_t MemoryLimit = rlim_t(1) << 30;
constexpr rlim_t ProcessorSeconds = 60;

#if defined(__SANITIZE_ADDRESS__)
#define KARVEN_XLS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARVEN_XLS_ASAN 1
#endif
#endif

void outOfTime(int)
{
    _exit(TimeExit);
}

void setLimits()
{
#ifndef KARVEN_XLS_ASAN
    const rlimit memory{MemoryLimit, MemoryLimit};
    setrlimit(RLIMIT_AS, &memory);
#endif
    // The soft limit ends the read with TimeExit; the hard one kills a process that cannot take the signal.
    const rlimit processor{ProcessorSeconds, ProcessorSeconds + 5};
    setrlimit(RLIMIT_CPU, &processor);
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    std::signal(SIGXCPU, outOfTime);
    // A program that dies while this reads leaves nobody waiting for the cells.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// A program that died before the request above left this to another parent, and the request came too late: the
// program names itself (KARVEN_XLS_PARENT, see spreadsheet/XlsReaderProcess.h), and any other parent ends this.
bool orphaned()
{
    return karven::orphanedFrom("KARVEN_XLS_PARENT");
}

// Names as the program decodes them: exactly UTF-8, a leading U+FEFF kept as a letter. The program checks that
// the sheet chosen is the first of the wanted name among the names it was given.
QString fromUtf8(const char* text)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(text));
}

void writeBytes(const char* data, std::size_t size)
{
    if (size > 0 && std::fwrite(data, 1, size, stdout) != size)
        _exit(1);
}

void writeText(const char* text)
{
    const std::size_t size = text ? std::strlen(text) : 0;
    std::printf("%zu ", size);
    writeBytes(text, size);
    writeBytes("\n", 1);
}

// The end of an output: 0 when all of it reached the program.
int finished()
{
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

// Ends the output with the cause of a failed read, as the program names it.
int failed(int code)
{
    const char* cause = "damaged";
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        cause = "memory";
        break;
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        cause = "notxls";
        break;
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        cause = "charset";
        break;
    default:
        break;
    }
    std::printf("error %s\n", cause);
    return finished();
}

class Workbook
{
public:
    Workbook() = default;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    ~Workbook()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

// The sheets of the workbook and the first of the wanted name (-1 when none has it).
int writeSheetNames(const QStringList& names, const QString& wantedName)
{
    int wanted = -1;
    std::printf("sheets %lld\n", static_cast<long long>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        writeText(names.at(i).toUtf8().constData());
        if (wanted < 0 && names.at(i).compare(wantedName, Qt::CaseInsensitive) == 0)
            wanted = int(i);
    }
    return wanted;
}

// Ends the output with why the workbook's own reader could not read it.
int refused(karven::biff::Outcome outcome)
{
    using karven::biff::Outcome;
    switch (outcome) {
    case Outcome::NotWorkbook:
        return failed(FREEXL_BIFF_WORKBOOK_NOT_FOUND);
    case Outcome::Password:
        std::printf("error password\n");
        return finished();
    case Outcome::Memory:
        return failed(FREEXL_INSUFFICIENT_MEMORY);
    case Outcome::Charset:
        return failed(FREEXL_UNSUPPORTED_CHARSET);
    case Outcome::Read:
    case Outcome::OlderFormat:
    case Outcome::Damaged:
        break;
    }
    return failed(FREEXL_ILLEGAL_CELL_ROW_COL);
}

void writeCell(const karven::biff::Workbook& book, const karven::biff::Cell& cell)
{
    std::printf("%d %d %c ", cell.row, cell.column, cell.kind);
    if (cell.kind == 'i') {
        writeText(std::to_string(std::int32_t(cell.number)).c_str());
    } else if (cell.kind == 'd') {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx",
                      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(cell.number)));
        writeText(text);
    } else {
        const std::string_view text = book.textOf(cell);
        std::printf("%zu ", text.size());
        writeBytes(text.data(), text.size());
        writeBytes("\n", 1);
    }
}

// Reads an Excel 5.0/95 workbook: its cells with freexl, which gives no formula's value, and its formulas with the
// workbook's own reader.
int readOlder(const char* path, const QString& wantedName, karven::biff::Workbook& book);

int read(const char* path, const QString& wantedName)
{
    std::printf("KARVEN-XLS 2\n");
    karven::biff::Workbook book;
    using karven::biff::Outcome;
    Outcome outcome = book.open(path);
    // The library would read an embedded object's sheet, not the one spreadsheet programs show.
    if (outcome == Outcome::OlderFormat && book.libraryReadsAnother())
        return refused(Outcome::Damaged);
    if (outcome == Outcome::OlderFormat)
        return readOlder(path, wantedName, book);
    std::vector<karven::biff::Cell> cells;
    int wanted = -1;
    if (outcome == Outcome::Read) {
        if (book.sheetNames().size() > 0xFFFF)
            outcome = Outcome::Damaged;
        else if ((wanted = writeSheetNames(book.sheetNames(), wantedName)) < 0)
            return std::printf("nosheet\n"), finished();
        else
            outcome = book.readSheet(wanted, cells);
    }
    if (outcome != Outcome::Read)
        return refused(outcome);
    int rows = 0;
    int columns = 0;
    for (const karven::biff::Cell& cell : cells) {
        rows = std::max(rows, cell.row + 1);
        columns = std::max(columns, cell.column + 1);
    }
    std::printf("sheet %d %d %d\n", wanted, rows, columns);
    for (const karven::biff::Cell& cell : cells)
        writeCell(book, cell);
    std::printf("end %zu\n", cells.size());
    return finished();
}

int readOlder(const char* path, const QString& wantedName, karven::biff::Workbook& book)
{
    Workbook workbook;
    int rc = freexl_open(path, workbook.out());
    if (rc != FREEXL_OK)
        return failed(rc);
    const void* handle = workbook.get();
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info != FREEXL_BIFF_PLAIN) {
        std::printf("error password\n");
        return finished();
    }
    unsigned int sheetCount = 0;
    if ((rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount)) != FREEXL_OK)
        return failed(rc);
    if (sheetCount > 0xFFFF)
        return failed(FREEXL_BIFF_ILLEGAL_SHEET_INDEX);

    int wanted = -1;
    QString wantedSheet;
    std::printf("sheets %u\n", sheetCount);
    for (unsigned int i = 0; i < sheetCount; ++i) {
        const char* name = nullptr;
        if ((rc = freexl_get_worksheet_name(handle, quint16(i), &name)) != FREEXL_OK)
            return failed(rc);
        writeText(name);
        if (wanted < 0 && fromUtf8(name).compare(wantedName, Qt::CaseInsensitive) == 0) {
            wanted = int(i);
            wantedSheet = fromUtf8(name);
        }
    }
    if (wanted < 0) {
        std::printf("nosheet\n");
        return finished();
    }

    // The sheet's formulas, from the same sheet as the library's cells (the same place in the same list of sheets),
    // in row and column order.
    std::vector<karven::biff::Cell> formulas;
    if (book.readsOlderFormulas()) {
        using karven::biff::Outcome;
        if (const Outcome globals = book.readOlderGlobals(); globals != Outcome::OlderFormat)
            return refused(globals);
        const QStringList& names = book.sheetNames();
        if (names.size() != qsizetype(sheetCount) || names.at(wanted) != wantedSheet)
            return failed(FREEXL_ILLEGAL_CELL_ROW_COL);
        if (const Outcome outcome = book.readSheet(wanted, formulas); outcome != Outcome::Read)
            return refused(outcome);
    }

    unsigned int rows = 0;
    unsigned short columns = 0;
    if ((rc = freexl_select_active_worksheet(handle, quint16(wanted))) != FREEXL_OK ||
        (rc = freexl_worksheet_dimensions(handle, &rows, &columns)) != FREEXL_OK)
        return failed(rc);
    unsigned int shownRows = rows;
    unsigned int shownColumns = columns;
    for (const karven::biff::Cell& cell : formulas) {
        shownRows = std::max(shownRows, unsigned(cell.row) + 1);
        shownColumns = std::max(shownColumns, unsigned(cell.column) + 1);
    }
    std::printf("sheet %d %u %u\n", wanted, shownRows, shownColumns);
    unsigned long long count = 0;
    // The formulas go out among the library's cells, each in its place; the library gives none of its own there.
    std::size_t nextFormula = 0;
    const auto writeFormulasBefore = [&](unsigned int row, unsigned int column) {
        for (; nextFormula < formulas.size(); ++nextFormula, ++count) {
            const karven::biff::Cell& cell = formulas[nextFormula];
            if (unsigned(cell.row) > row || (unsigned(cell.row) == row && unsigned(cell.column) >= column))
                break;
            writeCell(book, cell);
        }
    };
    const auto formulaAt = [&](unsigned int row, unsigned int column) {
        return nextFormula < formulas.size() && unsigned(formulas[nextFormula].row) == row &&
               unsigned(formulas[nextFormula].column) == column;
    };
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            writeFormulasBefore(r, c);
            if (formulaAt(r, c)) {
                writeCell(book, formulas[nextFormula++]);
                ++count;
                continue;
            }
            FreeXL_CellValue value;
            if ((rc = freexl_get_cell_value(handle, r, c, &value)) != FREEXL_OK)
                return failed(rc);
            switch (value.type) {
            case FREEXL_CELL_INT: {
                char text[16];
                std::snprintf(text, sizeof text, "%d", value.value.int_value);
                std::printf("%u %u i ", r, unsigned(c));
                writeText(text);
                break;
            }
            case FREEXL_CELL_DOUBLE: {
                // The exact bits: the program makes the same number of them that it always made.
                char text[17];
                std::snprintf(text, sizeof text, "%016llx",
                              static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value.value.double_value)));
                std::printf("%u %u d ", r, unsigned(c));
                writeText(text);
                break;
            }
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                std::printf("%u %u t ", r, unsigned(c));
                writeText(value.value.text_value);
                break;
            default:
                continue;
            }
            ++count;
        }
    }
    writeFormulasBefore(std::numeric_limits<unsigned int>::max(), 0);
    std::printf("end %llu\n", count);
    return finished();
}

} // namespace

#ifdef KARVEN_XLS_ASAN
// AddressSanitizer reserves terabytes of address space for its shadow memory before main, so the address space
// limit cannot be set. Its own allocator refuses allocations past this resident size instead, which freexl sees
// as the same lack of memory.
extern "C" const char* __asan_default_options()
{
    return "soft_rss_limit_mb=1536:allocator_may_return_null=1";
}
#endif

// No application object here and no setlocale: the C library keeps its "C" locale whatever the session's, and every
// number printed above is whole or hexadecimal anyway.
int main(int argc, char** argv)
{
    setLimits();
    if (orphaned())
        return OrphanExit;
    // Handed on as the buffer fills: a reader stopped halfway leaves an output without its end line.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    if (argc != 3) {
        std::fprintf(stderr, "Kullanım: karven-xls <dosya.xls> <sayfa adı>\n");
        return UsageExit;
    }
    try {
        return read(argv[1], QString::fromUtf8(argv[2]));
    } catch (const std::bad_alloc&) {
        // Within the memory limit: the program is told, not left with a crash.
        std::printf("error memory\n");
        return finished();
    }
}
