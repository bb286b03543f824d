#include "spreadsheet/SpreadsheetOpener.h"

#include "platform/FileWriter.h"
#include "platform/QuotedText.h"
#include "platform/TurkishText.h"
#include "spreadsheet/WorkbookWriter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QUrl>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace karven {

namespace {

class DesktopSpreadsheetOpener final : public SpreadsheetOpener
{
public:
    bool open(const QString& path, QString* error) override
    {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            return true;
        *error = QStringLiteral("Excel dosyası açılamadı; bu bilgisayarda .xlsx dosyalarını açan bir program "
                                "bulunamadı. Dosya şurada duruyor:\n%1")
                     .arg(quotedPath(QDir::toNativeSeparators(path)));
        return false;
    }
};

SpreadsheetOpener* installed = nullptr;

QString& folderOverride()
{
    static QString folder;
    return folder;
}

// Makes folder and every missing folder above it, as QDir::mkpath does; 0, or the errno of the step that
// failed, which QDir::mkpath does not keep.
int makeFolders(const QString& folder)
{
    const QStringList names = QDir::cleanPath(QDir(folder).absolutePath()).split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& name : names) {
        path += u'/' + name;
        const QByteArray encoded = QFile::encodeName(path);
        if (::mkdir(encoded.constData(), 0777) == 0)
            continue;
        if (errno != EEXIST)
            return errno;
        struct stat info;
        if (::stat(encoded.constData(), &info) != 0)
            return errno;
        if (!S_ISDIR(info.st_mode))
            return ENOTDIR;
    }
    return 0;
}

// The name of a new workbook: baseName, "-", six letters or digits (as mkstemps makes them), ".xlsx".
const QRegularExpression WorkbookName(QStringLiteral("^.+-[A-Za-z0-9]{6}\\.xlsx$"));

// Removes what writes of new workbooks that were killed left in folder: a name still held by an empty file that no
// running write holds, and the file writer's temporaries of such names. A written workbook (the spreadsheet
// program may have it open) and every file of another form stay.
void removeKilledWorkbooks(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.xlsx*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        if (WorkbookName.match(name).hasMatch())
            removeUnheldFile(path, UnheldFile::EmptyOnly);
        else if (PreparedFile::isTemporaryName(path))
            removeWriteLeftover(path);
    }
}

// A new workbook's name, held by an empty file until the workbook replaces it; the descriptor holds it against the
// clean-up of another export until it is closed. Empty, with error set, when no file can be made.
QString reserveWorkbookPath(const QString& baseName, QString* error, int* held)
{
    const QString folder =
        folderOverride().isEmpty() ? QDir::temp().absoluteFilePath(QStringLiteral("KARVEN")) : folderOverride();
    if (const int failure = makeFolders(folder); failure != 0) {
        const QString cause = fileErrorCause(failure);
        *error = QStringLiteral("Excel dosyası için klasör oluşturulamadı:\n%1\n%2.")
                     .arg(quotedPath(QDir::toNativeSeparators(folder)), turkishUpper(cause.left(1)) + cause.mid(1));
        return QString();
    }
    removeKilledWorkbooks(folder);
    // The name is taken by an empty file until the workbook replaces it. It stays after the program ends: the
    // spreadsheet program opens it after we are done. Made with mkstemps for errno: Qt's failure text is English.
    QByteArray name = QFile::encodeName(QDir(folder).absoluteFilePath(baseName + QStringLiteral("-XXXXXX.xlsx")));
    const int file = ::mkostemps(name.data(), int(qstrlen(".xlsx")), O_CLOEXEC);
    if (file < 0) {
        const int failure = errno;
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1\nKlasöre yazılamadı: %2.")
                     .arg(quotedPath(QDir::toNativeSeparators(folder)), fileErrorCause(failure));
        return QString();
    }
    holdFile(file);
    *held = file;
    return QFile::decodeName(name);
}

} // namespace

SpreadsheetOpener& SpreadsheetOpener::instance()
{
    static DesktopSpreadsheetOpener desktop;
    return installed ? *installed : desktop;
}

void SpreadsheetOpener::setInstance(SpreadsheetOpener* opener)
{
    installed = opener;
}

void setWorkbookFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString newWorkbookPath(const QString& baseName, QString* error)
{
    int held = -1;
    const QString path = reserveWorkbookPath(baseName, error, &held);
    if (held >= 0)
        ::close(held);
    return path;
}

QString writeNewWorkbook(const QString& baseName, const QString& sheetName, const QList<SheetRow>& rows, QString* error,
                         const RowsWritten& rowsWritten)
{
    int held = -1;
    const QString path = reserveWorkbookPath(baseName, error, &held);
    if (path.isEmpty())
        return QString();
    const auto release = qScopeGuard([held] { ::close(held); });
    if (!writeWorkbook(path, sheetName, rows, error, rowsWritten)) {
        // The empty file that held the name would open as a broken workbook.
        QFile::remove(path);
        return QString();
    }
    return path;
}

bool showNewWorkbook(const QString& baseName, const QString& sheetName, const QList<SheetRow>& rows, QString* error,
                     const RowsWritten& rowsWritten)
{
    const QString path = writeNewWorkbook(baseName, sheetName, rows, error, rowsWritten);
    return !path.isEmpty() && SpreadsheetOpener::instance().open(path, error);
}

} // namespace karven
