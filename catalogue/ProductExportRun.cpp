#include "catalogue/ProductExportRun.h"

#include "catalogue/logic/ProductExport.h"
#include "platform/Prompt.h"
#include "platform/ui/WorkProgress.h"

namespace karven {

void runProductExport(const QList<Product>& listed, QWidget* parent)
{
    QString message;
    bool done = false;
    {
        WorkProgress work(parent, QStringLiteral("KARVEN"),
                          QStringLiteral("Ürünler Excel'e aktarılıyor...\nİptal edilirse dosya yazılmaz."));
        done = exportProducts(listed, &message, [&](qint64 rows, qint64 all) {
            work.setProgress(rows, all);
            return work.keepGoing();
        });
    }
    if (done)
        return;
    if (message == NoProductsToExport || message == ExportCancelled)
        prompt().information(message, parent);
    else
        prompt().error(message, parent);
}

} // namespace karven
