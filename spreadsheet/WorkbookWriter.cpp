#include "spreadsheet/WorkbookWriter.h"

#include "platform/FileWriter.h"
#include "platform/QuotedText.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <unzip.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace karven {

namespace {

// The scratch copy could not be written in the system's temporary folder; errorNumber 0 when the cause is unknown.
QString temporaryFolderCause(int errorNumber)
{
    return QStringLiteral("Geçici klasöre (%1) yazılamadı: %2.")
        .arg(quotedPath(QDir::toNativeSeparators(QDir::tempPath())),
             errorNumber != 0 ? fileErrorCause(errorNumber) : QStringLiteral("yer kalmamış ya da yazma izni yok"));
}

QString notCreated(const QString& path, const QString& cause)
{
    return QStringLiteral("Excel dosyası oluşturulamadı:\n%1\n%2")
        .arg(quotedPath(QDir::toNativeSeparators(path)), cause);
}

// The library's failure in the shop's words. Its texts are English: they go to the log. Where a file operation
// failed, errno still holds the system's cause when the library returns.
QString failure(const QString& path, lxw_error code, int errorNumber)
{
    qWarning("xlsxwriter: %s (errno %d)", lxw_strerror(code), errorNumber);
    QString cause;
    switch (code) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        cause = temporaryFolderCause(errorNumber);
        break;
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        cause = QStringLiteral("Bellek yetersiz.");
        break;
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        cause = QStringLiteral("Bir hücredeki yazı Excel'in sınırından (32.767 karakter) uzun.");
        break;
    default:
        cause = QStringLiteral("Çalışma kitabı yazılırken beklenmeyen bir hata oluştu (kod %1).").arg(int(code));
        break;
    }
    return notCreated(path, cause);
}

// The library's scratch copy: a file without a name in the system's temporary folder, which the library opens by
// its descriptor's name. A killed write leaves nothing behind there, and nothing another program made is touched.
class ScratchCopy
{
public:
    ScratchCopy()
    {
        const QByteArray folder = QFile::encodeName(QDir::tempPath());
        m_fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            return;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            m_error = errno;
            return;
        }
        // A file system without unnamed files: the name goes as soon as the file is made.
        QByteArray name = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("karven-XXXXXX")));
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd < 0)
            m_error = errno;
        else
            ::unlink(name.constData());
    }
    ~ScratchCopy()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    bool isValid() const { return m_fd >= 0; }
    int error() const { return m_error; }
    // A name that opens the file anew, from its start.
    QString path() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fd); }

private:
    int m_fd = -1;
    int m_error = 0;
};

bool buildWorkbook(const QString& path, const QString& file, const QString& sheetName, const QList<SheetRow>& rows,
                   QString* error, const RowsWritten& rowsWritten);

// The cell a reference ("B7") names in rows; nullptr when it names none.
const SheetCell* cellAt(QByteArrayView reference, const QList<SheetRow>& rows)
{
    qsizetype i = 0;
    qint64 column = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z' && column <= 16384; ++i)
        column = column * 26 + (reference[i] - 'A' + 1);
    const qsizetype letters = i;
    qint64 row = 0;
    for (; i < reference.size() && reference[i] >= '0' && reference[i] <= '9' && row <= rows.size(); ++i)
        row = row * 10 + (reference[i] - '0');
    if (letters == 0 || i == letters || i != reference.size() || row < 1 || row > rows.size())
        return nullptr;
    const SheetRow& cells = rows.at(row - 1);
    return column <= cells.size() ? &cells.at(column - 1) : nullptr;
}

// The library writes a number with 16 significant digits ("%.16G"): 610,56 reads "610.5599999999999" there, and a
// number that needs 17 digits does not read back as itself. The sheet's XML goes through this as it is copied:
// each number cell (a cell without a type) gets the shortest text that reads back as its value.
class ShortestNumbers
{
public:
    explicit ShortestNumbers(const QList<SheetRow>& rows) : m_rows(rows) {}

