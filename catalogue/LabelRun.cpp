#include "catalogue/LabelRun.h"

#include "catalogue/logic/LabelPrinting.h"
#include "platform/Prompt.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportPreview.h"
#include "report/ui/ReportWork.h"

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
    ReportPages labels;
    error.clear();
    bool laidOut = false;
    {
        ReportWork work(parent, ReportWork::Step::Layout);
        laidOut = layoutReport(LabelLayout::current(), labelData(products), QDateTime::currentDateTime(), &labels,
                               &error, work.keepGoing());
    }
    if (!laidOut) {
        if (!error.isEmpty()) // else cancelled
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
        bool printed = false;
        {
            ReportWork work(parent, ReportWork::Step::Printing, labels.count(), WorkProgress::Stop::NotCancellable);
            printed = printerSink().print(labels, printer, &error, work.keepGoing());
        }
        if (!printed)
            prompt().error(error, parent);
        return;
    }
    // One job per label: "İptal" stops between two jobs, so no label is sent half.
    bool printed = true;
    {
        ReportWork work(parent, ReportWork::Step::Printing, int(products.size()));
        const ReportKeepGoing keepGoing = work.keepGoing();
        for (qsizetype i = 0; i < products.size() && printed; ++i) {
            printed = printReport(LabelLayout::current(), labelData({products.at(i)}), printer, &error);
            if (printed && !keepGoing(int(i + 1)))
                break;
        }
    }
    if (!printed)
        prompt().error(error, parent);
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
