// karven-reportprobe FOLDER PDF [--products | --labels]: the inventory report of every product of the shop in FOLDER
// ("veritabani.db"), as "STOK DETAY İADE" → "Envanter Detay RAPORLA" makes it with no filter (--products: the
// products list of "RAPORLAR" → "TÜM ÜRÜNLER RAPORU"; --labels: the labels of every product, as "BARKOD Bas" lays
// them out with every row selected, no PDF): the rows read, the pages laid out as the preview keeps them, the rows
// dropped, then written as PDF, each step through the code the window runs, asked as the window's progress asks.
// Prints one line: pages, seconds for each step, the pages per second of the layout and of the PDF, the longest
// stretch between two questions to the progress over the whole chain and in each step, and the process's peak
// resident memory (VmHWM) after each step. A process of its own, so that the peak is the report's; the benchmark
// runs it, and it runs by hand under /usr/bin/time -v.
#include "catalogue/logic/LabelPrinting.h"
#include "catalogue/logic/ProductBrowsing.h"
#include "customers/logic/ShopReports.h"
#include "data/Database.h"
#include "platform/NumericLocale.h"
#include "report/BuiltinReports.h"
#include "report/ReportPages.h"
#include "report/ReportPainter.h"
#include "report/ReportRelease.h"
#include "shell/logic/ProgramStart.h"

#include "ProcessMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

int fail(const QString& error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}

// The questions the work asks its progress: the longest stretch between two of them, from the start of the read to
// the end of the PDF, and the step it ended in.
class Answers
{
public:
    Answers() { m_clock.start(); }
    void setStep(const char* step)
    {
        ask();
        m_step = step;
    }
    bool ask()
    {
        const qint64 now = m_clock.nsecsElapsed();
        qint64& longest = m_longest[m_step];
        longest = std::max(longest, now - m_last);
        m_last = now;
        return true;
    }
    // The longest stretch in one step, or in all of them (nullptr).
    double longestSeconds(const char* step = nullptr) const
    {
        qint64 longest = 0;
        for (const auto& [name, stretch] : m_longest) {
            if (!step || name == step)
                longest = std::max(longest, stretch);
        }
        return double(longest) / 1e9;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    std::map<std::string, qint64> m_longest;
    std::string m_step = "read";
};

} // namespace

int main(int argc, char* argv[])
{
    using namespace karven;
    using karven::bench::peakMemoryMiB;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    resetNumericLocale();
    enum class Kind { Inventory, Products, Labels };
    Kind kind = Kind::Inventory;
    if (argc == 4 && qstrcmp(argv[3], "--products") == 0)
        kind = Kind::Products;
    else if (argc == 4 && qstrcmp(argv[3], "--labels") == 0)
        kind = Kind::Labels;
    else if (argc != 3)
        return fail(QStringLiteral("karven-reportprobe FOLDER PDF [--products | --labels]"));
    QString error = openProgramDatabase(QString::fromLocal8Bit(argv[1]));
    if (!error.isEmpty())
        return fail(error);

    QElapsedTimer clock;
    clock.start();
    Answers answers;
    const auto ask = [&answers] { return answers.ask(); };
    std::optional<ReportData> data;
    switch (kind) {
    case Kind::Inventory:
        data = inventoryReportData(Database::connection(), ProductListing(), &error, ask);
        break;
    case Kind::Products:
        data = productsReportData(Database::connection(), &error, ask);
        break;
    case Kind::Labels: {
        const LabelRows label = labelRowsFor(LabelLayout::current());
        if (std::optional<QList<QVariantList>> rows =
                ProductStore(Database::connection())
                    .listingRows<QVariantList>(ProductListing(), label.make, &error, ask))
            data = labelData(RowTable{label.columns, std::move(*rows)});
        break;
    }
    }
    if (!data)
        return fail(error);
    const double readSeconds = clock.restart() / 1000.0;
    const double readPeak = peakMemoryMiB();

    answers.setStep("layout");
    const ReportTemplate report = kind == Kind::Inventory  ? inventoryReport()
                                  : kind == Kind::Products ? productsReport()
                                                           : LabelLayout::current();
    ReportPages pages;
    ReportLayoutWork work;
    if (!layoutReport(
            report, *data, QDateTime::currentDateTime(), &pages, &error, [&](int) { return ask(); }, &work))
        return fail(error);
    const double layoutSeconds = clock.restart() / 1000.0;
    const double layoutPeak = peakMemoryMiB();
    // As the window lets them go, under its progress.
    answers.setStep("drop");
    releaseReportData(*data, [&] { ask(); });
    data.reset();
    const double dropSeconds = clock.restart() / 1000.0;

    answers.setStep("pdf");
    if (kind != Kind::Labels &&
        !writeReportPdf(pages, QString::fromLocal8Bit(argv[2]), &error, [&](int) { return ask(); }))
        return fail(error);
    answers.ask();
    const double pdfSeconds = clock.restart() / 1000.0;

    std::printf("pages %d read_s %.2f layout_s %.2f drop_s %.2f pdf_s %.2f layout_pages_per_s %.1f "
                "pdf_pages_per_s %.1f longest_stretch_s %.3f longest_read_s %.3f longest_layout_s %.3f "
                "longest_drop_s %.3f longest_pdf_s %.3f packed_MiB %.1f peak_read_MiB %.0f peak_layout_MiB %.0f "
                "peak_MiB %.0f units %lld budget %lld\n",
                pages.count(), readSeconds, layoutSeconds, dropSeconds, pdfSeconds, pages.count() / layoutSeconds,
                kind == Kind::Labels ? 0.0 : pages.count() / pdfSeconds, answers.longestSeconds(),
                answers.longestSeconds("read"), answers.longestSeconds("layout"), answers.longestSeconds("drop"),
                answers.longestSeconds("pdf"), pages.packedBytes() / 1048576.0, readPeak, layoutPeak, peakMemoryMiB(),
                qlonglong(work.used), qlonglong(work.budget));
    Database::close();
    return 0;
}