    // Takes the next piece of the sheet (last: the end) and gives what is ready to be written.
    QByteArray take(QByteArrayView piece, bool last)
    {
        m_pending.append(piece);
        QByteArray out;
        qsizetype at = 0;          // given out up to here
        qsizetype unfinished = -1; // a cell not yet whole starts here
        for (;;) {
            const qsizetype cell = m_pending.indexOf("<c ", at);
            if (cell < 0)
                break;
            const qsizetype tagEnd = m_pending.indexOf('>', cell);
            const bool empty = tagEnd > 0 && m_pending.at(tagEnd - 1) == '/';
            const qsizetype close = tagEnd < 0 || empty ? -1 : m_pending.indexOf("</c>", tagEnd);
            const qsizetype cellEnd = empty ? tagEnd + 1 : close < 0 ? -1 : close + 4;
            if (cellEnd < 0) {
                unfinished = cell;
                break;
            }
            out.append(QByteArrayView(m_pending).sliced(at, cell - at));
            rewrite(QByteArrayView(m_pending).sliced(cell, cellEnd - cell), out);
            at = cellEnd;
        }
        // Without an unfinished cell, the last two bytes may still begin one.
        qsizetype until = unfinished >= 0 ? unfinished : std::max(at, m_pending.size() - 2);
        if (last) {
            m_failed = m_failed || unfinished >= 0;
            until = m_pending.size();
        }
        out.append(QByteArrayView(m_pending).sliced(at, until - at));
        m_pending.remove(0, until);
        return out;
    }

    // Whether a number cell named no number of the rows (the library wrote what it was not given).
    bool failed() const { return m_failed; }

private:
    void rewrite(QByteArrayView cell, QByteArray& out)
    {
        const qsizetype tagEnd = cell.indexOf('>');
        const QByteArrayView tag = cell.first(tagEnd);
        const qsizetype value = cell.indexOf("<v>");
        const qsizetype valueEnd = cell.indexOf("</v>");
        const qsizetype reference = tag.indexOf(" r=\"");
        if (tag.contains(" t=\"") || value < 0 || valueEnd < value) {
            out.append(cell);
            return;
        }
        const qsizetype referenceEnd = reference < 0 ? -1 : tag.indexOf('"', reference + 4);
        const SheetCell* number =
            referenceEnd < 0 ? nullptr : cellAt(tag.sliced(reference + 4, referenceEnd - reference - 4), m_rows);
        if (!number || number->type != SheetCell::Type::Number) {
            m_failed = true;
            out.append(cell);
            return;
        }
        char text[32];
        const auto written = std::to_chars(std::begin(text), std::end(text), number->value.toDouble());
        out.append(cell.first(value + 3));
        out.append(text, written.ptr - text);
        out.append(cell.sliced(valueEnd));
    }

    const QList<SheetRow>& m_rows;
    QByteArray m_pending;
    bool m_failed = false;
};

enum class Copied { Done, Stopped, Failed };

