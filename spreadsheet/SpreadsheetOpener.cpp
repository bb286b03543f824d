#include "spreadsheet/SpreadsheetOpener.h"

#include "platform/FileWriter.h"
#include "platform/QuotedText.h"
#include "platform/TurkishText.h"
#include "spreadsheet/WorkbookWriter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <cstdlib>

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
    const QString folder =
        folderOverride().isEmpty() ? QDir::temp().absoluteFilePath(QStringLiteral("KARVEN")) : folderOverride();
    if (const int failure = makeFolders(folder); failure != 0) {
        const QString cause = fileErrorCause(failure);
        *error = QStringLiteral("Excel dosyası için klasör oluşturulamadı:\n%1\n%2.")
                     .arg(quotedPath(QDir::toNativeSeparators(folder)), turkishUpper(cause.left(1)) + cause.mid(1));
        return QString();
    }
    // The name is taken by an empty file until the workbook replaces it. It stays after the program ends: the
    // spreadsheet program opens it after we are done. Made with mkstemps for errno: Qt's failure text is English.
    QByteArray name = QFile::encodeName(QDir(folder).absoluteFilePath(baseName + QStringLiteral("-XXXXXX.xlsx")));
    const int file = ::mkstemps(name.data(), int(qstrlen(".xlsx")));
    if (file < 0) {
        const int failure = errno;
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1\nKlasöre yazılamadı: %2.")
                     .arg(quotedPath(QDir::toNativeSeparators(folder)), fileErrorCause(failure));
        return QString();
    }
    ::close(file);
    return QFile::decodeName(name);
}

QString writeNewWorkbook(const QString& baseName, const QString& sheetName, const QList<SheetRow>& rows, QString* error,
                         const RowsWritten& rowsWritten)
{
    const QString path = newWorkbookPath(baseName, error);
    if (path.isEmpty())
        return QString();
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
