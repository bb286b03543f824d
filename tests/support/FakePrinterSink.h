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

    using PrinterSink::print;
    bool print(const ReportPages& pages, const QString& printerName, QString* error,
               const ReportKeepGoing& keepGoing = {}) override
    {
        if (!isDefaultPrinterName(printerName) && !printers.contains(printerName)) {
            if (error)
                *error = QStringLiteral("\"%1\" adlı yazıcı bulunamadı. Yazdırılamadı.").arg(printerName);
            return false;
        }
        // Told page by page and never stopped, as the system's printers are.
        for (int page = 1; keepGoing && page <= pages.count(); ++page)
            keepGoing(page);
        jobs.append({printerName, pages.document()});
        return true;
    }

    QStringList printerNames() const override { return printers; }

    QStringList printers;
    QList<Job> jobs;
};

} // namespace karven
