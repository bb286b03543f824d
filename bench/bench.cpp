// karven-bench [--db=PATH] [--scale=F] [--show-floor-sql] [benchmark options]: times the program's own code paths on a
// large shop.
//
// The database comes from --db, else from KARVEN_BENCH_DB, else from the cache folder, where it is generated
// once (seed 1, the scale given, 1 by default). Every run works on a copy in a temporary folder, so the cached
// shop never changes. Each case drives what the program itself runs: the program started as a process, the main
// window, the sale screen, the cashier's sale, the product list window, the low-stock list, the statistics,
// the Excel import, the backup, the scale file and the whole catalogue's inventory report.
// Each case's SQL is recorded once and run again through SQLite's C API on the same file (its raw floor). At the
// end a table gives each median beside its budget (the scale's), its floor and their ratio.
#include "ProcessMemory.h"
#include "ReceiptLayouts.h"
#include "ReportProbeCases.h"
#include "SqlFloor.h"
#include "WidgetClick.h"
#include "bench/ShopGenerator.h"
#include "catalogue/UnitURUN_LISTESI.h"
#include "catalogue/logic/BulkPriceChange.h"
#include "catalogue/logic/ExcelImport.h"
#include "catalogue/logic/PickerModels.h"
#include "catalogue/logic/ProductExport.h"
#include "customers/logic/SalesStatistics.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "platform/NumericLocale.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"
#include "quicksale/QuickSaleButton.h"
#include "quicksale/QuickSaleGrid.h"
#include "report/BuiltinReports.h"
#include "report/ReportLayout.h"
#include "report/ReportPages.h"
#include "report/ReportPainter.h"
#include "report/ReportPictures.h"
#include "report/ReportTemplateFile.h"
#include "sale/SalePayment.h"
#include "sale/UnitUrunSatis.h"
#include "sale/logic/CashierSale.h"
#include "sale/logic/ReceiptModes.h"
#include "settings/logic/DatabaseBackup.h"
#include "settings/logic/ScaleTextFile.h"
#include "shell/Mdiunit.h"
#include "shell/logic/LowStock.h"
#include "shell/logic/ProgramStart.h"
#include "spreadsheet/SpreadsheetOpener.h"
#include "spreadsheet/WorkbookWriter.h"
#include "support/CostlyPictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace karven::bench {
namespace {

// The shop every case runs on, opened as the program opens it.
struct Shop
{
    QString folder; // working folder holding veritabani.db
    QString source; // the generated shop, never opened: copied for every case that needs a fresh one
    double scale = 1;
    QDate lastDay; // the day of the last sale: the day summary's "today"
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

QString databasePath()
{
    return QDir(shop().folder).filePath(Database::fileName());
}

// Shops are generated once per scale and kept while the schema and the generator stay as they are.
QString cachedShopPath(double scale)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/karven-bench");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/shop-seed1-scale%1-schema%2-even-days.db").arg(scale).arg(Database::SchemaVersion);
}

// Nobody signs in during the benchmark, as in a shop without accounts.
Session& benchSession()
{
    static Session session;
    return session;
}

// Lets the windows paint what they were given.
void settle()
{
    QApplication::processEvents();
}

// Drops a database's files from the page cache, as after a reboot: written out first, then let go.
void evictFromPageCache(const QString& databaseFile)
{
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QByteArray path = QFile::encodeName(databaseFile + QLatin1String(suffix));
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// --- raw floors ---

// Each case's floor: its recorded statements run again through the C API, median of a few runs, in ms.
std::map<std::string, double>& floors()
{
    static std::map<std::string, double> f;
    return f;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Times statements on handle (the program's connection, so the same functions are registered); before runs each
// time when given.
bool g_showFloorSql = false;

void showStatements(const std::string& name, const QList<RecordedStatement>& statements)
{
    if (!g_showFloorSql)
        return;
    std::fprintf(stderr, "-- %s\n", name.c_str());
    for (const RecordedStatement& s : statements)
        std::fprintf(stderr, "%s; -- %lld rows\n", s.sql.left(300).constData(), qint64(s.rows));
}

void measureFloor(const std::string& name, const QList<RecordedStatement>& statements, sqlite3* handle,
                  const std::function<void()>& before = {})
{
    showStatements(name, statements);
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        if (before)
            before();
        QElapsedTimer timer;
        timer.start();
        replay(handle, statements);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    floors()[name] = median(times);
}

sqlite3* programHandle()
{
    return sql::handle(db());
}

// The statements work runs, on the program's connection and on those it opens.
QList<RecordedStatement> recorded(const std::function<void()>& work)
{
    SqlRecorder recorder(db().isOpen() ? programHandle() : nullptr);
    work();
    return recorder.statements();
}

// The floor of a start: a new connection to the file, the start's statements, closed again.
void measureStartFloor(const std::string& name, const QList<RecordedStatement>& statements, const QString& file,
                       bool cold)
{
    showStatements(name, statements);
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        if (cold)
            evictFromPageCache(file);
        QElapsedTimer timer;
        timer.start();
        sqlite3* handle = nullptr;
        sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        replay(handle, statements);
        sqlite3_close(handle);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    floors()[name] = median(times);
}

// What the program does at start (shell/Program.cpp): the database opened from the working folder, then the
// main window built and shown maximised.
std::unique_ptr<TMdiForm> openMainWindow()
{
    const QString error = openProgramDatabase(shop().folder);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    auto window = std::make_unique<TMdiForm>(benchSession());
    window->showMaximized();
    settle();
    return window;
}

// The sale screen as the program builds it once at start: constructed, registered, shown full screen,
// which loads the 448 quick-sale buttons, the name lists and the cart.
std::unique_ptr<TFormUrunSatis> openSaleScreen()
{
    std::unique_ptr<TFormUrunSatis> screen = createSaleScreen(benchSession());
    settle();
    return screen;
}

void requireAdded(const AddResult& result, const QString& barcode)
{
    if (result.outcome != AddResult::Outcome::Added)
        qFatal("barcode %s not added: %s", qPrintable(barcode), qPrintable(result.message));
}

// --- cases ---

// The statements of the whole start, recorded once (StartRecord) for the floors of the process cases.
QList<RecordedStatement>& startStatements()
{
    static QList<RecordedStatement> statements;
    return statements;
}

// The program started as the shop starts it (karven-startprobe, which is karven telling when its barcode box is
// painted), from its own copy of the shop: from the process's start until the barcode box is painted. Cold: the
// database is dropped from the page cache before each start (the program's own files stay cached).
void ProcessStartToBarcodePainted(benchmark::State& state, bool cold, bool bare = false)
{
    QTemporaryDir folder;
    QTemporaryDir config;
    QTemporaryDir runtime;
    const QString file = QDir(folder.path()).filePath(Database::fileName());
    if (!QFile::copy(databasePath(), file))
        qFatal("shop not copied for the start");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/karven-startprobe");
    const auto start = [&] {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        process.start(probe, bare ? QStringList{QStringLiteral("--bare")} : QStringList{});
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(30000))
                qFatal("karven-startprobe never painted its barcode box");
        }
        const qint64 elapsed = timer.nsecsElapsed();
        if (process.readLine().trimmed() != "painted")
            qFatal("karven-startprobe said something else");
        process.waitForFinished(30000);
        return elapsed;
    };
    start(); // the program's own files into the cache, and the database's first opening done
    for (auto _ : state) {
        if (cold)
            evictFromPageCache(file);
        state.SetIterationTime(double(start()) / 1e9);
    }
    measureStartFloor(cold ? "ProcessStartToBarcodePaintedCold" : "ProcessStartToBarcodePaintedWarm", startStatements(),
                      file, cold);
}

void ProcessStartToBarcodePaintedWarm(benchmark::State& state)
{
    ProcessStartToBarcodePainted(state, false);
}

void ProcessStartToBarcodePaintedCold(benchmark::State& state)
{
    ProcessStartToBarcodePainted(state, true);
}

// The platform's share of a start: an empty Qt program painting one box.
void ProcessStartBareQt(benchmark::State& state)
{
    ProcessStartToBarcodePainted(state, false, true);
}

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
    Database::close();
    const QList<RecordedStatement> statements = recorded([] { openMainWindow(); });
    measureStartFloor("ProgramStartToMainWindow", statements, databasePath(), false);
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
    measureFloor("SaleScreenOpen448Buttons", recorded([] { openSaleScreen(); }), programHandle());
}

