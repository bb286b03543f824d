// karven-bench [--db=PATH] [benchmark options]: times the program's own code paths on a large shop.
//
// The database comes from --db, else from KARVEN_BENCH_DB, else from the cache folder, where it is generated
// once (seed 1, scale 1). Every run works on a copy in a temporary folder, so the cached shop never changes.
// At the end a table compares each median with its budget.
#include "accounts/logic/SalesStatistics.h"
#include "bench/ShopGenerator.h"
#include "data/CartStore.h"
#include "data/Database.h"
#include "data/ProductStore.h"
#include "data/SaleStore.h"
#include "platform/SettingsStore.h"
#include "quicksale/QuickSaleGrid.h"
#include "quicksale/logic/QuickSaleButtons.h"
#include "shell/logic/ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace karven::bench {
namespace {

// The shop every case runs on, opened as the program opens it.
struct Shop
{
    QString folder; // working folder holding veritabani.db
    QDate lastDay;  // the day of the last sale: the day summary's "today"
    QStringList barcodes;
};

Shop& shop()
{
    static Shop s;
    return s;
}

QSqlDatabase db()
{
    return Database::connection();
}

QString cachedShopPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/karven-bench");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/shop-seed1-scale1.db");
}

// The peak resident memory of this process so far, in MiB.
double peakMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// What the program does from the open database to the main window. The shell's main window is not there
// yet, so an empty main window stands for it.
std::unique_ptr<QMainWindow> openMainWindow()
{
    const QString error = openProgramDatabase(shop().folder);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    auto window = std::make_unique<QMainWindow>();
    window->resize(1366, 768);
    window->show();
    QApplication::processEvents();
    return window;
}

// The sale screen's quick-sale area with every button loaded from the database, the page look from the
// settings row and the cart's lines and total, as the sale screen shows them when it opens.
struct SaleScreen
{
    std::unique_ptr<QuickSaleGrid> grid;
    QList<CartLine> cart;
    Currency total;
};

SaleScreen openSaleScreen()
{
    SaleScreen screen;
    screen.grid = std::make_unique<QuickSaleGrid>();
    screen.grid->applyLayout(quickSaleLayout(QSize(1366, 768)));
    screen.grid->applyPageLook(loadQuickSalePageLook(db()));
    QString error;
    if (!screen.grid->reload(db(), &error))
        qFatal("%s", qPrintable(error));
    CartStore cart(db());
    screen.cart = cart.lines();
    screen.total = cart.total();
    screen.grid->show();
    QApplication::processEvents();
    return screen;
}

CartLine cartLineOf(const Product& p)
{
    CartLine line;
    line.UrunNo = p.UrunNo;
    line.UrunAdi = p.UrunAdi;
    line.UrunAciklamasi = QDateTime::currentDateTime();
    line.BirimAdedi = Currency::fromUnits(1);
    line.BirimSatisFiyati = p.BirimSatisFiyati;
    line.MusteriAdi = QStringLiteral("Müşteri");
    return line;
}

// One scan at the till: the barcode's product, a new cart line, the new total.
Currency scanBarcode(const QString& barcode)
{
    const std::optional<Product> product = ProductStore(db()).byBarcode(barcode);
    if (!product)
        qFatal("barcode %s not found", qPrintable(barcode));
    CartStore cart(db());
    CartLine line = cartLineOf(*product);
    if (!cart.add(line))
        qFatal("cart line not added");
    return cart.total();
}

void clearCart()
{
    CartStore(db()).clear();
}

// --- cases ---

void ProgramStartToMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        Database::close();
        std::unique_ptr<QMainWindow> window = openMainWindow();
        benchmark::DoNotOptimize(window.get());
    }
}

void SaleScreenOpen448Buttons(benchmark::State& state)
{
    for (auto _ : state) {
        SaleScreen screen = openSaleScreen();
        benchmark::DoNotOptimize(screen.grid.get());
        state.PauseTiming();
        screen.grid.reset();
        state.ResumeTiming();
    }
}

void BarcodeScanToCartLine(benchmark::State& state)
{
    clearCart();
    qint64 n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanBarcode(shop().barcodes[int(n % shop().barcodes.size())]));
        // A receipt of twenty lines, then a new one.
        if (++n % 20 == 0) {
            state.PauseTiming();
            clearCart();
            state.ResumeTiming();
        }
    }
    clearCart();
}

