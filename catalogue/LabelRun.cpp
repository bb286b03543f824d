#include "catalogue/LabelRun.h"

#include "catalogue/logic/LabelPrinting.h"
#include "platform/ListRelease.h"
#include "platform/Prompt.h"
#include "report/ui/PrinterSink.h"
#include "report/ui/ReportPreview.h"
#include "report/ui/ReportWork.h"

#include <QDateTime>

namespace karven {

namespace {

// The label rows, read under the run's progress; nothing with *error set when the read failed, and nothing with no
// error when the user cancelled it.
using ReadLabelRows = std::function<std::optional<RowTable>(ReportWork& work, QString* error)>;

void labelRun(const ReadLabelRows& readRows, const QString& templateFile, QWidget* parent, bool jobPerProduct)
{
    QString error;
    if (!templateFile.isEmpty() && !LabelLayout::loadFile(templateFile, &error))
        prompt().warning(error, parent);

    // Laid out before the printer is asked for: a label that cannot be printed is said first, not after the
    // shop has gone to the settings to choose a printer. The layout does not depend on the printer.
    ReportPages labels;
    std::optional<RowTable> rows;
    error.clear();
    bool laidOut = false;
    {
        ReportWork work(parent, ReportWork::Step::Reading);
        rows = readRows(work, &error);
        if (rows) {
            work.setStep(ReportWork::Step::Layout);
            laidOut = work.layOut(LabelLayout::current(), labelData(*rows), &labels, &error);
        }
        // A preview or a single job needs the pages alone: the rows of a whole catalogue go under the progress.
        if (rows && (!laidOut || !jobPerProduct || labelPrinterName().isEmpty())) {
            releaseInSlices(rows->rows, work.letGoBetween());
            rows.reset();
        }
        // "İptal" while the rows went: no box and no preview follow.
        laidOut = laidOut && !work.cancelled();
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
        PrintAnswer answer;
        {
            ReportWork work(parent, ReportWork::Step::Printing, labels.count(), WorkProgress::Stop::NotCancellable);
            answer = printerSink().print(labels, printer, work.keepGoing());
        }
        if (!answer.taken())
            prompt().error(answer.message, parent);
        return;
    }
    // One job per label: "İptal" stops between two jobs, so no label is sent half.
    std::optional<PrintAnswer> refusal;
    const qsizetype total = rows->rows.size();
    qsizetype sent = 0;
    {
        ReportWork work(parent, ReportWork::Step::Printing, int(total));
        const ReportKeepGoing keepGoing = work.keepGoing();
        // While a job waits on the print service, the window answers at the label it has reached.
        const ReportKeepGoing waiting = [&](int) { return keepGoing(int(sent)); };
        while (sent < total) {
            const PrintAnswer answer = printReport(
                LabelLayout::current(), labelData(RowTable{rows->columns, {rows->rows.at(sent)}}), printer, waiting);
            if (!answer.taken()) {
                refusal = answer;
                break;
            }
            if (!keepGoing(int(++sent)))
                break;
        }
        releaseInSlices(rows->rows, work.letGoBetween());
    }
    if (refusal) {
        // A run the service stops midway says how far it went: those labels are out, the rest are not.
        prompt().error(refusal->message + QLatin1Char('\n') +
                           QStringLiteral("%1 etiketten %2 tanesi yazıcıya gönderildi, %3 tanesi gönderilemedi.")
                               .arg(total)
                               .arg(sent)
                               .arg(total - sent),
                       parent);
    }
}

ReadLabelRows given(const QList<Product>& products)
{
    return [&products](ReportWork&, QString*) {
        RowTable rows;
        rows.columns = labelRow(Product()).keys();
        rows.rows.reserve(products.size());
        for (const Product& p : products)
            rows.rows << labelRow(p).values();
        return std::optional(rows);
    };
}

} // namespace

void runLabelPrint(const QList<Product>& products, const QString& templateFile, QWidget* parent)
{
    labelRun(given(products), templateFile, parent, false);
}

void runLabelPrintEach(const QList<Product>& products, const QString& templateFile, QWidget* parent)
{
    labelRun(given(products), templateFile, parent, true);
}

void runLabelPrintEach(const QSqlDatabase& db, const ProductListing& listing, const QString& templateFile,
                       QWidget* parent)
{
    const auto read = [&](ReportWork& work, QString* error) -> std::optional<RowTable> {
        const LabelRows label = labelRowsFor(LabelLayout::current());
        std::optional<QList<QVariantList>> rows = ProductStore(db).listingRows<QVariantList>(
            listing, label.make, error, work.rowKeepGoing(), work.letGoBetween());
        if (!rows)
            return std::nullopt;
        return RowTable{label.columns, std::move(*rows)};
    };
    labelRun(read, templateFile, parent, true);
}

} // namespace karven