// The cashier opening the sale screen again from the main window's tile: the screen is already built, so
// it is reset and shown, which reloads the buttons, the name lists and the cart.
void SaleScreenReopen(benchmark::State& state)
{
    std::unique_ptr<TFormUrunSatis> screen = openSaleScreen();
    const auto reopen = [&] {
        screen->resetForOpening();
        screen->showMaximized();
        settle();
    };
    for (auto _ : state) {
        state.PauseTiming();
        screen->hide();
        settle();
        state.ResumeTiming();
        reopen();
    }
    screen->hide();
    settle();
    measureFloor("SaleScreenReopen", recorded(reopen), programHandle());
}

// One scan at the till: the barcode's product, a new cart line, the new total.
void BarcodeScanToCartLine(benchmark::State& state)
{
    CashierSale sale(db(), benchSession());
    sale.clear();
    qint64 n = 0;
    const auto scan = [&] {
        const QString& barcode = shop().barcodes[int(n % shop().barcodes.size())];
        const AddResult result = sale.addByBarcode(barcode);
        benchmark::DoNotOptimize(sale.total());
        return std::pair(result, barcode);
    };
    for (auto _ : state) {
        const auto [result, barcode] = scan();
        state.PauseTiming();
        requireAdded(result, barcode);
        // A receipt of twenty lines, then a new one.
        if (++n % 20 == 0)
            sale.clear();
        state.ResumeTiming();
    }
    measureFloor("BarcodeScanToCartLine", recorded([&] { scan(); }), programHandle());
    sale.clear();
}

void PostSale20Lines(benchmark::State& state)
{
    CashierSale sale(db(), benchSession());
    sale.clear();
    qint64 n = 0;
    const auto fill = [&] {
        for (int i = 0; i < 20; ++i) {
            const QString& barcode = shop().barcodes[int(n++ % shop().barcodes.size())];
            requireAdded(sale.addByBarcode(barcode), barcode);
        }
    };
    const auto post = [&] {
        const SaleResult result = sale.post(PaymentType::Nakit);
        if (!result.ok)
            qFatal("%s", qPrintable(result.message));
    };
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        post();
    }
    fill();
    const QList<RecordedStatement> statements = recorded(post);
    // Each replay posts the recorded cart's sale again (the cart refilled first, untimed).
    measureFloor("PostSale20Lines", statements, programHandle(), [&] {
        sale.clear();
        fill();
    });
    sale.clear();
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

    // The floor of typing letter after typed.
    void measurePressFloor(const std::string& name, const QString& typed, QChar letter)
    {
        typedSoFar(typed);
        measureFloor(name, recorded([&] { press(letter); }), programHandle());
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
    list.measurePressFloor("ProductNameSearchKeystroke/" + std::to_string(keys) + "/", word.left(keys - 1),
                           word.at(keys - 1));
}

// The slowest keystroke before names had their trigram index: a text no name contains.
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
    list.measurePressFloor("ProductNameSearchKeystrokeNoMatch", QStringLiteral("çikolata"), u'x');
}

// The sale screen's name box "STOK ADI" as the cashier types into it, through its completer: the key's own work,
// then the event loop until the completions settle (the search's later steps run there).
struct NameBox
{
    std::unique_ptr<TFormUrunSatis> screen;
    QComboBox* box = nullptr;
    QLineEdit* line = nullptr;

    NameBox() : screen(openSaleScreen())
    {
        box = screen->findChild<QComboBox*>(QStringLiteral("urunAdi"));
        if (!box || !box->completer())
            qFatal("urunAdi or its completer not found");
        line = box->lineEdit();
        QApplication::setActiveWindow(screen.get());
        line->setFocus();
        settle();
    }

    bool searching() const { return box->completer()->model()->property("searching").toBool(); }
    int namesOffered() const { return box->completer()->completionModel()->rowCount(); }

