#include "CatalogueFixture.h"
#include "support/FakeSpreadsheetOpener.h"
#include "support/ReadOnlyPath.h"
#include "support/SessionLocale.h"
#include "support/TemporaryFolder.h"
#include "support/TestEnvironment.h"

#include "catalogue/ProductExportRun.h"
#include "catalogue/logic/ProductExport.h"
#include "data/Database.h"
#include "data/NameSearch.h"
#include "data/Sql.h"
#include "spreadsheet/WorkbookFiles.h"
#include "spreadsheet/WorkbookReader.h"
#include "spreadsheet/WorkbookWriter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <atomic>

using namespace karven;
using namespace karven::test;

namespace {

class ProductExportTest : public CatalogueTest
{
protected:
    QList<Product> listed()
    {
        Product zeros = addProduct(QStringLiteral("Sıfırlı Kod"), QStringLiteral("0012345"), "12.5");
        Product ean = addProduct(QStringLiteral("Çikolata"), QStringLiteral("8690000000001"), "11.4885");
        Product bare;
        bare.UrunAdi = QStringLiteral("Grupsuz");
        products().insert(bare);
        return {ean, zeros, *products().byId(bare.UrunNo)};
    }

    FakeSpreadsheetOpener opener;
};

TEST_F(ProductExportTest, TheListedProductsGoToANewWorkbookInTheListsOrder)
{
    const QList<Product> rows = listed();
    runProductExport(rows, nullptr);
    EXPECT_TRUE(testPrompt().texts().isEmpty()) << testPrompt().texts().join(u'|').toStdString();
    ASSERT_EQ(opener.opened.size(), 1);

    const WorkbookRead read = readWorkbookSheet(opener.opened.first(), QStringLiteral("Sayfa1"));
    ASSERT_EQ(read.status, WorkbookRead::Status::Read) << read.error.toStdString();
    const auto text = [](const char* t) { return SheetCell::text(QString::fromUtf8(t)); };
    const auto number = [](qint64 n) { return SheetCell::number(QString::number(n)); };
    const SheetCell empty;
    const QList<SheetRow> expected = {
        {text("KARVEN"), empty, empty, empty, empty, empty, empty},
        {text("Ürün No"), text("Ürün Adı"), text("Barkod"), text("Grup Adı"), text("Stok Birim Miktarı"),
         text("Birim Alış Fiyatı"), text("Birim Satış Fiyatı")},
        // Barcodes stay text, so leading zeros and long codes arrive as they are.
        {number(rows[0].UrunNo), text("Çikolata"), text("8690000000001"), text("GIDA"), number(5), number(0),
         SheetCell::number(u"11.4885")},
        {number(rows[1].UrunNo), text("Sıfırlı Kod"), text("0012345"), text("GIDA"), number(5), number(0),
         SheetCell::number(u"12.5")},
        {number(rows[2].UrunNo), text("Grupsuz"), empty, empty, number(0), number(0), number(0)},
    };
    EXPECT_EQ(read.sheet.denseRows(), expected);
}

// "Ürünler Excel Dışa Aktar" in a Turkish shop's session (decimal comma) writes the workbook it writes in "C", part
// for part: the column widths and page margins keep their dot, as the format wants.
TEST_F(ProductExportTest, TheWorkbookIsTheSameInATurkishSession)
{
    KARVEN_NEED_TURKISH_SESSION();
    const QList<Product> rows = listed();
    inSession("C", [&] { runProductExport(rows, nullptr); });
    inSession(TurkishSession, [&] { runProductExport(rows, nullptr); });
    EXPECT_TRUE(testPrompt().texts().isEmpty()) << testPrompt().texts().join(u'|').toStdString();
    ASSERT_EQ(opener.opened.size(), 2);
    expectSameParts(workbookParts(opener.opened.at(1)), workbookParts(opener.opened.at(0)));
}

TEST_F(ProductExportTest, AnEmptyListOnlySaysSo)
{
    listed();
    runProductExport({}, nullptr);
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Lütfen Önce Ürün Ekleyiniz.")});
    EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Information);
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(ProductExportTest, AWorkbookThatCannotBeOpenedIsReported)
{
    opener.fail = true;
    runProductExport(listed(), nullptr);
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Error);
    EXPECT_EQ(testPrompt().texts().first(), QStringLiteral("Excel dosyası açılamadı."));
}