void PostSale20Lines(benchmark::State& state)
{
    clearCart();
    SaleStore sales(db());
    qint64 n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 20; ++i)
            scanBarcode(shop().barcodes[int(n++ % shop().barcodes.size())]);
        SaleRequest request;
        request.payment = PaymentType::Nakit;
        request.KullaniciAdi = QStringLiteral("Gülay");
        request.KullaniciTipi = QStringLiteral("Kasiyer 1");
        state.ResumeTiming();
        QString error;
        if (!sales.post(request, nullptr, &error))
            qFatal("%s", qPrintable(error));
    }
}

// The product list's search as the user types "çikolata" one key at a time; each case is one keystroke: the
// new search handed to a list model, which reads the rows of its first screens (Qt fetches 256 at a time).
void ProductNameSearchKeystroke(benchmark::State& state)
{
    const QString typed = QStringLiteral("çikolata").left(int(state.range(0)));
    ProductStore products(db());
    QSqlQueryModel model;
    for (auto _ : state) {
        model.setQuery(products.searchByNameQuery(typed));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["rows_shown"] = double(model.rowCount());
}

// The slowest keystroke: a text no name contains, so the whole name index is searched.
void ProductNameSearchKeystrokeNoMatch(benchmark::State& state)
{
    ProductStore products(db());
    QSqlQueryModel model;
    for (auto _ : state) {
        model.setQuery(products.searchByNameQuery(QStringLiteral("çikolatax")));
        benchmark::DoNotOptimize(model.rowCount());
    }
}

// Every match of a keystroke read at once, for comparison (the search as one list of products).
void ProductNameSearchAllRows(benchmark::State& state)
{
    const QString typed = QStringLiteral("çikolata").left(int(state.range(0)));
    ProductStore products(db());
    qint64 rows = 0;
    for (auto _ : state) {
        const QList<Product> found = products.searchByName(typed);
        rows = found.size();
        benchmark::DoNotOptimize(found.constData());
    }
    state.counters["rows"] = double(rows);
}

void DaySummaryStatistics(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<SalesFigures> figures = daySummaryStatistics(db(), shop().lastDay);
        if (!figures)
            qFatal("day summary failed");
        benchmark::DoNotOptimize(figures->profit);
    }
}

void SalesHistoryStatisticsAll(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<SalesFigures> figures = salesHistoryStatistics(db(), std::nullopt);
        if (!figures)
            qFatal("sales history failed");
        benchmark::DoNotOptimize(figures->profit);
    }
}

// Measured once before any case runs, so that no other case's memory counts.
double g_peakMemoryAfterSaleScreen = 0;

void PeakMemoryWithSaleScreen(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_peakMemoryAfterSaleScreen);
    state.counters["peak_MiB"] = g_peakMemoryAfterSaleScreen;
}

// --- budgets ---

struct Budget
{
    const char* prefix; // benchmark name prefix
    double limit;       // in the unit below
    const char* unit;   // "ms" or "MiB"
};

const Budget Budgets[] = {
    {"ProgramStartToMainWindow", 1000, "ms"},  {"SaleScreenOpen448Buttons", 300, "ms"},
    {"BarcodeScanToCartLine", 2, "ms"},        {"PostSale20Lines", 15, "ms"},
    {"ProductNameSearchKeystroke", 30, "ms"},  {"DaySummaryStatistics", 50, "ms"},
    {"SalesHistoryStatisticsAll", 1500, "ms"}, {"PeakMemoryWithSaleScreen", 250, "MiB"},
};

// The console output plus, at the end, each case's median (or its only run) against its budget.
class BudgetReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            // A median replaces single runs; single runs count only while no median came.
            Figure& f = m_figures[name];
            if (median || !f.median) {
                const double ms = run.GetAdjustedRealTime() * timeUnitToMs(run.time_unit);
                const auto peak = run.counters.find("peak_MiB");
                f.value = peak != run.counters.end() ? double(peak->second) : ms;
                f.median = median;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-40s %12s %12s  %s\n", "case", "budget", "measured", "");
        for (const auto& [name, figure] : m_figures) {
            const Budget* budget = budgetOf(name);
            if (!budget)
                continue;
            std::printf("%-40s %9.0f %-3s %9.2f %-3s %s%s\n", name.c_str(), budget->limit, budget->unit, figure.value,
                        budget->unit, figure.value <= budget->limit ? "ok" : "OVER BUDGET",
                        figure.median ? "" : " (single run)");
        }
        std::printf("cores: %d\n", QThread::idealThreadCount());
    }