    // One key as the keyboard gives it. The longest stretch without an answer (ms): the key's own handling with
    // what it painted, or any one pass of the event loop after it until the completions settled.
    double press(QChar letter, double* settledMs = nullptr)
    {
        QElapsedTimer all;
        all.start();
        QElapsedTimer stretch;
        stretch.start();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(line, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(line, &up);
        QApplication::processEvents();
        double longest = double(stretch.nsecsElapsed()) / 1e6;
        while (searching() && all.elapsed() < 600000) {
            stretch.restart();
            QApplication::processEvents();
            longest = std::max(longest, double(stretch.nsecsElapsed()) / 1e6);
        }
        if (settledMs)
            *settledMs = double(all.nsecsElapsed()) / 1e6;
        return longest;
    }

    // The box emptied as leaving it empties it, then typed is typed key by key.
    void typedSoFar(const QString& typed)
    {
        line->clear();
        box->completer()->popup()->hide();
        for (const QChar letter : typed)
            press(letter);
    }
};

// Each case one key of "çikolata" typed into the name box after the keys before it; the time is the longest
// stretch without an answer (a frame is 16 ms).
void SaleNameBoxKeystroke(benchmark::State& state)
{
    const QString word = QStringLiteral("çikolata");
    const int keys = int(state.range(0));
    NameBox nameBox;
    double settled = 0;
    for (auto _ : state) {
        nameBox.typedSoFar(word.left(keys - 1));
        state.SetIterationTime(nameBox.press(word.at(keys - 1), &settled) / 1000);
    }
    if (nameBox.line->text() != word.left(keys))
        qFatal("typed text not in the name box");
    state.counters["names_offered"] = double(nameBox.namesOffered());
    state.counters["settled_ms"] = settled;
}

// A letter no name holds: the search looks through the whole catalogue, a step at a time.
void SaleNameBoxKeystrokeNoMatch(benchmark::State& state)
{
    NameBox nameBox;
    double settled = 0;
    for (auto _ : state) {
        nameBox.typedSoFar(QString());
        state.SetIterationTime(nameBox.press(u'x', &settled) / 1000);
    }
    state.counters["names_offered"] = double(nameBox.namesOffered());
    state.counters["settled_ms"] = settled;
}

void measureLowStockFloor(const std::string& name)
{
    LowStockList list;
    measureFloor(name, recorded([&] { list.rebuild(db()); }), programHandle());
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
    measureLowStockFloor("LowStockRebuild");
}

// The worst case: a limit on every third product above any stock, so a third of the catalogue qualifies. The
// limits are stored as a shop would store them (committed) and put back when it ends.
class LowStockWorstCase
{
public:
    LowStockWorstCase()
    {
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("CREATE TEMP TABLE KayitliLimitler (UrunNo INTEGER PRIMARY KEY, \"LIMIT\")")) ||
            !q.exec(QStringLiteral(
                "INSERT INTO KayitliLimitler SELECT UrunNo, \"LIMIT\" FROM Urunler WHERE UrunNo % 3 = 0")) ||
            !q.exec(QStringLiteral("UPDATE Urunler SET \"LIMIT\" = 10000000 WHERE UrunNo % 3 = 0")) ||
            !q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"))) {
            qFatal("worst case not set up");
        }
    }
    ~LowStockWorstCase()
    {
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("UPDATE Urunler SET \"LIMIT\" = (SELECT k.\"LIMIT\" FROM KayitliLimitler k "
                                   "WHERE k.UrunNo = Urunler.UrunNo) WHERE UrunNo % 3 = 0")) ||
            !q.exec(QStringLiteral("DROP TABLE KayitliLimitler"))) {
            qFatal("worst case not put back: %s", qPrintable(q.lastError().text()));
        }
    }
};

void LowStockRebuildWorstCase(benchmark::State& state)
{
    LowStockWorstCase worst;
    LowStockList list;
    for (auto _ : state) {
        QString error;
        if (!list.rebuild(db(), &error))
            qFatal("%s", qPrintable(error));
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["qualifying"] = double(list.size());
    measureLowStockFloor("LowStockRebuildWorstCase");
}

// Answers "Evet" to every question, as the cashier closing the sale screen does.
class YesPrompt final : public Prompt
{
public:
    QString openFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }

protected:
    void showInformation(const QString&, const QString&, QWidget*) override {}
    void showWarning(const QString& text, const QString&, QWidget*) override { qFatal("%s", qPrintable(text)); }
    void showError(const QString& text, const QString&, QWidget*) override { qFatal("%s", qPrintable(text)); }
    bool askQuestion(const QString&, const QString&, QWidget*) override { return true; }
    bool askOkCancel(const QString&, const QString&, QWidget*) override { return true; }
};

// "KAPAT" on the sale screen, answered "Evet", in the low-stock worst case: the screen closes and the main
// window decides whether its banner blinks, staging the list that a click on the banner shows. From the click
// until the main window has painted; the staged list is waited for between runs, untimed.
void SaleScreenCloseLowStockWorstCase(benchmark::State& state)
{
    LowStockWorstCase worst;
    YesPrompt yes;
    Prompt::setPrompt(&yes);
    {
        // On the open connection: reopening it would drop the worst case's saved limits.
        auto window = std::make_unique<TMdiForm>(benchSession());
        window->showMaximized();
        std::unique_ptr<TFormUrunSatis> screen = openSaleScreen();
        window->attachSaleScreen(*screen);
        auto* kapat = screen->findChild<QWidget*>(QStringLiteral("sSpeedButton1"));
        if (!kapat)
            qFatal("sSpeedButton1 not found");
        for (auto _ : state) {
            clickInTheMiddle(kapat);
            settle();
            state.PauseTiming();
            if (screen->isVisible() || window->lowStockList().isEmpty())
                qFatal("the sale screen did not close with the banner up");
            state.counters["qualifying"] = double(window->lowStockList().size());
            screen->resetForOpening();
            screen->showMaximized();
            settle();
            state.ResumeTiming();
        }
    }
    Prompt::setPrompt(nullptr);
}

