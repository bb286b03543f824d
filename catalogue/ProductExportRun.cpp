#include "catalogue/ProductExportRun.h"

#include "catalogue/logic/ProductExport.h"
#include "platform/ListRelease.h"
#include "platform/Prompt.h"
#include "platform/ui/WorkProgress.h"

namespace karven {

namespace {

const QString Reading = QStringLiteral("Ürünler okunuyor...\nİptal edilirse dosya yazılmaz.");
const QString Writing = QStringLiteral("Ürünler Excel'e aktarılıyor...\nİptal edilirse dosya yazılmaz.");

// The export's message; empty when it was written and opened.
QString exportListed(const QList<Product>& listed, WorkProgress& work)
{
    work.setLabel(Writing);
    QString message;
    if (exportProducts(
            listed, &message,
            [&](qint64 rows, qint64 all) {
                work.setProgress(rows, all);
                return work.keepGoing();
            },
            [&] { work.keepGoing(); }))
        return QString();
    return message;
}

// Said once the progress is gone.
void tell(const QString& message, QWidget* parent)
{
    if (message.isEmpty())
        return;
    if (message == NoProductsToExport || message == ExportCancelled)
        prompt().information(message, parent);
    else
        prompt().error(message, parent);
}

} // namespace

void runProductExport(const QList<Product>& listed, QWidget* parent)
{
    QString message;
    {
        WorkProgress work(parent, QStringLiteral("KARVEN"), Writing);
        message = exportListed(listed, work);
    }
    tell(message, parent);
}

void runProductExport(const QSqlDatabase& db, const ProductListing& listing, QWidget* parent)
{
    QString message;
    {
        WorkProgress work(parent, QStringLiteral("KARVEN"), Reading);
        QList<Product> listed = ProductStore(db).listing(listing, &message, [&] { return work.keepGoing(); });
        if (work.cancelled())
            message = ExportCancelled;
        else if (message.isEmpty())
            message = exportListed(listed, work);
        // Under the progress too: a whole catalogue's products take a second or more to free.
        releaseInSlices(listed, [&] { work.keepGoing(); });
    }
    tell(message, parent);
}

} // namespace karven
