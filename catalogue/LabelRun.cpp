#include "catalogue/LabelRun.h"

#include "catalogue/logic/LabelPrinting.h"
#include "platform/Prompt.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportPreview.h"

namespace karven {

void runLabelPrint(const QList<Product>& products, const QString& templateFile, QWidget* parent)
{
    QString error;
    if (!templateFile.isEmpty() && !LabelLayout::loadFile(templateFile, &error))
        prompt().warning(error, parent);

    const ReportData data = labelData(products);
    const QString printer = labelPrinterName();
    error.clear();
    if (printer.isEmpty()) {
        prompt().information(QStringLiteral("AYARLARDAN BARKOD YAZICISINI SEÇİNİZ."), parent);
        if (!ReportPreview::preview(LabelLayout::current(), data, QString(), parent, &error))
            prompt().error(error, parent);
        return;
    }
    if (!printReport(LabelLayout::current(), data, printer, &error))
        prompt().error(error, parent);
}

} // namespace karven
