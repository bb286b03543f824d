#pragma once

#include "report/ui/PrinterSink.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace karven {

// Records what would have been printed, and installs itself as the printer sink while it lives.
// Printers it knows: the default one and the names in printers; any other name is refused as the
// system sink refuses a printer that does not exist.
class FakePrinterSink : public PrinterSink
{
public:
    struct Job
    {
        QString printerName;
        ReportDocument document;
    };

    explicit FakePrinterSink(QStringList printers = {}) : printers(std::move(printers)) { setPrinterSink(this); }
    ~FakePrinterSink() override { setPrinterSink(nullptr); }
    FakePrinterSink(const FakePrinterSink&) = delete;
    FakePrinterSink& operator=(const FakePrinterSink&) = delete;

    // Answers at once: the named printers take every job, numbered from 1. While answers are held, every job waits
    // in held for the test to answer it (set()), as a print service that answers late.
    std::shared_ptr<PendingPrint> start(const ReportPages& pages, const QString& printerName,
                                        const ReportKeepGoing& keepGoing = {}) override
    {
        if (holdAnswers) {
            jobs.append({printerName, pages.document()});
            // A bound far beyond any test: only the test's answer ends the wait.
            held.append(std::make_shared<PendingPrint>(QDeadlineTimer(3'600'000), PrintAnswer::noAnswer(printerName)));
            return held.last();
        }
        PrintAnswer answer;
        if (!isDefaultPrinterName(printerName) && !printers.contains(printerName)) {
            answer.kind = PrintAnswer::Kind::NoPrinter;
            answer.message = QStringLiteral("\"%1\" adlı yazıcı bulunamadı. Yazdırılamadı.").arg(printerName);
            return PendingPrint::known(answer);
        }
        // Told page by page and never stopped, as the system's printers are.
        for (int page = 1; keepGoing && page <= pages.count(); ++page)
            keepGoing(page);
        jobs.append({printerName, pages.document()});
        answer.kind = PrintAnswer::Kind::Taken;
        answer.jobId = int(jobs.size());
        answer.message = QStringLiteral("Yazıcıya gönderildi. İş numarası: %1.").arg(answer.jobId);
        return PendingPrint::known(answer);
    }

    std::shared_ptr<PendingPrinterList> listPrinters() override
    {
        PrinterList list;
        list.answered = true;
        list.names = printers;
        return PendingPrinterList::known(list);
    }

    QStringList printers;
    QList<Job> jobs;
    bool holdAnswers = false;
    QList<std::shared_ptr<PendingPrint>> held;
};

} // namespace karven
