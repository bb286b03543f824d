// libFuzzer target for an .xls as the import reads it: the input is written to a file and read through
// readWorkbookSheet with the import's sheet name, which starts the reader process this build makes
// (KARVEN_FUZZ_XLS_READER). The reader may run out of its limits on a hostile file; what is fuzzed is this side:
// it must not crash, leak or hang, and it must refuse with a Turkish message.
// Built only by tools/fuzz.sh.
#include "spreadsheet/XlsReaderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace karven;

namespace {

const QString SheetName = QStringLiteral("Sayfa1"); // the import's sheet

// A child of this process that is a reader, running or not waited for (the fuzzer's symbolizer is a child
// too, and stays): its number and state; nothing when there is none.
QString readerLeft()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& pid : children.readAll().split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid.trimmed())));
            QFile status(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())));
            if (!command.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
                continue;
            const QByteArray commandLine = command.readAll();
            const QByteArray state = status.readAll();
            if (commandLine.contains("karven-xls") || commandLine.isEmpty() || state.contains(") Z "))
                return QString::fromLatin1(state.trimmed());
        }
    }
    return QString();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    new QCoreApplication(*argc, *argv);
    if (!QFile::exists(QStringLiteral(KARVEN_FUZZ_XLS_READER))) {
        std::fprintf(stderr, "The reader %s is not built.\n", KARVEN_FUZZ_XLS_READER);
        std::exit(1);
    }
    // The reader's warnings of every damaged input would bury the fuzzer's own report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // The reader is built with the sanitizers too, which take the place of its address space limit: its memory
    // is held by AddressSanitizer instead, and its reports on the library's faults are not ours (run
    // build-fuzz/bin/karven-xls <file> Sayfa1 to see one). An input of 32 KB takes it well under a second; three
    // seconds of wall time end a reader that loops or allocates without end sooner than its own limits would,
    // and stay far inside the fuzzer's -timeout, so that a timeout is this side hanging.
    workbook_detail::setXlsReaderLaunch(workbook_detail::XlsReaderLaunch{
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("exec 2>/dev/null; ASAN_OPTIONS=detect_leaks=0:hard_rss_limit_mb=512:"
                        "allocator_may_return_null=1 exec \"$0\" \"$@\""),
         QStringLiteral(KARVEN_FUZZ_XLS_READER)},
        3000});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("girdi.xls"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    const WorkbookRead read = readWorkbookSheet(path, SheetName);
    // A refusal names the file, and nothing of the sheet is kept; a sheet read has no message.
    const bool refused = read.status != WorkbookRead::Status::Read;
    if (refused ? !read.error.contains(path) || !read.sheet.rows.isEmpty() : !read.error.isEmpty()) {
        std::fprintf(stderr, "Read with status %d and the message \"%s\"\n", int(read.status), qPrintable(read.error));
        std::abort();
    }
    if (const QString left = readerLeft(); !left.isEmpty()) {
        std::fprintf(stderr, "A reader process is left after the read: %s\n", qPrintable(left));
        std::abort();
    }
    // What the import does next with a sheet read: every cell present is looked at, by its place.
    for (int r = 0; r < read.sheet.rowCount(); ++r) {
        for (const PlacedCell& placed : read.sheet.rows.at(r))
            (void)read.sheet.cell(r, placed.column).amount();
    }
    return 0;
}
