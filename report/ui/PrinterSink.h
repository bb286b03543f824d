#pragma once

#include "report/ReportData.h"
#include "report/ReportLayout.h"
#include "report/ReportPages.h"
#include "report/ReportTemplate.h"

#include <QString>
#include <QStringList>

namespace karven {

// Where printed reports go. The program prints on the system's printers; tests install a fake that
// records what would have been printed.
class PrinterSink
{
public:
    virtual ~PrinterSink() = default;
    // Prints every page on the named printer without a print dialog. "Default" or an empty name means
    // the system's default printer. A printer that does not exist prints nothing and gives a Turkish error.
    // keepGoing is told each page painted, for a progress; its answer is not heeded: a job cannot be taken back
    // once painting has begun (Qt hands what was painted to the print service when the painting ends).
    virtual bool print(const ReportPages& pages, const QString& printerName, QString* error,
                       const ReportKeepGoing& keepGoing = {}) = 0;
    bool print(const ReportDocument& document, const QString& printerName, QString* error)
    {
        return print(ReportPages(document), printerName, error);
    }
    // The printers one can choose, by name, in the system's order.
    virtual QStringList printerNames() const = 0;
};

// True for the names that stand for the system's default printer.
bool isDefaultPrinterName(const QString& printerName);

// The sink in force: the system's printers unless one was installed.
PrinterSink& printerSink();
// Installs a sink (the caller keeps ownership); nullptr puts the system's printers back.
void setPrinterSink(PrinterSink* sink);

// Prints through QPrinter on a printer found by name in the system's list (CUPS).
class SystemPrinterSink : public PrinterSink
{
public:
    using PrinterSink::print;
    bool print(const ReportPages& pages, const QString& printerName, QString* error,
               const ReportKeepGoing& keepGoing = {}) override;
    QStringList printerNames() const override;
};

// The usual run of a printed report: lay it out now, then print it without a dialog through the printer
// sink. false and a Turkish error text when the layout or the printing fails; nothing is printed then.
bool printReport(const ReportTemplate& report, const ReportData& data, const QString& printerName, QString* error);

} // namespace karven
