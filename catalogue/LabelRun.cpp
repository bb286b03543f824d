#include "catalogue/LabelRun.h"

#include "catalogue/logic/LabelPrinting.h"
#include "platform/Prompt.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportPreview.h"

namespace karven {

namespace {

void labelRun(const QList<Product>& products, const QString& templateFile, QWidget* parent, bool jobPerProduct)
{
    QString error;
    if (!templateFile.isEmpty() && !LabelLayout::loadFile(templateFile, &error))
        prompt().warning(error, parent);

    const QString printer = labelPrinterName();
    error.clear();
    if (printer.isEmpty()) {
        prompt().information(QStringLiteral("AYARLARDAN BARKOD YAZICISINI SEÇİNİZ."), parent);
        if (!ReportPreview::preview(LabelLayout::current(), labelData(products), QString(), parent, &error))
            prompt().error(error, parent);
        return;
    }
    const QList<QList<Product>> jobs = [&] {
        if (!jobPerProduct)
            return QList<QList<Product>>{products};
        QList<QList<Product>> one;
        for (const Product& p : products)
            one << QList<Product>{p};
        return one;
    }();
    for (const QList<Product>& job : jobs) {
        if (!printReport(LabelLayout::current(), labelData(job), printer, &error)) {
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