// The day summary of the last day, a day like the others of the generated history.
void DaySummaryStatistics(benchmark::State& state)
{
    const auto run = [] {
        const std::optional<SalesFigures> figures = daySummaryStatistics(db(), shop().lastDay);
        if (!figures)
            qFatal("day summary failed");
        return figures->saleCount;
    };
    qint64 sales = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(sales = run());
    state.counters["sales"] = double(sales);
    measureFloor("DaySummaryStatistics", recorded(run), programHandle());
}

void SalesHistoryStatisticsAll(benchmark::State& state)
{
    const auto run = [] {
        const std::optional<SalesFigures> figures = salesHistoryStatistics(db(), std::nullopt);
        if (!figures)
            qFatal("sales history failed");
        return figures->saleCount;
    };
    for (auto _ : state)
        benchmark::DoNotOptimize(run());
    measureFloor("SalesHistoryStatisticsAll", recorded(run), programHandle());
}

// A workbook of 10 000 products as a shop would import it: every other row a product the shop has (with a new
// price), the others new ones. Written once before the cases run.
QString g_importWorkbook;
constexpr int ImportRows = 10000;

bool writeImportWorkbook(const QString& folder)
{
    QSqlQuery q(db());
    q.exec(QStringLiteral("SELECT SeriNumarasi FROM Urunler WHERE UrunNo % 19 = 0 ORDER BY UrunNo LIMIT %1")
               .arg(ImportRows / 2));
    QStringList known;
    while (q.next())
        known << q.value(0).toString();
    QList<SheetRow> rows = {{SheetCell::text(QStringLiteral("Ürün Adı")), SheetCell::text(QStringLiteral("Barkod")),
                             SheetCell::text(QStringLiteral("Alış Fiyatı")),
                             SheetCell::text(QStringLiteral("Satış Fiyatı")), SheetCell::text(QStringLiteral("Stok")),
                             SheetCell::text(QStringLiteral("Etiket"))}};
    for (int i = 0; i < ImportRows; ++i) {
        const bool old = i % 2 == 0 && i / 2 < known.size();
        const QString barcode = old ? known.at(i / 2) : QStringLiteral("29%1").arg(i, 11, 10, QLatin1Char('0'));
        rows << SheetRow{SheetCell::text(QStringLiteral("İçe Aktarılan Ürün %1").arg(i)),
                         old ? SheetCell::text(barcode) : SheetCell::number(barcode),
                         SheetCell::number(Currency::fromRaw(10000 + i * 37)),
                         SheetCell::number(Currency::fromRaw(15000 + i * 53)),
                         SheetCell::number(QString::number(i % 50)),
                         SheetCell::text(QStringLiteral("Yerli"))};
    }
    g_importWorkbook = QDir(folder).filePath(QStringLiteral("ice-aktarim.xlsx"));
    QString error;
    if (!writeWorkbook(g_importWorkbook, QStringLiteral("Sayfa1"), rows, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

// The import window's two steps on a 10 000-row sheet: reading and checking it with labels wanted (every barcode
// looked up), then writing it in its own transaction (a savepoint per row), committed, as the program runs it.
// Each run imports into a fresh copy of the generated shop, made untimed; the shop's own copy is reopened after.
void ExcelImport10000Rows(benchmark::State& state)
{
    QTemporaryDir fresh;
    const QString copy = QDir(fresh.path()).filePath(Database::fileName());
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QString error;
        if (!QFile::copy(shop().source, copy) || !Database::switchTo(copy, &error))
            qFatal("fresh shop not opened for the import: %s", qPrintable(error));
        state.ResumeTiming();
        ExcelImport import(db());
        const ExcelImport::Load load = import.load(g_importWorkbook, true);
        if (!load.loaded)
            qFatal("import refused: %s", qPrintable(load.message));
        const ImportOutcome outcome = import.write();
        if (!outcome.committed || outcome.added + outcome.updated != ImportRows)
            qFatal("import wrote %d of %d rows: %s", outcome.added + outcome.updated, ImportRows,
                   qPrintable(outcome.error));
        state.counters["added"] = outcome.added;
        state.counters["updated"] = outcome.updated;
    }
    QString error;
    if (!Database::switchTo(databasePath(), &error))
        qFatal("shop not reopened: %s", qPrintable(error));
}

// "VERİTABANI YEDEKLE" on the large shop: the online backup of the open database, its check and the rename,
// into a folder of its own (each run replaces the one before, as a second backup of the day does).
void DatabaseBackup(benchmark::State& state)
{
    QTemporaryDir target;
    const QString chosen = QDir(target.path()).filePath(QStringLiteral("yedek"));
    for (auto _ : state) {
        // Asked about its progress as the window's progress asks it.
        const backup::Result result = backup::run(db(), chosen, shop().lastDay, [](qint64, qint64) { return true; });
        if (!result.ok)
            qFatal("backup failed: %s", qPrintable(result.message));
    }
    state.counters["MiB"] =
        double(QFileInfo(QDir(shop().folder).filePath(Database::fileName())).size()) / (1024.0 * 1024.0);
}

// Opens nothing: the export case measures the workbook, not the spreadsheet program.
class NoSpreadsheetProgram final : public SpreadsheetOpener
{
public:
    bool open(const QString&, QString*) override { return true; }
};

// "Ürünler Excel Dışa Aktar" of the whole catalogue as the product browser runs it: every product read and written
// to a new workbook, its progress asked after each product read and each row written.
void ProductExportAll(benchmark::State& state)
{
    QTemporaryDir folder;
    setWorkbookFolder(folder.path());
    NoSpreadsheetProgram opener;
    SpreadsheetOpener::setInstance(&opener);
    qint64 rows = 0;
    for (auto _ : state) {
        QString message;
        const QList<Product> products = ProductStore(db()).listing({}, &message, [] { return true; });
        if (products.isEmpty() || !exportProducts(products, &message, [&](qint64 done, qint64) {
                rows = done;
                return true;
            }))
            qFatal("export failed: %s", qPrintable(message));
        state.PauseTiming();
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(QDir(folder.path()).filePath(name));
        state.ResumeTiming();
    }
    SpreadsheetOpener::setInstance(nullptr);
    setWorkbookFolder(QString());
    state.counters["rows"] = double(rows);
}

// "Fiyatları Değiştir" over all groups (+10 %) and "Son Değişikliği Geri Al", each timed apart with the other
// untimed, so the prices end as they began.
void bulkPriceRound(benchmark::State& state, bool timeTheUndo)
{
    int products = 0;
    const auto keepGoing = [](int, int) { return true; };
    for (auto _ : state) {
        if (timeTheUndo)
            state.PauseTiming();
        const BulkPriceChange::Outcome changed = BulkPriceChange(db()).change(
            std::nullopt, Currency::fromUnits(10), priceChangeText::allGroups, QStringLiteral("10"), keepGoing);
        if (!changed.done)
            qFatal("price change failed: %s", qPrintable(changed.error));
        products = changed.changed;
        if (timeTheUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        const BulkPriceChange::Outcome undone = BulkPriceChange(db()).undo(keepGoing);
        if (!undone.done)
            qFatal("undo failed: %s", qPrintable(undone.error));
        if (!timeTheUndo)
            state.ResumeTiming();
    }
    state.counters["products"] = products;
}

void BulkPriceChangeAllGroups(benchmark::State& state)
{
    bulkPriceRound(state, false);
}

void BulkPriceUndoAllGroups(benchmark::State& state)
{
    bulkPriceRound(state, true);
}

// "TERAZİ (Txt) DOSYASI": every product sold by weight written to TERAZI.TXT in the working folder.
void ScaleTextFile(benchmark::State& state)
{
    int lines = 0;
    for (auto _ : state) {
        const ScaleFileResult result = writeScaleFile(db(), QDir(shop().folder));
        if (result.outcome != ScaleFileResult::Outcome::Written)
            qFatal("scale file: %s", qPrintable(result.message));
        lines = result.lines;
    }
    state.counters["lines"] = lines;
}

// --- receipt layout ---

// Milliseconds of this thread's processor time: what a step costs on one core, whatever else the machine runs.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Painting laid-out pages as the till prints them: into a PDF (in memory), or into the image a receipt printer of
// 203 dpi prints, page by page. Gives the processor time taken, in ms.
double paintedToPdf(const ReportPages& pages)
{
    const double start = threadMilliseconds();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&out);
        writer.setResolution(600);
        QString error;
        if (!paintReportPages(writer, pages, &error))
            qFatal("PDF not painted: %s", qPrintable(error));
    }
    return threadMilliseconds() - start;
}

// A printer's driver makes its image in strips down the page: each strip is made white and gets the objects that reach
// into it.
double paintedAt203Dpi(const ReportPages& pages)
{
    const double start = threadMilliseconds();
    constexpr double dpi = 203;
    constexpr int stripDots = 2048;
    for (int i = 0; i < pages.count(); ++i) {
        const ReportPage page = pages.page(i);
        const int width = int(std::ceil(page.size.width() / 25.4 * dpi));
        const int height = int(std::ceil(page.size.height() / 25.4 * dpi));
        QImage strip(width, stripDots, QImage::Format_RGB32);
        for (int top = 0; top < height; top += stripDots) {
            strip.fill(Qt::white);
            QPainter painter(&strip);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.translate(0, -top);
            painter.scale(dpi / 96, dpi / 96);
            const double fromMm = top / dpi * 25.4;
            const double toMm = (top + stripDots) / dpi * 25.4;
            painter.setClipRect(QRectF(0, fromMm / millimetresPerPixel, page.size.width() / millimetresPerPixel,
                                       (toMm - fromMm) / millimetresPerPixel));
            for (const PlacedObject& object : page.objects) {
                // Frames, shadows and turned texts reach a little past their boxes.
                const QRectF reach =
                    object.rect.normalized().adjusted(-5, -5, 5 + object.object.shadow, 5 + object.object.shadow);
                if (reach.bottom() >= fromMm && reach.top() <= toMm)
                    paintReportObject(painter, object);
            }
        }
    }
    return threadMilliseconds() - start;
}

// The receipt of a sale of 100 (or 1 000) cart lines laid out with a template, as the till does after the payment;
// beside the time, the most memory the layout took above what the process held before it (the peak is reset first),
// the units of work it spent against its budget, and whether the meter refused it. A receipt laid out is painted too,
// into a PDF and into a 203 dpi printer's image: the processor time of the layout and of each painting, and what a
// unit took of the layout with the costlier painting (the meter prices both).
void ReceiptLayoutLines(benchmark::State& state, const ReceiptLayout& layout, int lines)
{
    const ReportData sale = receiptSale(lines);
    // As the till finds them after the start or the template's choice: decoded beside the window.
    prepareReportPictures(layout.report, {sale});
    double most = 0;
    ReportLayoutWork work;
    ReportPages laidOut;
    double layoutMs = 0;
    for (auto _ : state) {
        QFile peak(QStringLiteral("/proc/self/clear_refs"));
        if (peak.open(QIODevice::WriteOnly))
            peak.write("5");
        peak.close();
        const double before = residentMiB();
        // As the till lays it out, into the pages it prints or shows.
        ReportPages pages;
        QString error;
        const double start = threadMilliseconds();
        if (!layoutReport(layout.report, sale, QDateTime::currentDateTime(), &pages, &error, {}, &work) &&
            !work.overBudget)
            state.SkipWithError(qPrintable(error));
        layoutMs = threadMilliseconds() - start;
        most = std::max(most, peakMemoryMiB() - before);
        benchmark::DoNotOptimize(pages);
        laidOut = pages;
    }
    state.counters["layout_cpu_ms"] = layoutMs;
    if (!work.overBudget && !laidOut.isEmpty()) {
        const double pdfMs = paintedToPdf(laidOut);
        const double imageMs = paintedAt203Dpi(laidOut);
        state.counters["pdf_cpu_ms"] = pdfMs;
        state.counters["image_cpu_ms"] = imageMs;
        state.counters["ns_per_unit"] =
            (layoutMs + std::max(pdfMs, imageMs)) * 1e6 / double(std::max<qint64>(1, work.used));
    }
    state.counters["layout_MiB"] = most;
    state.counters["units"] = double(work.used);
    state.counters["budget"] = double(work.budget);
    state.counters["used_pct"] = 100.0 * double(work.used) / double(std::max<qint64>(1, work.budget));
    state.counters["refused"] = work.overBudget ? 1 : 0;
    state.counters["rows"] = double(work.rows);
    // Whether the loader takes the template at all (1) or refuses it before the till lays it out (0).
    QString refusal;
    state.counters["accepted"] = checkReportTemplate(layout.report, &refusal) ? 1 : 0;
    if (qEnvironmentVariableIsSet("KARVEN_BENCH_SAY_REFUSALS") && !refusal.isEmpty())
        std::fprintf(stderr, "%s: %s\n", qPrintable(layout.name), qPrintable(refusal));
}

// "STOK DETAY İADE" → "Envanter Detay RAPORLA" with no filter: every product's inventory laid out as the preview keeps
// it and written as PDF, by karven-reportprobe in a process of its own on its own copy of the shop, so that its peak
// memory is the report's. The time is the layout's and the PDF's; the peak (VmHWM) goes in the table.
void InventoryReportAllProducts(benchmark::State& state)
{
    QTemporaryDir folder;
    QTemporaryDir config;
    QTemporaryDir runtime;
    if (!QFile::copy(databasePath(), QDir(folder.path()).filePath(Database::fileName())))
        qFatal("shop not copied for the inventory");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    std::map<QString, double> figures;
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/karven-reportprobe"),
                      {folder.path(), QDir(folder.path()).filePath(QStringLiteral("envanter.pdf"))});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            qFatal("karven-reportprobe failed");
        const QStringList words = QString::fromUtf8(process.readAllStandardOutput()).simplified().split(u' ');
        for (qsizetype i = 0; i + 1 < words.size(); i += 2)
            figures[words.at(i)] = words.at(i + 1).toDouble();
        state.SetIterationTime(figures[QStringLiteral("layout_s")] + figures[QStringLiteral("pdf_s")]);
    }
    for (const char* name : {"pages", "layout_pages_per_s", "pdf_pages_per_s", "packed_MiB", "longest_stretch_s",
                             "peak_MiB", "units", "budget"})
        state.counters[name] = figures[QString::fromLatin1(name)];
}