// The export reports each row written and goes on asking while the workbook is written out; stopped at any row, or
// after the last, it writes and opens nothing and says so.
TEST_F(ProductExportTest, AStoppedExportLeavesNoWorkbook)
{
    const QList<Product> rows = listed();
    QList<std::pair<qint64, qint64>> steps;
    QString message;
    ASSERT_TRUE(exportProducts(rows, &message, [&](qint64 done, qint64 total) {
        steps << std::pair{done, total};
        return true;
    })) << message.toStdString();
    // Two title rows, three products, then the workbook as it is written out.
    ASSERT_GE(steps.size(), 6);
    EXPECT_EQ(steps.mid(0, 5), (QList<std::pair<qint64, qint64>>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    for (qsizetype i = 5; i < steps.size(); ++i)
        EXPECT_EQ(steps.at(i), (std::pair<qint64, qint64>(5, 5)));
    ASSERT_EQ(opener.opened.size(), 1);
    ASSERT_TRUE(QFile::remove(opener.opened.takeFirst()));

    for (const int stop : {1, 4, 6}) {
        SCOPED_TRACE(stop);
        const QTemporaryDir temporary;
        const TemporaryFolderOverride pointed(temporary.path());
        int asked = 0;
        EXPECT_FALSE(exportProducts(rows, &message, [&](qint64, qint64) { return ++asked < stop; }));
        // Stopped in a row it is asked no more; stopped while the workbook is written out, until that has returned.
        if (stop <= 5)
            EXPECT_EQ(asked, stop);
        else
            EXPECT_GE(asked, stop);
        EXPECT_EQ(message, ExportCancelled);
        EXPECT_TRUE(opener.opened.isEmpty());
        for (const QString& folder : {opener.folder.path(), temporary.path()})
            EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                << folder.toStdString();
    }
}

// Products made in memory, enough to be asked a few times while the sheet is made and let go.
QList<Product> manyProducts(qsizetype count)
{
    QList<Product> many(count);
    for (qsizetype i = 0; i < many.size(); ++i) {
        many[i].UrunNo = i + 1;
        many[i].UrunAdi = QStringLiteral("Ürün %1").arg(i + 1);
        many[i].SeriNumarasi = QString::number(8690000000000 + i);
        many[i].GrupAdi = QStringLiteral("GIDA");
    }
    return many;
}

// A whole catalogue's sheet takes seconds to make and to let go: the export asks while it makes the sheet (no row
// written yet) and answers while it lets the rows go, a slice at a time, written or stopped at any step.
TEST_F(ProductExportTest, TheSheetIsMadeAndLetGoUnderTheProgress)
{
    const QList<Product> many = manyProducts(5000);
    const qsizetype total = many.size() + 2;
    QList<std::pair<qint64, qint64>> steps;
    int between = 0;
    QString message;
    ASSERT_TRUE(exportProducts(
        many, &message,
        [&](qint64 done, qint64 all) {
            steps << std::pair{done, all};
            return true;
        },
        [&] { ++between; }))
        << message.toStdString();
    ASSERT_EQ(opener.opened.size(), 1);
    ASSERT_TRUE(QFile::remove(opener.opened.takeFirst()));
    const qsizetype making = many.size() / SheetRowsPerQuestion;
    ASSERT_GE(steps.size(), making + total);
    EXPECT_EQ(steps.first(making), (QList<std::pair<qint64, qint64>>(making, std::pair<qint64, qint64>(0, total))));
    EXPECT_EQ(steps.at(making), (std::pair<qint64, qint64>(1, total)));
    const int slices = int((total + 4095) / 4096);
    EXPECT_EQ(between, slices);

    // Stopped while the sheet is made, while its rows are written and after the last: nothing written, and the rows
    // made so far let go a slice at a time all the same.
    for (const qsizetype stop : {qsizetype(2), making + 3000, making + total + 1}) {
        SCOPED_TRACE(stop);
        qsizetype asked = 0;
        between = 0;
        EXPECT_FALSE(exportProducts(
            many, &message, [&](qint64, qint64) { return ++asked < stop; }, [&] { ++between; }));
        EXPECT_EQ(message, ExportCancelled);
        EXPECT_GE(between, stop == 2 ? 1 : slices);
        EXPECT_TRUE(opener.opened.isEmpty());
        EXPECT_TRUE(QDir(opener.folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// "İptal" while the workbook is written out (a write that cannot be cut) leaves the progress up, saying that the
// export stops, and the window answering until the write has returned; then it says it was stopped, and nothing
// is written or opened.
TEST_F(ProductExportTest, StoppedWhileTheWorkbookIsWrittenOutItSaysSoAndAnswersUntilTheWriteHasReturned)
{
    // The write-out is held until the window has answered twice after the stop: however fast the machine, the
    // stop comes while the workbook is written out.
    std::atomic_bool release = false;
    workbook_detail::setWriteOutStart([&release] {
        QDeadlineTimer bound(10000); // a write-out that is never asked about goes on all the same
        while (!release && !bound.hasExpired())
            QThread::msleep(5);
    });
    const auto unhook = qScopeGuard([] { workbook_detail::setWriteOutStart({}); });
    QList<Product> many(40000);
    for (qsizetype i = 0; i < many.size(); ++i) {
        many[i].UrunNo = i + 1;
        many[i].UrunAdi = QStringLiteral("Ürün %1").arg(i + 1);
        many[i].SeriNumarasi = QString::number(8690000000000 + i);
        many[i].GrupAdi = QStringLiteral("GIDA");
    }
    const QTemporaryDir temporary;
    const TemporaryFolderOverride pointed(temporary.path());
    QWidget owner;
    owner.show();
    bool waited = false;
    int atTheEnd = 0;
    bool stopped = false;
    int answersAfter = 0;
    QStringList seenAfter;
    QTimer watch;
    watch.setInterval(0); // once each time the export lets the window answer
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* progress = owner.findChild<QProgressDialog*>(QStringLiteral("workProgress"));
        if (!progress)
            return;
        if (stopped) {
            if (++answersAfter == 2)
                release = true;
            const auto* cancel = progress->findChild<QPushButton*>();
            seenAfter << (progress->isVisible() ? progress->labelText() : QStringLiteral("(gizli)")) +
                             (cancel && cancel->isEnabled() ? QStringLiteral(" +İptal") : QString());
            if (answersAfter == 2 && qEnvironmentVariableIsSet("KARVEN_WALK_GRABS"))
                progress->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") +
                                      QStringLiteral("/exportStopping.png"));
            return;
        }
        if (!progress->isVisible()) {
            if (!waited) {
                waited = true;
                QThread::msleep(450); // the progress shows once the work has run this long
            }
            return;
        }
        // All rows done: the first such answer may still be the last row's, the next is the write-out's.
        if (progress->maximum() > 0 && progress->value() == progress->maximum() && ++atTheEnd == 2) {
            progress->findChild<QPushButton*>()->click();
            stopped = true;
        }
    });
    watch.start();
    runProductExport(many, &owner);
    watch.stop();
    ASSERT_TRUE(stopped);
    EXPECT_GE(answersAfter, 1) << "the window did not answer while the write wound down";
    EXPECT_EQ(seenAfter.join(u'|').toStdString(),
              QStringList(answersAfter, QStringLiteral("Durduruluyor…")).join(u'|').toStdString());
    EXPECT_EQ(owner.findChild<QProgressDialog*>(), nullptr) << "the progress outlived its work";
    EXPECT_EQ(testPrompt().texts(), QStringList{ExportCancelled});
    EXPECT_TRUE(opener.opened.isEmpty());
    for (const QString& folder : {opener.folder.path(), temporary.path()})
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << folder.toStdString();
}

// The export of a whole list reads its products under the same progress: asked after each one, and stopped it
// gives none.
TEST_F(ProductExportTest, TheListIsReadUnderTheProgress)
{
    const QList<Product> rows = listed();
    int asked = 0;
    QString error;
    EXPECT_EQ(products().listing({}, &error, [&] { return ++asked > 0; }).size(), rows.size());
    EXPECT_EQ(asked, rows.size());
    asked = 0;
    EXPECT_TRUE(products().listing({}, &error, [&] { return ++asked < 2; }).isEmpty());
    // The second answer stops the read; the row read goes after it, asking once more.
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(error.isEmpty());
}

// A row that counts how many of its kind are alive.
struct CountedRow
{
    static inline int alive = 0;
    CountedRow() { ++alive; }
    CountedRow(const CountedRow&) { ++alive; }
    CountedRow& operator=(const CountedRow&) = default;
    ~CountedRow() { --alive; }
};

// A read stopped after thousands of rows holds them all: they go a slice at a time, the progress asked between the
// slices (the window answers and says it stops), whether the stop came in the read or while the groups were put in
// order, and nothing is given.
TEST_F(ProductExportTest, AStoppedReadLetsItsRowsGoASliceAtATimeAskingTheProgress)
{
    constexpr int Count = 8400;
    QString error;
    ASSERT_TRUE(Database::transaction(
        db(),
        [&](QString* failure) {
            for (int i = 0; i < Count; ++i) {
                Product p;
                p.UrunAdi = QStringLiteral("Ürün %1").arg(i, 5, 10, QLatin1Char('0'));
                p.GrupAdi = i % 2 ? QStringLiteral("GIDA") : QStringLiteral("İÇECEK");
                if (!products().insert(p, failure, ProductStore::NameColumns::Later))
                    return false;
            }
            return refreshProductNameColumns(db(), failure);
        },
        &error))
        << error.toStdString();

    struct Case
    {
        const char* what;
        ProductListing::Order order;
        int stopAt;     // the answer that stops: the read asks after each row, the grouping after each group
        int heldRows;   // read when it stops
        int leastAsked; // slices let go after the stop: rows held in a list at a time, 4 096 to a slice
    };
    const int slice = 4096;
    const int half = Count / 2;
    const int halfSlices = (half + slice - 1) / slice;
    for (const Case& c : {
             Case{"by name, in the read", ProductListing::Order::ByName, 5000, 5000, (5000 + slice - 1) / slice},
             Case{"by group, in the read", ProductListing::Order::ByGroupThenName, 5000, 5000, 2},
             Case{"by group, putting the groups in order", ProductListing::Order::ByGroupThenName, Count + 1, Count,
                  2 * halfSlices},
         }) {
        SCOPED_TRACE(c.what);
        ProductListing listing;
        listing.order = c.order;
        int asked = 0;
        QList<int> aliveAtAsks; // after the stop
        const std::optional<QList<CountedRow>> rows = products().listingRows<CountedRow>(
            listing, [](const Product&) { return CountedRow(); }, &error,
            [&] {
                if (++asked > c.stopAt)
                    aliveAtAsks << CountedRow::alive;
                return asked < c.stopAt;
            });
        EXPECT_FALSE(rows);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(CountedRow::alive, 0);
        ASSERT_GE(aliveAtAsks.size(), c.leastAsked) << "the rows went without the progress asked";
        EXPECT_LT(aliveAtAsks.first(), c.heldRows);
        EXPECT_GT(aliveAtAsks.first(), 0) << "every row went before the first question";
        EXPECT_TRUE(std::is_sorted(aliveAtAsks.rbegin(), aliveAtAsks.rend()));
        EXPECT_EQ(aliveAtAsks.last(), 0);
    }
}

// Holds the database's first step until the export's progress has shown (as a read of a large shop does), then
// presses its "İptal" as the user would.
class CancelDuringTheRead
{
public:
    explicit CancelDuringTheRead(const QSqlDatabase& db) : m_handle(sql::handle(db))
    {
        sqlite3_progress_handler(m_handle, 10, &CancelDuringTheRead::step, this);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(widget);
                if (!progress || !progress->isVisible() || pressed)
                    continue;
                label = progress->labelText();
                if (auto* cancel = progress->findChild<QPushButton*>()) {
                    pressed = true;
                    cancel->click();
                }
            }
        });
        m_watch.start(10);
    }
    ~CancelDuringTheRead() { sqlite3_progress_handler(m_handle, 0, nullptr, nullptr); }
    CancelDuringTheRead(const CancelDuringTheRead&) = delete;
    CancelDuringTheRead& operator=(const CancelDuringTheRead&) = delete;

    bool pressed = false;
    QString label;

private:
    static int step(void* context)
    {
        auto* self = static_cast<CancelDuringTheRead*>(context);
        if (!self->m_held) {
            self->m_held = true;
            QThread::msleep(450); // the progress shows once the work has run this long
        }
        return 0;
    }

    sqlite3* m_handle;
    QTimer m_watch;
    bool m_held = false;
};

