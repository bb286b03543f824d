#include "report/ui/PrinterSink.h"

#include "report/ReportPainter.h"

#include <QDateTime>

#include <thread>

namespace karven {

namespace {

PrinterSink* installedSink = nullptr;
int boundForTests = 0;

// A wait on the service lets the window answer this often.
constexpr int answerEveryMs = 50;

} // namespace

int printServiceBoundMs()
{
    return boundForTests > 0 ? boundForTests : 20'000;
}

void setPrintServiceBoundForTests(int ms)
{
    boundForTests = ms;
}

PrinterSink& printerSink()
{
    static SystemPrinterSink system;
    return installedSink ? *installedSink : system;
}

void setPrinterSink(PrinterSink* sink)
{
    installedSink = sink;
}

PrintAnswer PrinterSink::print(const ReportPages& pages, const QString& printerName, const ReportKeepGoing& keepGoing)
{
    const std::shared_ptr<PendingPrint> pending = start(pages, printerName, keepGoing);
    // The pages are painted: asking for the last one again only lets the window answer.
    while (!pending->waitFor(answerEveryMs)) {
        if (keepGoing)
            keepGoing(pages.count());
    }
    return *pending->answer();
}

std::shared_ptr<PendingPrint> SystemPrinterSink::start(const ReportPages& pages, const QString& printerName,
                                                       const ReportKeepGoing& keepGoing)
{
    // Every page is painted: the job goes whole or not at all, so keepGoing only follows the pages.
    const auto told = [&](int page) {
        if (keepGoing)
            keepGoing(page);
        return true;
    };
    QByteArray pdf;
    QString problem;
    if (!paintReportPdf(pages, &pdf, &problem, told))
        return PendingPrint::known(PrintAnswer::notMade(printerName));

    // Every page has the template's size (an endless page is the only one): the job asks for the paper of its first.
    const QSizeF pageSize = pages.page(0).size;
    const QDeadlineTimer deadline(printServiceBoundMs());
    auto pending = std::make_shared<PendingPrint>(deadline, PrintAnswer::noAnswer(printerName));
    // The thread holds the answer, not the caller: a caller that stopped waiting leaves it nothing to reach.
    std::thread([pending, pdf = std::move(pdf), pageSize, printerName, deadline] {
        pending->set(printservice::submitPdf(printerName, pdf, pageSize, QStringLiteral("KARVEN"), deadline,
                                             pending->abandoned()));
    }).detach();
    return pending;
}

std::shared_ptr<PendingPrinterList> SystemPrinterSink::listPrinters()
{
    const QDeadlineTimer deadline(printServiceBoundMs());
    auto pending = std::make_shared<PendingPrinterList>(deadline, PrinterList::noAnswer());
    std::thread([pending, deadline] { pending->set(printservice::printers(deadline, pending->abandoned())); }).detach();
    return pending;
}

PrintAnswer printReport(const ReportTemplate& report, const ReportData& data, const QString& printerName,
                        const ReportKeepGoing& keepGoing)
{
    ReportPages pages;
    QString error;
    if (!layoutReport(report, data, QDateTime::currentDateTime(), &pages, &error)) {
        PrintAnswer answer;
        answer.kind = PrintAnswer::Kind::NotMade;
        answer.message = error;
        return answer;
    }
    return printerSink().print(pages, printerName, keepGoing);
}

} // namespace karven