// Every product selected in the product browser → "BARKOD Bas": the rows read and the labels laid out as the run does
// before it prints, by karven-reportprobe --labels; the peak (VmHWM) goes in the table.
void LabelsAllProducts(benchmark::State& state)
{
    std::map<QString, double> figures;
    for (auto _ : state) {
        figures = runReportProbe(databasePath(), {QStringLiteral("--labels")});
        state.SetIterationTime(figures[QStringLiteral("read_s")] + figures[QStringLiteral("layout_s")]);
    }
    for (const char* name : {"pages", "longest_stretch_s", "peak_MiB"})
        state.counters[name] = figures[QString::fromLatin1(name)];
}

// The receipt templates with pictures of the first sale after a start: each is written with its pictures into a
// folder of its own, which is the working folder while the case runs.
struct PictureTemplate
{
    const char* name;
    std::function<QStringList(const QDir&)> write; // the picture files written, in the report title's order
};

bool writeNoisyJpeg(const QString& path, QSize size, bool progressive, int quality)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 7 + y * 3) & 255, (x * y) & 255, (x ^ y) & 255);
    }
    QImageWriter writer(path);
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(quality);
    return writer.write(image);
}

const std::vector<PictureTemplate>& pictureTemplates()
{
    static const std::vector<PictureTemplate> templates = {
        {"NineSmallJpegs",
         [](const QDir& here) {
             QStringList files;
             for (int i = 1; i <= 9; ++i) {
                 QImage flat(2000, 2000, QImage::Format_RGB32);
                 flat.fill(QColor(20 * i, 100, 200 - 10 * i));
                 const QString file = QStringLiteral("resim%1.jpg").arg(i);
                 if (!flat.save(here.filePath(file), "JPEG", 30))
                     qFatal("picture not written");
                 files.append(file);
             }
             return files;
         }},
        {"EmptyScansLogo",
         [](const QDir& here) {
             if (!karven::test::writeEmptyScansJpeg(here.filePath(QStringLiteral("logo.jpg")), 5990, 30000))
                 qFatal("picture not written");
             return QStringList{QStringLiteral("logo.jpg")};
         }},
        {"Photo24MP",
         [](const QDir& here) {
             if (!writeNoisyJpeg(here.filePath(QStringLiteral("foto.jpg")), QSize(6000, 4000), true, 90))
                 qFatal("picture not written");
             return QStringList{QStringLiteral("foto.jpg")};
         }},
        {"LogoBannerQr",
         [](const QDir& here) {
             const struct
             {
                 const char* file;
                 QSize size;
             } pictures[] = {{"logo.png", {400, 160}}, {"afis.png", {600, 100}}, {"kare.png", {120, 120}}};
             QStringList files;
             for (const auto& p : pictures) {
                 QImage image(p.size, QImage::Format_RGB32);
                 image.fill(Qt::darkBlue);
                 if (!image.save(here.filePath(QString::fromLatin1(p.file))))
                     qFatal("picture not written");
                 files.append(QString::fromLatin1(p.file));
             }
             return files;
         }},
    };
    return templates;
}

