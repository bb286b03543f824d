#include "catalogue/ProductExportRun.h"

#include "catalogue/logic/ProductExport.h"
#include "platform/Prompt.h"

namespace karven {

void runProductExport(const QList<Product>& listed, QWidget* parent)
{
    QString message;
    if (exportProducts(listed, &message))
        return;
    if (message == NoProductsToExport)
        prompt().information(message, parent);
    else
        prompt().error(message, parent);
}

} // namespace karven
