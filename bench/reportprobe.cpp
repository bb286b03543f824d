// karven-reportprobe FOLDER PDF [--products]: the inventory report of every product of the shop in FOLDER
// ("veritabani.db"), as "STOK DETAY İADE" → "Envanter Detay RAPORLA" makes it with no filter (--products: the
// products list of "RAPORLAR" → "TÜM ÜRÜNLER RAPORU"): the rows read, the pages laid out as the preview keeps them,
// then written as PDF. Prints one line: pages, seconds for each step, the pages per second of the
// layout and of the PDF, and the process's peak resident memory (VmHWM) after each step. A process of its own, so
// that the peak is the report's; the benchmark runs it, and it runs by hand under /usr/bin/time -v.
#include "catalogue/logic/ProductBrowsing.h"
#include "customers/logic/ShopReports.h"
#include "data/Database.h"
#include "data/ShopStore.h"
#include "report/BuiltinReports.h"
#include "report/ReportPages.h"
#include "report/ReportPainter.h"
#include "shell/logic/ProgramStart.h"

#include "ProcessMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

int fail(const QString& error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace karven;
    using karven::bench::peakMemoryMiB;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bool productsList = argc == 4 && qstrcmp(argv[3], "--products") == 0;
    if (argc != 3 && !productsList)
        return fail(QStringLiteral("karven-reportprobe FOLDER PDF [--products]"));
    QString error = openProgramDatabase(QString::fromLocal8Bit(argv[1]));
    if (!error.isEmpty())
        return fail(error);

    QElapsedTimer clock;
    clock.start();
    const ReportData data = [&] {
        if (productsList)
            return productsReportData(Database::connection(), &error).value_or(ReportData());
        ProductListing listing;
        listing.order = ProductListing::Order::ByGroupThenName;
        const QList<Product> products = ProductStore(Database::connection()).listing(listing, &error);
        const std::optional<ShopInfo> shop = ShopStore(Database::connection()).shop(&error);
        return inventoryReportData(products, shop ? shop->UreticiAdi : QString());
    }();
    if (!error.isEmpty())
        return fail(error);
    const double readSeconds = clock.restart() / 1000.0;
    const double readPeak = peakMemoryMiB();

    ReportPages pages;
    ReportLayoutWork work;
    if (!layoutReport(productsList ? productsReport() : inventoryReport(), data, QDateTime::currentDateTime(), &pages,
                      &error, {}, &work))
        return fail(error);
    const double layoutSeconds = clock.restart() / 1000.0;
    const double layoutPeak = peakMemoryMiB();

    if (!writeReportPdf(pages, QString::fromLocal8Bit(argv[2]), &error))
        return fail(error);
    const double pdfSeconds = clock.restart() / 1000.0;

    std::printf("pages %d read_s %.2f layout_s %.2f pdf_s %.2f layout_pages_per_s %.1f pdf_pages_per_s %.1f "
                "packed_MiB %.1f peak_read_MiB %.0f peak_layout_MiB %.0f peak_MiB %.0f units %lld budget %lld\n",
                pages.count(), readSeconds, layoutSeconds, pdfSeconds, pages.count() / layoutSeconds,
                pages.count() / pdfSeconds, pages.packedBytes() / 1048576.0, readPeak, layoutPeak, peakMemoryMiB(),
                qlonglong(work.used), qlonglong(work.budget));
    Database::close();
    return 0;
}
