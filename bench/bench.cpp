// karven-bench [--db=PATH] [benchmark options]: times the program's own code paths on a large shop.
//
// The database comes from --db, else from KARVEN_BENCH_DB, else from the cache folder, where it is generated
// once (seed 1, scale 1). Every run works on a copy in a temporary folder, so the cached shop never changes.
// Each case drives what the program itself runs: the main window, the sale screen, the cashier's sale, the
// product list window, the low-stock list and the statistics. At the end a table compares each median with
// its budget.
#include "bench/ShopGenerator.h"
#include "catalogue/UnitURUN_LISTESI.h"
#include "catalogue/logic/PickerModels.h"
#include "customers/logic/SalesStatistics.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "platform/SettingsStore.h"
#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleGrid.h"
#include "sale/UnitUrunSatis.h"
#include "sale/logic/CashierSale.h"
#include "shell/Mdiunit.h"
#include "shell/logic/LowStock.h"
#include "shell/logic/ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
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
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/karven-bench");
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

// Lets the windows paint what they were given.
void settle()
{
    QApplication::processEvents();
}

// What the program does at start (shell/Program.cpp): the database opened from the working folder, then the
// main window built and shown maximised.
std::unique_ptr<TMdiForm> openMainWindow()
{
    const QString error = openProgramDatabase(shop().folder);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    auto window = std::make_unique<TMdiForm>();
    window->showMaximized();
    settle();
    return window;
}

// The sale screen as the program builds it once at start: constructed, registered, shown full screen,
// which loads the 448 quick-sale buttons, the name lists and the cart.
std::unique_ptr<TFormUrunSatis> openSaleScreen()
{
    std::unique_ptr<TFormUrunSatis> screen = createSaleScreen();
    settle();
    return screen;
}

void requireAdded(const AddResult& result, const QString& barcode)
{
    if (result.outcome != AddResult::Outcome::Added)
        qFatal("barcode %s not added: %s", qPrintable(barcode), qPrintable(result.message));
}

// --- cases ---

void ProgramStartToMainWindow(benchmark::State& state)
{
    for (auto _ : state) {
        Database::close();
        std::unique_ptr<TMdiForm> window = openMainWindow();
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

void SaleScreenOpen448Buttons(benchmark::State& state)
{
    qint64 loaded = 0;
    for (auto _ : state) {
        std::unique_ptr<TFormUrunSatis> screen = openSaleScreen();
        benchmark::DoNotOptimize(screen.get());
        state.PauseTiming();
        loaded = 0;
        for (int number = 2; number <= 449; ++number) {
            if (!screen->quickSaleGrid()->button(number)->caption().isEmpty())
                ++loaded;
        }
        screen.reset();
        state.ResumeTiming();
    }
    state.counters["buttons_with_product"] = double(loaded);
}

// The cashier opening the sale screen again from the main window's tile: the screen is already built, so
// it is reset and shown, which reloads the buttons, the name lists and the cart.
void SaleScreenReopen(benchmark::State& state)
{
    std::unique_ptr<TFormUrunSatis> screen = openSaleScreen();
    for (auto _ : state) {
        state.PauseTiming();
        screen->hide();
        settle();
        state.ResumeTiming();
        screen->resetForOpening();
        screen->showMaximized();
        settle();
    }
}

// One scan at the till: the barcode's product, a new cart line, the new total.
void BarcodeScanToCartLine(benchmark::State& state)
{
    CashierSale sale(db());
    sale.clear();
    qint64 n = 0;
    for (auto _ : state) {
        const QString& barcode = shop().barcodes[int(n % shop().barcodes.size())];
        const AddResult result = sale.addByBarcode(barcode);
        benchmark::DoNotOptimize(sale.total());
        state.PauseTiming();
        requireAdded(result, barcode);
        // A receipt of twenty lines, then a new one.
        if (++n % 20 == 0)
            sale.clear();
        state.ResumeTiming();
    }
    sale.clear();
}

void PostSale20Lines(benchmark::State& state)
{
    CashierSale sale(db());
    sale.clear();
    qint64 n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 20; ++i) {
            const QString& barcode = shop().barcodes[int(n++ % shop().barcodes.size())];
            requireAdded(sale.addByBarcode(barcode), barcode);
        }
        state.ResumeTiming();
        const SaleResult result = sale.post(PaymentType::Nakit);
        if (!result.ok)
            qFatal("%s", qPrintable(result.message));
    }
}

// The product list window "Ürün/Stok Listesi" open on the whole catalogue, its name box and grid.
struct ProductList
{
    std::unique_ptr<TFormURUN_LISTESI> window;
    QLineEdit* nameBox = nullptr;

    ProductList() : window(std::make_unique<TFormURUN_LISTESI>(db(), nullptr))
    {
        window->show();
        settle();
        nameBox = window->findChild<QLineEdit*>(QStringLiteral("urunAdi"));
        if (!nameBox)
            qFatal("urunAdi not found");
    }