// A receipt output that keeps how many pictures the receipt printed, and prints nothing.
class CountingReceiptOutput : public ReceiptOutput
{
public:
    std::shared_ptr<PendingPrint> print(const ReportPages& pages, const QString&) override
    {
        printed = 0;
        for (int i = 0; i < pages.count(); ++i) {
            for (const PlacedObject& object : pages.page(i).objects) {
                if (object.object.type == ReportObject::Type::Picture && !object.picture.isNull())
                    ++printed;
            }
        }
        return PendingPrint::known({PrintAnswer::Kind::Taken, 1, {}});
    }
    int printed = 0;
};

// The first 100-line cash sale after a start, with a receipt template of pictures: the start forgets every decoded
// picture and warms the receipt's beside the window, and "NAKİT" is paid at once. The time is what the payment took
// on the window's thread (the sale posted, its receipt laid out and handed to the printer); beside it, the pictures
// that receipt printed, how long the pictures took to be ready beside the window, and the next sale's payment.
void FirstSaleAfterStart(benchmark::State& state, const PictureTemplate& pictures)
{
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        qFatal("no folder for the pictures");
    const QStringList files = pictures.write(QDir(folder.path()));
    ReportTemplate report = receiptReport();
    QList<ReportObject> objects;
    double top = 0;
    for (const QString& file : files) {
        ReportObject picture;
        picture.type = ReportObject::Type::Picture;
        picture.rect = QRectF(0, top, 50, 20);
        picture.text = file;
        objects.append(picture);
        top += 20;
    }
    report.bands.prepend(reportBand(ReportBand::Kind::ReportTitle, QStringLiteral("Resimler"), top, objects));
    if (!saveReportTemplate(QStringLiteral("resimli.sablon"), report, nullptr))
        qFatal("template not written");
    SettingsStore store;
    store.setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("1"));
    store.setValue(QStringLiteral("FisTasarim"), QStringLiteral("resimli.sablon"));
    CountingReceiptOutput output;
    SalePayment::setOutput(&output);
    CashierSale sale(db(), benchSession());
    const auto pay = [&] {
        sale.clear();
        for (int i = 0; i < 100; ++i) {
            const QString& barcode = shop().barcodes[i % shop().barcodes.size()];
            requireAdded(sale.addByBarcode(barcode), barcode);
        }
        QElapsedTimer clock;
        clock.start();
        SalePayment::pay(sale, PaymentType::Nakit);
        return double(clock.nsecsElapsed()) / 1e6;
    };
    double firstMs = 0;
    double readyS = 0;
    double nextMs = 0;
    int firstPrinted = 0;
    int nextPrinted = 0;
    for (auto _ : state) {
        clearReportPictureCache();
        QElapsedTimer started;
        started.start();
        warmReceiptPictures();
        firstMs = pay();
        firstPrinted = output.printed;
        waitForReportPicturesForTests(600000);
        readyS = double(started.nsecsElapsed()) / 1e9;
        nextMs = pay();
        nextPrinted = output.printed;
        state.SetIterationTime(firstMs / 1000);
    }
    SalePayment::setOutput(nullptr);
    store.remove(QStringLiteral("FisTasarim"));
    store.remove(QStringLiteral("NakitSatisFisi"));
    QDir::setCurrent(before);
    state.counters["pictures"] = double(files.size());
    state.counters["first_printed"] = firstPrinted;
    state.counters["ready_s"] = readyS;
    state.counters["next_ms"] = nextMs;
    state.counters["next_printed"] = nextPrinted;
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

