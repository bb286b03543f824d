#include "spreadsheet/SpreadsheetOpener.h"

#include "spreadsheet/WorkbookWriter.h"

#include <QDesktopServices>
#include <QDir>
#include <QTemporaryFile>
#include <QUrl>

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
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
};

SpreadsheetOpener* installed = nullptr;

QString& folderOverride()
{
    static QString folder;
    return folder;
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
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Excel dosyası için klasör oluşturulamadı:\n%1").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    // The file stays after the program ends: the spreadsheet program opens it after we are done.
    QTemporaryFile file(QDir(folder).absoluteFilePath(baseName + QStringLiteral("-XXXXXX.xlsx")));
    file.setAutoRemove(false);
    if (!file.open()) {
        *error = QStringLiteral("Excel dosyası oluşturulamadı:\n%1\n%2")
                     .arg(QDir::toNativeSeparators(folder), file.errorString());
        return QString();
    }
    return file.fileName();
}

bool showNewWorkbook(const QString& baseName, const QString& sheetName, const QList<SheetRow>& rows, QString* error)
{
    const QString path = newWorkbookPath(baseName, error);
    return !path.isEmpty() && writeWorkbook(path, sheetName, rows, error) &&
           SpreadsheetOpener::instance().open(path, error);
}

} // namespace karven