    // The name box holds typed; the list shows its search.
    void typedSoFar(const QString& typed)
    {
        nameBox->setText(typed);
        nameBox->end(false);
        window->model()->search(typed);
        settle();
    }

    // One key as the keyboard gives it: the box's text edited, the search run and the grid painted with
    // its first screen of rows.
    void press(QChar letter)
    {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(nameBox, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(nameBox, &up);
        settle();
    }
};

// The product list's name search as the user types "çikolata" one key at a time; each case is one
// keystroke, from the key to the grid painted with the first rows.
void ProductNameSearchKeystroke(benchmark::State& state)
{
    const QString word = QStringLiteral("çikolata");
    const int keys = int(state.range(0));
    ProductList list;
    for (auto _ : state) {
        state.PauseTiming();
        list.typedSoFar(word.left(keys - 1));
        state.ResumeTiming();
        list.press(word.at(keys - 1));
    }
    if (list.nameBox->text() != word.left(keys))
        qFatal("typed text not in the name box");
    state.counters["rows_shown"] = double(list.window->model()->rowCount());
}

// The slowest keystroke: a text no name contains, so the whole name index is searched.
void ProductNameSearchKeystrokeNoMatch(benchmark::State& state)
{
    ProductList list;
    for (auto _ : state) {
        state.PauseTiming();
        list.typedSoFar(QStringLiteral("çikolata"));
        state.ResumeTiming();
        list.press(u'x');
    }
    state.counters["rows_shown"] = double(list.window->model()->rowCount());
}

// The main window's low-stock list rebuilt from the products, on the generated shop.
void LowStockRebuild(benchmark::State& state)
{
    LowStockList list;
    for (auto _ : state) {
        QString error;
        if (!list.rebuild(db(), &error))
            qFatal("%s", qPrintable(error));
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["qualifying"] = double(list.size());
}

// The worst case: a limit on every third product above any stock, so tens of thousands qualify. The change
// is rolled back afterwards.
void LowStockRebuildWorstCase(benchmark::State& state)
{
    QSqlQuery q(db());
    q.prepare(QStringLiteral("UPDATE Urunler SET \"LIMIT\" = ? WHERE UrunNo % 3 = 0"));
    q.addBindValue(sql::money(Currency::fromUnits(1000)));
    if (!db().transaction() || !q.exec())
        qFatal("worst case not set up");
    LowStockList list;
    for (auto _ : state) {
        QString error;
        if (!list.rebuild(db(), &error))
            qFatal("%s", qPrintable(error));
        benchmark::DoNotOptimize(list.size());
    }
    db().rollback();
    state.counters["qualifying"] = double(list.size());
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
    {"ProgramStartToMainWindow", 1000, "ms"},
    {"SaleScreenOpen448Buttons", 300, "ms"},
    {"SaleScreenReopen", 300, "ms"},
    {"BarcodeScanToCartLine", 2, "ms"},
    {"PostSale20Lines", 15, "ms"},
    {"ProductNameSearchKeystroke", 30, "ms"},
    {"LowStockRebuild", 150, "ms"},
    {"DaySummaryStatistics", 50, "ms"},
    {"SalesHistoryStatisticsAll", 1500, "ms"},
    {"PeakMemoryWithSaleScreen", 250, "MiB"},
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
        const auto screen = openSaleScreen();
        g_peakMemoryAfterSaleScreen = peakMemoryMiB();
    }
    benchmark::AddCustomContext("shop", source.toStdString());
    benchmark::AddCustomContext("peak memory with the sale screen open (MiB)",
                                std::to_string(g_peakMemoryAfterSaleScreen));

    const auto timed = [](const char* name, void (*fn)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    benchmark::RegisterBenchmark("PeakMemoryWithSaleScreen", PeakMemoryWithSaleScreen)->Iterations(1);
    timed("ProgramStartToMainWindow", ProgramStartToMainWindow);
    timed("SaleScreenOpen448Buttons", SaleScreenOpen448Buttons);
    timed("SaleScreenReopen", SaleScreenReopen);
    timed("BarcodeScanToCartLine", BarcodeScanToCartLine);
    timed("PostSale20Lines", PostSale20Lines);
    timed("ProductNameSearchKeystroke", ProductNameSearchKeystroke)->DenseRange(1, 8);
    timed("ProductNameSearchKeystrokeNoMatch", ProductNameSearchKeystrokeNoMatch);
    timed("LowStockRebuild", LowStockRebuild);
    timed("LowStockRebuildWorstCase", LowStockRebuildWorstCase);
    timed("DaySummaryStatistics", DaySummaryStatistics);
    timed("SalesHistoryStatisticsAll", SalesHistoryStatisticsAll);

    benchmark::Initialize(&count, args.data());
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    karven::Database::close();
    return 0;
}
