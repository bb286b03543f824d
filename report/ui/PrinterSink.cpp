#include "report/ui/PrinterSink.h"

#include "report/ReportPainter.h"

#include <QDateTime>
#include <QPrinter>
#include <QPrinterInfo>

namespace karven {

namespace {

PrinterSink* installedSink = nullptr;

} // namespace

bool isDefaultPrinterName(const QString& printerName)
{
    const QString name = printerName.trimmed();
    return name.isEmpty() || name.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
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

bool SystemPrinterSink::print(const ReportPages& pages, const QString& printerName, QString* error,
                              const ReportKeepGoing& keepGoing)
{
    const QPrinterInfo info =
        isDefaultPrinterName(printerName) ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        if (error) {
            *error = isDefaultPrinterName(printerName)
                         ? QStringLiteral("Sistemde varsayılan yazıcı tanımlı değil. Yazdırılamadı.")
                         : QStringLiteral("\"%1\" adlı yazıcı bulunamadı. Yazdırılamadı.").arg(printerName);
        }
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("KARVEN"));
    printer.setFullPage(true);
    QString problem;
    // Every page is painted: a painting stopped halfway would still be printed (QPrinter::abort does nothing on the
    // print service's engine), so keepGoing only follows the pages.
    const auto told = [&](int page) {
        if (keepGoing)
            keepGoing(page);
        return true;
    };
    if (!paintReportPages(printer, pages, &problem, told)) {
        if (error)
            *error = QStringLiteral("\"%1\" yazıcısına yazdırılamadı.").arg(info.printerName());
        return false;
    }
    return true;
}

QStringList SystemPrinterSink::printerNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

bool printReport(const ReportTemplate& report, const ReportData& data, const QString& printerName, QString* error)
{
    ReportPages pages;
    return layoutReport(report, data, QDateTime::currentDateTime(), &pages, error) &&
           printerSink().print(pages, printerName, error);
}

} // namespace karven