// Copies the workbook the library built at from to to, its sheet's numbers written shortest, every other part as it
// is (not inflated); keepGoing is asked between pieces. errno holds the cause of a failure where the system gave one.
Copied copyWithShortestNumbers(const QString& from, const QString& to, const QList<SheetRow>& rows,
                               const std::function<bool()>& keepGoing)
{
    // The library's name for its one worksheet.
    constexpr const char* SheetPart = "xl/worksheets/sheet1.xml";
    errno = 0;
    const std::unique_ptr<void, int (*)(unzFile)> in(unzOpen64(QFile::encodeName(from).constData()), &unzClose);
    if (!in)
        return Copied::Failed;
    zipFile out = zipOpen64(QFile::encodeName(to).constData(), APPEND_STATUS_CREATE);
    if (!out)
        return Copied::Failed;
    auto closeOut = qScopeGuard([&] { zipClose(out, nullptr); });
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    for (int at = unzGoToFirstFile(in.get()); at != UNZ_END_OF_LIST_OF_FILE; at = unzGoToNextFile(in.get())) {
        unz_file_info64 info{};
        char name[256];
        if (at != UNZ_OK ||
            unzGetCurrentFileInfo64(in.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Copied::Failed;
        const bool sheet = qstrcmp(name, SheetPart) == 0;
        zip_fileinfo kept{};
        kept.dosDate = info.dosDate;
        kept.internal_fa = info.internal_fa;
        kept.external_fa = info.external_fa;
        int method = 0;
        int level = 0;
        if (unzOpenCurrentFile2(in.get(), &method, &level, sheet ? 0 : 1) != UNZ_OK)
            return Copied::Failed;
        const int opened =
            sheet ? zipOpenNewFileInZip64(out, name, &kept, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                          Z_DEFAULT_COMPRESSION, 0)
                  : zipOpenNewFileInZip2_64(out, name, &kept, nullptr, 0, nullptr, 0, nullptr, method, level, 1, 0);
        if (opened != ZIP_OK) {
            unzCloseCurrentFile(in.get());
            return Copied::Failed;
        }
        ShortestNumbers numbers(rows);
        for (;;) {
            const int n = unzReadCurrentFile(in.get(), piece.data(), unsigned(piece.size()));
            if (n < 0) {
                unzCloseCurrentFile(in.get());
                return Copied::Failed;
            }
            const QByteArray bytes = sheet ? numbers.take(QByteArrayView(piece).first(n), n == 0)
                                           : QByteArray::fromRawData(piece.constData(), n);
            if (!bytes.isEmpty() && zipWriteInFileInZip(out, bytes.constData(), unsigned(bytes.size())) != ZIP_OK) {
                unzCloseCurrentFile(in.get());
                return Copied::Failed;
            }
            if (n == 0)
                break;
            if (!keepGoing()) {
                unzCloseCurrentFile(in.get());
                return Copied::Stopped;
            }
        }
        if (unzCloseCurrentFile(in.get()) != UNZ_OK || numbers.failed())
            return Copied::Failed;
        const int closed =
            sheet ? zipCloseFileInZip(out) : zipCloseFileInZipRaw64(out, info.uncompressed_size, info.crc);
        if (closed != ZIP_OK)
            return Copied::Failed;
    }
    closeOut.dismiss();
    return zipClose(out, nullptr) == ZIP_OK ? Copied::Done : Copied::Failed;
}

} // namespace

double fittedColumnWidth(int longestText)
{
    // Letters run a little wider than digits; a margin keeps the text off the next column.
    constexpr double Minimum = 8.43;
    constexpr double Maximum = 100;
    return std::clamp(longestText * 1.15 + 2, Minimum, Maximum);
}

bool writeWorkbook(const QString& path, const QString& sheetName, const QList<SheetRow>& rows, QString* error,
                   const RowsWritten& rowsWritten)
{
    // The library opens the path it is given itself: it builds a scratch copy, which then replaces the
    // workbook whole through the program's file writer.
    const ScratchCopy scratch;
    if (!scratch.isValid()) {
        *error = notCreated(path, temporaryFolderCause(scratch.error()));
        return false;
    }
    const ScratchCopy shortened;
    if (!shortened.isValid()) {
        *error = notCreated(path, temporaryFolderCause(shortened.error()));
        return false;
    }
    if (!buildWorkbook(path, scratch.path(), sheetName, rows, error, rowsWritten))
        return false;
    switch (copyWithShortestNumbers(scratch.path(), shortened.path(), rows,
                                    [&] { return !rowsWritten || rowsWritten(rows.size(), rows.size()); })) {
    case Copied::Done:
        break;
    case Copied::Stopped:
        error->clear();
        return false;
    case Copied::Failed:
        *error = notCreated(path, temporaryFolderCause(errno));
        return false;
    }
    // Read back and written whole, the disk waited for: a second or more for a large sheet, so it runs apart (as the
    // build's write-out does) with the progress asked meanwhile. A stop asked then leaves the workbook to be removed.
    struct Written
    {
        bool read = false;
        bool ok = false;
        QString failure;
    };
    auto writing = std::async(rowsWritten ? std::launch::async : std::launch::deferred, [&path, &shortened] {
        Written written;
        QFile file(shortened.path());
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        written.read = !content.isEmpty();
        written.ok = written.read && writeFileWhole(path, content, &written.failure);
        return written;
    });
    bool stopped = false;
    while (rowsWritten && writing.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (!rowsWritten(rows.size(), rows.size()))
            stopped = true;
    }
    const Written written = writing.get();
    if (!written.read) {
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1").arg(quotedPath(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!written.ok) {
        *error = QStringLiteral("Excel dosyası yazılamadı:\n%1").arg(written.failure);
        return false;
    }
    if (stopped) {
        error->clear();
        return false;
    }
    return true;
}

namespace {

std::function<void()> writeOutStart;

// path is the workbook as the user knows it, for messages; file the scratch copy the library writes.
bool buildWorkbook(const QString& path, const QString& file, const QString& sheetName, const QList<SheetRow>& rows,
                   QString* error, const RowsWritten& rowsWritten)
{
    // Each row goes to the library's scratch file as the next begins (its texts inline): a whole catalogue's cells
    // held by the library took more memory than the rows given to it.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(file).constData(), &options);
    if (!workbook) {
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1").arg(quotedPath(QDir::toNativeSeparators(path)));
        return false;
    }
    const QByteArray name = sheetName.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());
    if (!sheet) {
        workbook_close(workbook);
        *error = QStringLiteral("Excel sayfası oluşturulamadı: %1").arg(quotedPiece(sheetName));
        return false;
    }

    QList<int> widths;
    lxw_error rc = LXW_NO_ERROR;
    for (qsizetype r = 0; r < rows.size() && rc == LXW_NO_ERROR; ++r) {
        const SheetRow& row = rows.at(r);
        if (widths.size() < row.size())
            widths.resize(row.size(), 0);
        for (qsizetype c = 0; c < row.size() && rc == LXW_NO_ERROR; ++c) {
            const SheetCell& cell = row.at(c);
            const auto rowIndex = lxw_row_t(r);
            const auto columnIndex = lxw_col_t(c);
            switch (cell.type) {
            case SheetCell::Type::Empty:
                continue;
            case SheetCell::Type::Number:
                rc = worksheet_write_number(sheet, rowIndex, columnIndex, cell.value.toDouble(), nullptr);
                break;
            case SheetCell::Type::Boolean:
                rc = worksheet_write_boolean(sheet, rowIndex, columnIndex, cell.value == QLatin1String("1"), nullptr);
                break;
            case SheetCell::Type::Text:
            case SheetCell::Type::Error:
            case SheetCell::Type::Date:
                if (cell.value.isEmpty())
                    continue;
                rc = worksheet_write_string(sheet, rowIndex, columnIndex, cell.value.toUtf8().constData(), nullptr);
                break;
            }
            widths[c] = std::max(widths[c], int(cell.text().size()));
        }
        if (rowsWritten && !rowsWritten(r + 1, rows.size())) {
            // Freed without being written.
            lxw_workbook_free(workbook);
            error->clear();
            return false;
        }
    }
    for (qsizetype c = 0; c < widths.size() && rc == LXW_NO_ERROR; ++c)
        rc = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), fittedColumnWidth(widths.at(c)), nullptr);

    // Writing the built workbook out takes seconds for a large sheet and cannot be stopped halfway: with a progress
    // it runs apart while the progress goes on answering, and a stop asked meanwhile drops the finished file. The
    // progress is asked after a stop too: it says that the work stops, and the window answers until it has.
    bool stopped = false;
    auto closing = std::async(rowsWritten ? std::launch::async : std::launch::deferred, [workbook] {
        if (writeOutStart)
            writeOutStart();
        errno = 0;
        const lxw_error closed = workbook_close(workbook);
        return std::pair{closed, errno};
    });
    while (rowsWritten && closing.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        if (!rowsWritten(rows.size(), rows.size()))
            stopped = true;
    }
    const auto [closed, closeErrno] = closing.get();
    if (stopped) {
        error->clear();
        return false;
    }
    if (rc == LXW_NO_ERROR)
        rc = closed;
    if (rc != LXW_NO_ERROR) {
        *error = failure(path, rc, closed != LXW_NO_ERROR ? closeErrno : 0);
        return false;
    }
    // Building the file took a while: a stop asked meanwhile still leaves nothing written.
    if (rowsWritten && !rowsWritten(rows.size(), rows.size())) {
        error->clear();
        return false;
    }
    return true;
}

} // namespace

void workbook_detail::setWriteOutStart(std::function<void()> hook)
{
    writeOutStart = std::move(hook);
}

} // namespace karven
