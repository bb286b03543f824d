/*
 * Writes the listed products, or every product of a listing read from the database, to an Excel
 * sheet under a progress window labelled KARVEN. Each run keeps the WorkProgress in its own block,
 * so the progress window is gone before tell shows the outcome. A cancel at any point means no
 * file is written. The progress callbacks pass the counts on and return keepGoing, which decides
 * whether the work goes on; the bare callbacks call keepGoing only to keep the window responsive
 * between steps.
 */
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
    // The empty-list and cancelled messages are information, not errors.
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
        // Each product made into its row as it is read: a whole catalogue's products are not held beside the sheet.
        std::optional<QList<SheetRow>> rows = ProductStore(db).listingRows<SheetRow>(
            listing, productExportRow, &message, [&] { return work.keepGoing(); }, [&] { work.keepGoing(); });
        // A cancel, or a read that failed without leaving a message, counts as cancelled. A read
        // that failed with a message keeps that message, and nothing is written.
        if (work.cancelled() || (!rows && message.isEmpty())) {
            message = ExportCancelled;
        } else if (rows) {
            // The head rows come first, then the product rows are moved in after them, and the
            // emptied optional is dropped.
            QList<SheetRow> sheet = productExportHead();
            sheet.append(std::move(*rows));
            rows.reset();
            work.setLabel(Writing);
            // The outcome of the write reaches the user only through message.
            exportProductSheet(
                std::move(sheet), &message,
                [&](qint64 written, qint64 all) {
                    work.setProgress(written, all);
                    return work.keepGoing();
                },
                [&] { work.keepGoing(); });
        }
    }
    tell(message, parent);
}

} // namespace karven
