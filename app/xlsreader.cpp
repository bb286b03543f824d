// karven-xls <file.xls> <sheet name>: reads one worksheet of an Excel 97-2003 or Excel 5.0/95 workbook with
// BiffReader and writes what it found to its standard output, in the form spreadsheet/XlsReaderProcess.h describes
// and checks.
//
// The program starts this for every .xls instead of reading it itself: every offset and length in the file may be
// hostile. A fault in reading one costs this process alone, within the limits it sets itself before it reads
// anything.
#include "BiffReader.h"
#include "ParentCheck.h"

#include <QString>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Ends the output with why the workbook could not be read, as the program names it.
int refused(karven::biff::Outcome outcome)
{
    using karven::biff::Outcome;
    const char* cause = "damaged";
    switch (outcome) {
    case Outcome::NotWorkbook:
        cause = "notxls";
        break;
    case Outcome::Password:
        cause = "password";
        break;
    case Outcome::Memory:
        cause = "memory";
        break;
    case Outcome::Charset:
        cause = "charset";
        break;
    case Outcome::Read:
    case Outcome::Damaged:
        break;
    }
    std::printf("error %s\n", cause);
    return finished();
}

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

int read(const char* path, const QString& wantedName)
{
    std::printf("KARVEN-XLS 2\n");
    karven::biff::Workbook book;
    using karven::biff::Outcome;
    Outcome outcome = book.open(path);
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

} // namespace

#ifdef KARVEN_XLS_ASAN
// AddressSanitizer reserves terabytes of address space for its shadow memory before main, so the address space
// limit cannot be set. Its own allocator refuses allocations past this resident size instead, which the reader
// sees as the same lack of memory.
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
