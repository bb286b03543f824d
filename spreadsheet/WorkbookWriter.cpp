#include "spreadsheet/WorkbookWriter.h"

#include "platform/FileWriter.h"
#include "platform/QuotedText.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <future>
#include <utility>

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

// A new folder for the library's scratch copy in the system's temporary folder, removed with this object.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        QByteArray name = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("karven-XXXXXX")));
        if (::mkdtemp(name.data()))
            m_path = QFile::decodeName(name);
        else
            m_error = errno;
    }
    ~ScratchFolder()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool isValid() const { return !m_path.isEmpty(); }
    int error() const { return m_error; }
    QString filePath(const QString& name) const { return QDir(m_path).filePath(name); }

private:
    QString m_path;
    int m_error = 0;
};

bool buildWorkbook(const QString& path, const QString& file, const QString& sheetName, const QList<SheetRow>& rows,
                   QString* error, const RowsWritten& rowsWritten);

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
    const ScratchFolder scratch;
    if (!scratch.isValid()) {
        *error = notCreated(path, temporaryFolderCause(scratch.error()));
        return false;
    }
    const QString built = scratch.filePath(QStringLiteral("kitap.xlsx"));
    if (!buildWorkbook(path, built, sheetName, rows, error, rowsWritten))
        return false;
    QFile file(built);
    const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QString failure;
    if (content.isEmpty()) {
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1").arg(quotedPath(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!writeFileWhole(path, content, &failure)) {
        *error = QStringLiteral("Excel dosyası yazılamadı:\n%1").arg(failure);
        return false;
    }
    return true;
}

namespace {

// path is the workbook as the user knows it, for messages; file the scratch copy the library writes.
bool buildWorkbook(const QString& path, const QString& file, const QString& sheetName, const QList<SheetRow>& rows,
                   QString* error, const RowsWritten& rowsWritten)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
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

} // namespace karven