// The README's budgets for the shop of scale 1.
const std::vector<Budget> BaseBudgets = {
    {"ProcessStartToBarcodePainted", 300, "ms"},
    {"ProgramStartToMainWindow", 1000, "ms"},
    {"SaleScreenOpen448Buttons", 300, "ms"},
    {"SaleScreenReopen", 300, "ms"},
    {"BarcodeScanToCartLine", 2, "ms"},
    {"PostSale20Lines", 15, "ms"},
    {"ProductNameSearchKeystroke", 30, "ms"},
    {"SaleNameBoxKeystroke", 16, "ms"},
    {"LowStockRebuild", 150, "ms"},
    {"DaySummaryStatistics", 50, "ms"},
    {"SalesHistoryStatisticsAll", 1500, "ms"},
    {"ExcelImport10000Rows", 3000, "ms"},
    {"SaleScreenCloseLowStockWorstCase", 50, "ms"},
    {"PeakMemoryWithSaleScreen", 250, "MiB"},
    {"DatabaseBackup", 5000, "ms"},
    {"ScaleTextFile", 500, "ms"},
    {"ReceiptLayout100Lines", 500, "ms"},
    {"FirstSaleAfterStart", 500, "ms"},
    {"InventoryReportAllProducts", 1024, "MiB"},
    {"LabelsAllProducts", 1000, "MiB"},
};

// The goals for three times the shop; every other case keeps its budget.
const std::vector<Budget> ThreeTimesGoals = {
    {"ProductNameSearchKeystrokeNoMatch", 5, "ms"}, {"ProductNameSearchKeystroke/1/", 2, "ms"},
    {"SalesHistoryStatisticsAll", 100, "ms"},       {"LowStockRebuildWorstCase", 50, "ms"},
    {"SaleScreenOpen448Buttons", 100, "ms"},        {"ProcessStartToBarcodePaintedCold", 300, "ms"},
};

const Budget* budgetOf(const std::string& name)
{
    if (shop().scale >= 3) {
        for (const Budget& b : ThreeTimesGoals) {
            if (name.rfind(b.prefix, 0) == 0)
                return &b;
        }
    }
    for (const Budget& b : BaseBudgets) {
        if (name.rfind(b.prefix, 0) == 0)
            return &b;
    }
    return nullptr;
}