private:
    struct Figure
    {
        double value = 0;
        bool median = false;
    };

    static double timeUnitToMs(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kMillisecond:
            return 1;
        case benchmark::kSecond:
            return 1e3;
        }
        return 1;
    }

    static const Budget* budgetOf(const std::string& name)
    {
        for (const Budget& b : Budgets) {
            if (name.rfind(b.prefix, 0) == 0)
                return &b;
        }
        return nullptr;
    }

    std::map<std::string, Figure> m_figures;
};

// --- set-up ---

bool prepareShop(const QString& source, const QTemporaryDir& work)
{
    if (!QFile::exists(source)) {
        std::fprintf(stderr, "Büyük dükkân verisi oluşturuluyor: %s\n", qPrintable(source));
        QString error;
        ShopOptions options;
        const QString partial = source + QStringLiteral(".part");
        QFile::remove(partial);
        if (!generateShop(partial, options, &error) || !QFile::rename(partial, source)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
    }
    Shop& s = shop();
    s.folder = work.path();
    if (!QFile::copy(source, QDir(s.folder).filePath(Database::fileName()))) {
        std::fprintf(stderr, "Veritabanı kopyalanamadı: %s\n", qPrintable(source));
        return false;
    }
    const QString error = openProgramDatabase(s.folder);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    QSqlQuery q(db());
    q.exec(QStringLiteral("SELECT MAX(SatisTarihi) FROM Satislar"));
    s.lastDay = q.next() ? QDate::fromString(q.value(0).toString().left(10), Qt::ISODate) : QDate::currentDate();
    // Barcodes spread over the catalogue, as a day's scans would be.
    q.exec(QStringLiteral("SELECT SeriNumarasi FROM Urunler WHERE UrunNo % 97 = 0 ORDER BY UrunNo"));
    while (q.next())
        s.barcodes << q.value(0).toString();
    return !s.barcodes.isEmpty();
}

} // namespace
} // namespace karven::bench

int main(int argc, char** argv)
{
    using namespace karven::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Our own option first; the rest goes to Google Benchmark.
    QString source = qEnvironmentVariable("KARVEN_BENCH_DB");
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (qstrncmp(argv[i], "--db=", 5) == 0)
            source = QString::fromLocal8Bit(argv[i] + 5);
        else
            args.push_back(argv[i]);
    }
    // Medians of five runs unless asked otherwise.
    bool repetitionsGiven = false;
    for (char* a : args)
        repetitionsGiven = repetitionsGiven || qstrncmp(a, "--benchmark_repetitions", 23) == 0;
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        args.push_back(repetitions);
        args.push_back(aggregatesOnly);
    }
    int count = int(args.size());

    QApplication app(count, args.data());
    QTemporaryDir config;
    QTemporaryDir work;
    if (!config.isValid() || !work.isValid())
        return 2;
    karven::SettingsStore::setConfigDirectory(config.path());
    if (source.isEmpty())
        source = cachedShopPath();
    if (!prepareShop(source, work))
        return 1;

    {
        karven::Database::close();
        const auto window = openMainWindow();
        const SaleScreen screen = openSaleScreen();
        g_peakMemoryAfterSaleScreen = peakMemoryMiB();
    }
    benchmark::AddCustomContext("shop", source.toStdString());
    benchmark::AddCustomContext("peak memory with the sale screen open (MiB)",
                                std::to_string(g_peakMemoryAfterSaleScreen));

    benchmark::RegisterBenchmark("PeakMemoryWithSaleScreen", PeakMemoryWithSaleScreen)->Iterations(1);
    benchmark::RegisterBenchmark("ProgramStartToMainWindow", ProgramStartToMainWindow)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("SaleScreenOpen448Buttons", SaleScreenOpen448Buttons)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BarcodeScanToCartLine", BarcodeScanToCartLine)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("PostSale20Lines", PostSale20Lines)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("ProductNameSearchKeystroke", ProductNameSearchKeystroke)
        ->DenseRange(1, 8)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ProductNameSearchKeystrokeNoMatch", ProductNameSearchKeystrokeNoMatch)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("ProductNameSearchAllRows", ProductNameSearchAllRows)
        ->Arg(1)
        ->Arg(3)
        ->Arg(8)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("DaySummaryStatistics", DaySummaryStatistics)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("SalesHistoryStatisticsAll", SalesHistoryStatisticsAll)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    benchmark::Initialize(&count, args.data());
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    karven::Database::close();
    return 0;
}
