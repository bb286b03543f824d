#include "catalogue/LabelRun.h"

#include "catalogue/logic/LabelPrinting.h"
#include "platform/Prompt.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportPreview.h"

#include <QDateTime>

namespace karven {

namespace {

void labelRun(const QList<Product>& products, const QString& templateFile, QWidget* parent, bool jobPerProduct)
{
    QString error;
    if (!templateFile.isEmpty() && !LabelLayout::loadFile(templateFile, &error))
        prompt().warning(error, parent);

    // Laid out before the printer is asked for: a label that cannot be printed is said first, not after the
    // shop has gone to the settings to choose a printer. The layout does not depend on the printer.
    ReportDocument labels;
    error.clear();
    if (!layoutReport(LabelLayout::current(), labelData(products), QDateTime::currentDateTime(), &labels, &error)) {
        prompt().error(error, parent);
        return;
    }
    const QString printer = labelPrinterName();
    if (printer.isEmpty()) {
        prompt().information(QStringLiteral("AYARLARDAN BARKOD YAZICISINI SEÇİNİZ."), parent);
        ReportPreview::preview(labels, QString(), parent);
        return;
    }
    if (!jobPerProduct) {
        if (!printerSink().print(labels, printer, &error))
            prompt().error(error, parent);
        return;
    }
    for (const Product& product : products) {
        if (!printReport(LabelLayout::current(), labelData({product}), printer, &error)) {
            prompt().error(error, parent);
            return;
        }
    }
}

} // namespace

void runLabelPrint(const QList<Product>& products, const QString& templateFile, QWidget* parent)
{
    labelRun(products, templateFile, parent, false);
}

void runLabelPrintEach(const QList<Product>& products, const QString& templateFile, QWidget* parent)
{
    labelRun(products, templateFile, parent, true);
}

} // namespace karven