// The console output plus, at the end, each case's median (or its only run) against its budget and its raw floor.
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
        std::printf("\nshop scale %g\n%-58s %10s %12s %12s %8s\n", shop().scale, "case", "budget", "measured",
                    "raw floor", "ratio");
        for (const auto& [name, figure] : m_figures) {
            const Budget* budget = budgetOf(name);
            const char* unit = budget ? budget->unit : "ms";
            const auto floor = floorOf(name);
            if (budget)
                std::printf("%-58s %7.0f %-3s %9.2f %-3s", name.c_str(), budget->limit, unit, figure.value, unit);
            else
                std::printf("%-58s %11s %9.2f %-3s", name.c_str(), "-", figure.value, unit);
            if (floor && *floor > 0)
                std::printf(" %9.2f ms %7.1fx", *floor, figure.value / *floor);
            else
                std::printf(" %12s %8s", "", "");
            std::printf("  %s%s\n",
                        !budget                         ? ""
                        : figure.value <= budget->limit ? "ok"
                                                        : "OVER BUDGET",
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

    // Floors are kept by the case's own name; the reported name may carry suffixes ("/real_time").
    static std::optional<double> floorOf(const std::string& reported)
    {
        std::optional<double> found;
        size_t longest = 0;
        for (const auto& [name, value] : floors()) {
            if (reported.rfind(name, 0) == 0 && name.size() >= longest) {
                longest = name.size();
                found = value;
            }
        }
        return found;
    }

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

    std::map<std::string, Figure> m_figures;
};

// --- set-up ---

bool prepareShop(const QString& source, const QTemporaryDir& work)
{
    if (!QFile::exists(source)) {
        std::fprintf(stderr, "Büyük dükkân verisi oluşturuluyor: %s\n", qPrintable(source));
        QString error;
        ShopOptions options;
        options.scale = shop().scale;
        const QString partial = source + QStringLiteral(".part");
        QFile::remove(partial);
        if (!generateShop(partial, options, &error) || !QFile::rename(partial, source)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
    }
    Shop& s = shop();
    s.folder = work.path();
    s.source = source;
    if (!QFile::copy(source, databasePath())) {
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

    // Our own options first; the rest goes to Google Benchmark.
    QString source = qEnvironmentVariable("KARVEN_BENCH_DB");
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (qstrncmp(argv[i], "--db=", 5) == 0)
            source = QString::fromLocal8Bit(argv[i] + 5);
        else if (qstrcmp(argv[i], "--show-floor-sql") == 0)
            g_showFloorSql = true;
        else if (qstrncmp(argv[i], "--scale=", 8) == 0)
            shop().scale = QString::fromLatin1(argv[i] + 8).toDouble();
        else
            args.push_back(argv[i]);
    }
    if (shop().scale <= 0) {
        std::fprintf(stderr, "--scale must be a positive number\n");
        return 2;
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
    karven::resetNumericLocale();
    QTemporaryDir config;
    QTemporaryDir work;
    if (!config.isValid() || !work.isValid())
        return 2;
    karven::SettingsStore::setConfigDirectory(config.path());
    if (source.isEmpty())
        source = cachedShopPath(shop().scale);
    if (!prepareShop(source, work) || !writeImportWorkbook(work.path()))
        return 1;

    {
        // The start as the program makes it, recorded for the process cases' floor; its peak memory.
        karven::Database::close();
        std::unique_ptr<karven::TMdiForm> window;
        std::unique_ptr<karven::TFormUrunSatis> screen;
        startStatements() = recorded([&] {
            window = openMainWindow();
            screen = openSaleScreen();
        });
        g_peakMemoryAfterSaleScreen = peakMemoryMiB();
    }
    benchmark::AddCustomContext("shop", source.toStdString());
    benchmark::AddCustomContext("peak memory with the sale screen open (MiB)",
                                std::to_string(g_peakMemoryAfterSaleScreen));

    const auto timed = [](const char* name, void (*fn)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    benchmark::RegisterBenchmark("PeakMemoryWithSaleScreen", PeakMemoryWithSaleScreen)->Iterations(1);
    benchmark::RegisterBenchmark("ProcessStartToBarcodePaintedWarm", ProcessStartToBarcodePaintedWarm)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("ProcessStartToBarcodePaintedCold", ProcessStartToBarcodePaintedCold)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("ProcessStartBareQt", ProcessStartBareQt)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    static const QList<ReceiptLayout> layouts = receiptLayouts();
    for (const ReceiptLayout& layout : layouts) {
        for (const int lines : {100, 1000}) {
            // The meter's cases at both sizes; the older shapes at 100 lines as before.
            if (lines == 1000 && !layout.name.startsWith(QLatin1String("Meter/")))
                continue;
            benchmark::RegisterBenchmark(
                QStringLiteral("ReceiptLayout%1Lines/%2").arg(lines).arg(layout.name).toStdString().c_str(),
                ReceiptLayoutLines, layout, lines)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        }
    }
    for (const PictureTemplate& pictures : pictureTemplates()) {
        benchmark::RegisterBenchmark(
            QStringLiteral("FirstSaleAfterStart/%1").arg(QString::fromLatin1(pictures.name)).toStdString().c_str(),
            FirstSaleAfterStart, pictures)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    timed("ProgramStartToMainWindow", ProgramStartToMainWindow);
    timed("SaleScreenOpen448Buttons", SaleScreenOpen448Buttons);
    timed("SaleScreenReopen", SaleScreenReopen);
    timed("BarcodeScanToCartLine", BarcodeScanToCartLine);
    timed("PostSale20Lines", PostSale20Lines);
    timed("ProductNameSearchKeystroke", ProductNameSearchKeystroke)->DenseRange(1, 8);
    timed("ProductNameSearchKeystrokeNoMatch", ProductNameSearchKeystrokeNoMatch);
    benchmark::RegisterBenchmark("SaleNameBoxKeystroke", SaleNameBoxKeystroke)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->DenseRange(1, 8);
    // Its search settles in seconds on a large shop.
    benchmark::RegisterBenchmark("SaleNameBoxKeystrokeNoMatch", SaleNameBoxKeystrokeNoMatch)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    timed("LowStockRebuild", LowStockRebuild);
    timed("LowStockRebuildWorstCase", LowStockRebuildWorstCase);
    timed("DaySummaryStatistics", DaySummaryStatistics);
    timed("SalesHistoryStatisticsAll", SalesHistoryStatisticsAll);
    timed("SaleScreenCloseLowStockWorstCase", SaleScreenCloseLowStockWorstCase);
    timed("ExcelImport10000Rows", ExcelImport10000Rows)->Iterations(1);
    timed("DatabaseBackup", DatabaseBackup);
    timed("ScaleTextFile", ScaleTextFile);
    timed("ProductExportAll", ProductExportAll)->Iterations(1);
    timed("BulkPriceChangeAllGroups", BulkPriceChangeAllGroups)->Iterations(1);
    timed("BulkPriceUndoAllGroups", BulkPriceUndoAllGroups)->Iterations(1);
    benchmark::RegisterBenchmark("InventoryReportAllProducts", InventoryReportAllProducts)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("LabelsAllProducts", LabelsAllProducts)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);

    benchmark::Initialize(&count, args.data());
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    karven::Database::close();
    return 0;
}
