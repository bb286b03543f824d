// The product list with 100 000 products: opening it, and one search per keystroke, each until the first
// screen of rows is there. "Indexed" adds an index on the names in Turkish order.
#include "catalogue/logic/PickerModels.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace karven;

namespace {

// A temporary shop database holding 100 000 generated products, kept for the whole run; the folder
// owns the file.
struct Catalogue
{
    QTemporaryDir dir;
    QSqlDatabase db;

    explicit Catalogue(bool indexed)
    {
        const QString path = dir.filePath(Database::fileName());
        QString error;
        Database::create(path, &error);
        // Distinct connection names let the plain and indexed catalogues stay open side by side.
        const QString connection = indexed ? QStringLiteral("indexed") : QStringLiteral("plain");
        db = Database::open(path, connection).db;
        const char* words[] = {"Ekmek", "Peynir", "Şeker",   "Çay",     "Kahve",    "Süt",     "Yoğurt",
                               "İrmik", "Un",     "Makarna", "Pirinç",  "Zeytin",   "Domates", "Biber",
                               "Ayran", "Gazoz",  "Su",      "Bisküvi", "Çikolata", "Lokum"};
        // A fixed seed gives every run the same product names.
        QRandomGenerator random(42);
        // One transaction around all 100 000 inserts, so the filling is not committed row by row.
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, StoktakiBirimMiktari, GrupAdi, "
                                      "BirimSatisFiyati) VALUES (?, ?, 50000, 'GENEL', 125000)"));
        for (int i = 0; i < 100000; ++i) {
            // Names take the shape "Çay Lokum 417 gr": two of the 20 words, repeats allowed, and a
            // number below 1000.
            insert.addBindValue(
                QStringLiteral("%1 %2 %3 gr")
                    .arg(QString::fromUtf8(words[random.bounded(20)]), QString::fromUtf8(words[random.bounded(20)]))
                    .arg(random.bounded(1000)));
            // Serial numbers run from 72000000 to 72099999, one per product.
            insert.addBindValue(QString::number(72000000 + i));
            insert.exec();
        }
        db.commit();
        // The index is built after the commit, so the inserts never maintain it.
        if (indexed)
            QSqlQuery(db).exec(QStringLiteral("CREATE INDEX bench_UrunAdi ON Urunler (UrunAdi COLLATE TURKCE)"));
    }
};

// Function-local statics: the first call builds both catalogues, plain first, and later calls
// reuse them.
Catalogue& catalogue(bool indexed)
{
    static Catalogue plain(false);
    static Catalogue withIndex(true);
    return indexed ? withIndex : plain;
}

void openList(benchmark::State& state)
{
    // The model is built outside the timed loop, so only the listing is measured.
    ProductListModel model(catalogue(state.range(0)).db);
    for (auto _ : state) {
        model.showAll();
        benchmark::DoNotOptimize(model.rowCount());
    }
}

// Typing "şeker", one search per key; then a text no product has.
void searchPerKeystroke(benchmark::State& state)
{
    ProductListModel model(catalogue(state.range(0)).db);
    const QStringList keystrokes = {QStringLiteral("ş"),    QStringLiteral("şe"),    QStringLiteral("şek"),
                                    QStringLiteral("şeke"), QStringLiteral("şeker"), QStringLiteral("şekerx")};
    // range(1), from 0 to 5, picks how much of the word has been typed.
    const QString text = keystrokes.at(state.range(1));
    for (auto _ : state) {
        model.search(text);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetLabel(text.toStdString());
}

} // namespace

BENCHMARK(openList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
// Twelve runs: each of the six texts against both catalogues.
BENCHMARK(searchPerKeystroke)->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4, 5}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The application object exists before any benchmark builds a catalogue.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