// The export of a list stopped while it reads the products says that it was stopped, not that there are none, and
// writes nothing.
TEST_F(ProductExportTest, StoppedDuringItsReadItSaysSo)
{
    listed();
    {
        CancelDuringTheRead cancel(db());
        runProductExport(db(), ProductListing{}, nullptr);
        EXPECT_TRUE(cancel.pressed);
        EXPECT_EQ(cancel.label, QStringLiteral("Ürünler okunuyor...\nİptal edilirse dosya yazılmaz."));
    }
    EXPECT_EQ(testPrompt().texts().join(u'|').toStdString(), ExportCancelled.toStdString());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(QDir(opener.folder.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A temporary folder that cannot take the workbook's scratch copy is named with the cause, and no empty workbook is
// left where the export would have put it, nor anything in the temporary folder.
TEST_F(ProductExportTest, AnUnwritableTemporaryFolderIsNamedAndLeavesNoWorkbook)
{
    const QList<Product> rows = listed();
    const QTemporaryDir temporary;
    {
        const ReadOnlyPath readOnly(temporary.path());
        const TemporaryFolderOverride pointed(temporary.path());
        runProductExport(rows, nullptr);
    }
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(readOnlyTemporaryFolderText(opener.folder.path(), QStringLiteral("Urunler"), temporary.path())
                    .match(testPrompt().texts().first())
                    .hasMatch())
        << testPrompt().texts().first().toStdString();
    EXPECT_TRUE(opener.opened.isEmpty());
    for (const QString& folder : {opener.folder.path(), temporary.path()})
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << folder.toStdString();
}

} // namespace
