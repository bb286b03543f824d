#include "CatalogueFixture.h"
#include "support/Money.h"

#include "support/ReadOnlyPath.h"
#include "support/db/StatementCounter.h"

#include "catalogue/logic/BulkPriceChange.h"
#include "data/DatabaseCommitHook.h"
#include "data/PriceChangeStore.h"
#include "platform/Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <array>
#include <atomic>
#include <tuple>

using namespace karven;
using namespace karven::test;

namespace {

TEST(BulkPriceArithmetic, NewPricesAreExactToFourPlaces)
{
    const struct
    {
        const char* price;
        const char* rate;
        const char* raised;
    } cases[] = {
        {"9.99", "15", "11.4885"},   {"12.35", "10", "13.585"},  {"12.3456", "-99", "0.1235"},
        {"10", "2.5", "10.25"},      {"100", "-99", "1"},        {"0", "50", "0"},
        {"0.0001", "50", "0.0002"},  {"0.0003", "50", "0.0004"}, // halves to the even neighbour
        {"11.4885", "0", "11.4885"}, {"-4", "10", "-4.4"},       {"99999999.99", "0", "99999999.99"},
    };
    for (const auto& c : cases) {
        const std::optional<Currency> raised = raisedPrice(money(c.price), money(c.rate));
        ASSERT_TRUE(raised) << c.price << " " << c.rate;
        EXPECT_EQ(*raised, money(c.raised)) << c.price << " " << c.rate;
    }
    EXPECT_FALSE(raisedPrice(money("99999999.99"), money("1")));
    EXPECT_FALSE(raisedPrice(money("5"), money("99999999999999")));
}

TEST(BulkPriceArithmetic, TheRateIsATurkishDecimalAboveMinusHundred)
{
    const struct
    {
        const char* text;
        std::optional<const char*> rate;
    } cases[] = {
        {"10", "10"}, {"-5", "-5"}, {"2,5", "2.5"}, {"-99,99", "-99.99"}, {"1000", "1000"}, {"", {}},
        {"abc", {}},  {"2.5", {}},  {"-", {}},      {"-100", {}},         {"-150", {}},     {"-100,5", {}},
    };
    for (const auto& c : cases) {
        QString message;
        const std::optional<Currency> rate = parsePriceRate(QString::fromUtf8(c.text), &message);
        EXPECT_EQ(rate.has_value(), c.rate.has_value()) << c.text;
        if (rate && c.rate) {
            EXPECT_EQ(*rate, money(*c.rate)) << c.text;
        }
        EXPECT_EQ(message.isEmpty(), c.rate.has_value()) << c.text;
    }
}

class BulkPriceChangeTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // GIDA is group 2, İÇECEK group 3.
        bread = addProduct(QStringLiteral("Ekmek"), QStringLiteral("101"), "9.99");
        cheese = addProduct(QStringLiteral("Peynir"), QStringLiteral("102"), "12.35");
        database.exec(QStringLiteral("UPDATE Urunler SET BirimSatisFiyati2 = 110000 WHERE SeriNumarasi = '102'"));
        tea = addProduct(QStringLiteral("Çay"), QStringLiteral("103"), "40");
        database.exec(QStringLiteral("UPDATE Urunler SET KategoriNo = 3 WHERE SeriNumarasi = '103'"));
    }

    // The settings folder, to make it refuse writes.
    static QString settingsFolder()
    {
        const QString folder = QFileInfo(SettingsStore(SettingsStore::Application::System).filePath()).absolutePath();
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    static std::pair<QString, QString> settingsCopy()
    {
        return {settings::PriceUndoScope.value(), settings::PriceUndoRate.value()};
    }

    std::pair<Currency, Currency> prices(const Product& p)
    {
        const std::optional<Product> now = products().byId(p.UrunNo);
        EXPECT_TRUE(now);
        return {now->BirimSatisFiyati, now->BirimSatisFiyati2};
    }

    Product bread, cheese, tea;
};

TEST_F(BulkPriceChangeTest, ChangeAndUndoOfOneGroup)
{
    BulkPriceChange change(db());
    QList<std::pair<int, int>> steps;
    const BulkPriceChange::Outcome done =
        change.change(2, money("15"), QStringLiteral("GIDA"), QStringLiteral("15"), [&](int n, int total) {
            steps << std::pair{n, total};
            return true;
        });
    ASSERT_TRUE(done.done) << done.error.toStdString();
    EXPECT_EQ(done.changed, 2);
    // Asked with each product read, before the selection's size is known, then with each product changed, and with
    // every product done while the commit puts them on the disk (at least once, before it commits).
    ASSERT_GE(steps.size(), 5);
    EXPECT_EQ(steps.first(4), (QList<std::pair<int, int>>{{0, 0}, {0, 0}, {1, 2}, {2, 2}}));
    const QList<std::pair<int, int>> committing(steps.size() - 4, std::pair{2, 2});
    EXPECT_EQ(steps.sliced(4), committing);
    EXPECT_EQ(prices(bread), std::pair(money("11.4885"), money("11.4885")));
    EXPECT_EQ(prices(cheese), std::pair(money("14.2025"), money("12.65")));
    EXPECT_EQ(prices(tea), std::pair(money("40"), money("40"))); // another group
    const PriceChangeRecord record = PriceChangeRecord::read(db());
    EXPECT_EQ(record.scope, QStringLiteral("GIDA"));
    EXPECT_EQ(record.rate, QStringLiteral("15"));
    EXPECT_EQ(PriceChangeStore(db()).entries().size(), 2);

    const BulkPriceChange::Outcome undone = change.undo();
    ASSERT_TRUE(undone.done) << undone.error.toStdString();
    EXPECT_EQ(undone.changed, 2);
    EXPECT_TRUE(undone.keptByHand.isEmpty());
    EXPECT_EQ(prices(bread), std::pair(money("9.99"), money("9.99")));
    EXPECT_EQ(prices(cheese), std::pair(money("12.35"), money("11")));
    EXPECT_FALSE(PriceChangeRecord::read(db()).present());
    EXPECT_TRUE(PriceChangeStore(db()).entries().isEmpty());
}

// Stopped at its progress, a change leaves every price and the last change's record as they were, and so does an
// undo stopped the same way.
TEST_F(BulkPriceChangeTest, AStoppedChangeOrUndoChangesNothing)
{
    BulkPriceChange change(db());
    ASSERT_TRUE(change.change(3, money("10"), QStringLiteral("İÇECEK"), QStringLiteral("10")).done);
    const auto before = std::tuple(prices(bread), prices(cheese), prices(tea));
    const auto state = [&] { return std::tuple(prices(bread), prices(cheese), prices(tea)); };
    const auto stopAt = [](int stop) { return [stop](int done, int) { return done < stop; }; };

    for (const int stop : {1, 3}) {
        SCOPED_TRACE(stop);
        const BulkPriceChange::Outcome stopped =
            change.change(std::nullopt, money("20"), priceChangeText::allGroups, QStringLiteral("20"), stopAt(stop));
        EXPECT_FALSE(stopped.done);
        EXPECT_TRUE(stopped.cancelled);
        EXPECT_EQ(stopped.error, priceChangeText::changeCancelled);
        EXPECT_EQ(stopped.changed, 0);
        EXPECT_EQ(state(), before);
        const PriceChangeRecord record = PriceChangeRecord::read(db());
        EXPECT_EQ(record.scope, QStringLiteral("İÇECEK")) << "the earlier change can still be taken back";
        EXPECT_EQ(PriceChangeStore(db()).entries().size(), 1);
    }

    const BulkPriceChange::Outcome stopped = change.undo(stopAt(1));
    EXPECT_FALSE(stopped.done);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.error, priceChangeText::undoCancelled);
    EXPECT_EQ(state(), before);
    EXPECT_TRUE(PriceChangeRecord::read(db()).present());
    ASSERT_TRUE(change.undo().done);
    EXPECT_EQ(prices(tea), std::pair(money("40"), money("40")));
}

// The change and its undo ask their progress from the start: with each product (and each record of the change) read,
// before any price is written, so the window answers while a whole catalogue is read; a stop there changes nothing.
TEST_F(BulkPriceChangeTest, TheProgressIsAskedWhileTheProductsAreRead)
{
    BulkPriceChange change(db());
    const auto state = [&] { return std::tuple(prices(bread), prices(cheese), prices(tea)); };
    for (const bool undo : {false, true}) {
        SCOPED_TRACE(undo ? "undo" : "change");
        const auto run = [&](const BulkPriceChange::Progress& progress) {
            return undo ? change.undo(progress)
                        : change.change(std::nullopt, money("10"), priceChangeText::allGroups, QStringLiteral("10"),
                                        progress);
        };
        // Stopped at the first ask: nothing read further, nothing written.
        const auto before = state();
        int asked = 0;
        const BulkPriceChange::Outcome stopped = run([&](int, int) { return ++asked > 1; });
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(stopped.cancelled);
        EXPECT_EQ(stopped.error, undo ? priceChangeText::undoCancelled : priceChangeText::changeCancelled);
        EXPECT_EQ(state(), before);

        const StatementCounter writes(db(), QStringLiteral("UPDATE Urunler"),
                                      TraceWatch::Connections::AndOpenedMeanwhile);
        ASSERT_TRUE(writes.isWatching());
        int askedBeforeTheFirstWrite = 0;
        const BulkPriceChange::Outcome done = run([&](int, int) {
            askedBeforeTheFirstWrite += writes.count() == 0 ? 1 : 0;
            return true;
        });
        ASSERT_TRUE(done.done) << done.error.toStdString();
        // Three products read; the undo reads the change's three records first.
        EXPECT_EQ(askedBeforeTheFirstWrite, undo ? 6 : 3);
    }
}

// A whole catalogue's prices take a second or more to put on the disk and commit, and as long to fold back into the
// file after it: each step runs apart while the progress goes on being asked, with every product done. A stop while
// the log goes on the disk takes the change (or the undo) back; once the commit began, it is whole. Each step is held
// here until the progress has been asked a few times.
TEST_F(BulkPriceChangeTest, TheProgressIsAskedWhileTheCommitPutsThePricesOnTheDisk)
{
    std::atomic<int> asked = 0;
    std::atomic<int> step = 0; // of the commit, the one held: 1 the log put on the disk, 2 the commit, 3 the fold
    std::array<std::atomic<int>, 3> askedWhileHeld{};
    database_detail::setCommitStepStart([&] {
        const int held = step++;
        const int before = asked.load();
        QElapsedTimer waited;
        waited.start();
        while (asked.load() < before + 3 && waited.elapsed() < 5000)
            QThread::msleep(5);
        askedWhileHeld.at(held) = asked.load() - before;
    });
    const auto unhook = qScopeGuard([] { database_detail::setCommitStepStart({}); });

    BulkPriceChange change(db());
    const std::pair<Currency, Currency> breadBefore = prices(bread);
    const std::pair<Currency, Currency> breadAfter{money("10.989"), money("10.989")};
    struct Case
    {
        const char* what;
        bool undo;
        int stopInStep; // 0: none
        bool done;
        std::pair<Currency, Currency> breadAfter;
        int stepsHeld;
    };
    for (const Case& c : {
             Case{"a change stopped while it goes on the disk", false, 1, false, breadBefore, 1},
             Case{"a change stopped while it commits", false, 2, true, breadAfter, 3},
             Case{"its undo stopped while it goes on the disk", true, 1, false, breadAfter, 1},
             Case{"its undo", true, 0, true, breadBefore, 3},
             Case{"a change stopped while it is folded into the file", false, 3, true, breadAfter, 3},
         }) {
        SCOPED_TRACE(c.what);
        asked = 0;
        step = 0;
        for (std::atomic<int>& held : askedWhileHeld)
            held = 0;
        const BulkPriceChange::Progress progress = [&](int done, int total) {
            ++asked;
            if (step > 0) {
                EXPECT_EQ(done, total);
                EXPECT_EQ(total, 3);
            }
            return c.stopInStep == 0 || step != c.stopInStep;
        };
        const BulkPriceChange::Outcome outcome =
            c.undo
                ? change.undo(progress)
                : change.change(std::nullopt, money("10"), priceChangeText::allGroups, QStringLiteral("10"), progress);
        EXPECT_EQ(step.load(), c.stepsHeld);
        for (int held = 0; held < c.stepsHeld; ++held)
            EXPECT_GE(askedWhileHeld.at(held).load(), 3)
                << "the progress was not asked while step " << held + 1 << " ran";
        EXPECT_EQ(outcome.done, c.done) << outcome.error.toStdString();
        EXPECT_EQ(outcome.cancelled, !c.done);
        if (!c.done) {
            EXPECT_EQ(outcome.error, c.undo ? priceChangeText::undoCancelled : priceChangeText::changeCancelled);
        }
        EXPECT_EQ(prices(bread), c.breadAfter);
        EXPECT_EQ(PriceChangeRecord::read(db()).present(), c.breadAfter == breadAfter);
    }
}

// Undo gives back the logged prices exactly, also where dividing by the rate would not (12,3456 lowered by 99).
TEST_F(BulkPriceChangeTest, UndoRestoresWhatWasLoggedNotWhatDividingGives)
{
    database.exec(QStringLiteral("UPDATE Urunler SET BirimSatisFiyati = 123456, BirimSatisFiyati2 = NULL "
                                 "WHERE SeriNumarasi = '103'"));
    BulkPriceChange change(db());
    ASSERT_TRUE(change.change(std::nullopt, money("-99"), priceChangeText::allGroups, QStringLiteral("-99")).done);
    EXPECT_EQ(prices(tea), std::pair(money("0.1235"), money("0")));
    ASSERT_TRUE(change.undo().done);
    EXPECT_EQ(prices(tea), std::pair(money("12.3456"), money("0"))); // an empty price reads and stays 0
    EXPECT_EQ(prices(bread), std::pair(money("9.99"), money("9.99")));
}

TEST_F(BulkPriceChangeTest, AProductRepricedByHandKeepsItsPriceAndIsNamed)
{
    BulkPriceChange change(db());
    ASSERT_TRUE(change.change(std::nullopt, money("15"), priceChangeText::allGroups, QStringLiteral("15")).done);
    products().setSalePrices(cheese.UrunNo, money("20"), money("14.2025"));
    const BulkPriceChange::Outcome undone = change.undo();
    ASSERT_TRUE(undone.done);
    EXPECT_EQ(undone.changed, 2);
    EXPECT_EQ(undone.keptByHand, QStringList{QStringLiteral("Peynir")});
    EXPECT_EQ(prices(cheese), std::pair(money("20"), money("14.2025")));
    EXPECT_EQ(prices(bread), std::pair(money("9.99"), money("9.99")));
    EXPECT_EQ(prices(tea), std::pair(money("40"), money("40")));
    EXPECT_EQ(BulkPriceChange::undoneMessage(undone),
              QStringLiteral("Değişiklik Geri Alındı.\r\nFiyatı değişiklikten sonra ayrıca değiştirilmiş 1 ürün olduğu "
                             "gibi bırakıldı:\r\nPeynir"));
}

TEST_F(BulkPriceChangeTest, OnlyTheLastChangeIsUndone)
{
    BulkPriceChange change(db());
    ASSERT_TRUE(change.change(std::nullopt, money("10"), priceChangeText::allGroups, QStringLiteral("10")).done);
    ASSERT_TRUE(change.change(3, money("50"), QStringLiteral("İÇECEK"), QStringLiteral("50")).done);
    EXPECT_EQ(PriceChangeRecord::read(db()).scope, QStringLiteral("İÇECEK"));
    ASSERT_TRUE(change.undo().done);
    EXPECT_EQ(prices(tea), std::pair(money("44"), money("44")));
    EXPECT_EQ(prices(bread), std::pair(money("10.989"), money("10.989")));
}

TEST_F(BulkPriceChangeTest, AnEmptySelectionStillRecordsTheChange)
{
    database.exec(QStringLiteral("INSERT INTO Kategoriler (KategoriAdi) VALUES ('BOŞ GRUP')"));
    BulkPriceChange change(db());
    const BulkPriceChange::Outcome done =
        change.change(4, money("10"), QStringLiteral("BOŞ GRUP"), QStringLiteral("10"));
    ASSERT_TRUE(done.done);
    EXPECT_EQ(done.changed, 0);
    EXPECT_TRUE(PriceChangeRecord::read(db()).present());
    EXPECT_TRUE(change.undo().done);
    EXPECT_FALSE(PriceChangeRecord::read(db()).present());
}

// A change that cannot finish changes nothing and leaves the earlier record as it was.
TEST_F(BulkPriceChangeTest, AFailedChangeChangesNothing)
{
    BulkPriceChange change(db());
    ASSERT_TRUE(change.change(2, money("10"), QStringLiteral("GIDA"), QStringLiteral("10")).done);
    products().setSalePrices(tea.UrunNo, money("99999999"), money("1"));

    const BulkPriceChange::Outcome tooHigh =
        change.change(std::nullopt, money("1"), priceChangeText::allGroups, QStringLiteral("1"));
    EXPECT_FALSE(tooHigh.done);
    EXPECT_TRUE(tooHigh.error.contains(QStringLiteral("\"Çay\""))) << tooHigh.error.toStdString();

    database.exec(QStringLiteral("CREATE TRIGGER locked BEFORE UPDATE OF BirimSatisFiyati ON Urunler "
                                 "WHEN OLD.SeriNumarasi = '102' BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    const BulkPriceChange::Outcome refused = change.change(2, money("5"), QStringLiteral("GIDA"), QStringLiteral("5"));
    EXPECT_FALSE(refused.done);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("kilitli"))) << refused.error.toStdString();

    EXPECT_FALSE(change.change(std::nullopt, money("-100"), priceChangeText::allGroups, QStringLiteral("-100")).done);

    EXPECT_EQ(prices(bread), std::pair(money("10.989"), money("10.989")));
    EXPECT_EQ(prices(tea), std::pair(money("99999999"), money("1")));
    EXPECT_EQ(PriceChangeRecord::read(db()).scope, QStringLiteral("GIDA"));
    EXPECT_EQ(PriceChangeStore(db()).entries().size(), 2);
}

// Issue: the second price alone repriced by hand is a hand price too: the product keeps both its prices.
TEST_F(BulkPriceChangeTest, AProductWhoseSecondPriceAloneWasRepricedKeepsItsPrices)
{
    BulkPriceChange change(db());
    ASSERT_TRUE(change.change(2, money("10"), QStringLiteral("GIDA"), QStringLiteral("10")).done);
    ASSERT_EQ(prices(cheese), std::pair(money("13.585"), money("12.1")));
    products().setSalePrices(cheese.UrunNo, money("13.585"), money("15"));
    const BulkPriceChange::Outcome undone = change.undo();
    ASSERT_TRUE(undone.done);
    EXPECT_EQ(undone.changed, 1);
    EXPECT_EQ(undone.keptByHand, QStringList{QStringLiteral("Peynir")});
    EXPECT_EQ(prices(cheese), std::pair(money("13.585"), money("15")));
    EXPECT_EQ(prices(bread), std::pair(money("9.99"), money("9.99")));
}

// The database's record decides what can be undone and what the question names, whatever the settings' copy
// says: a program killed between the commit and the settings write, a settings folder that refuses writes, and
// a copy left by another program all give the same answers.
TEST_F(BulkPriceChangeTest, TheRecordInTheDatabaseDecidesNotTheSettings)
{
    BulkPriceChange change(db());
    // The change commits, the settings write fails after it: as if the program died between the two.
    {
        ReadOnlyPath readOnly(settingsFolder());
        const BulkPriceChange::Outcome done =
            change.change(2, money("15"), QStringLiteral("GIDA"), QStringLiteral("15"));
        ASSERT_TRUE(done.done) << done.error.toStdString();
        EXPECT_TRUE(done.copyError.startsWith(QStringLiteral("Son fiyat değişikliğinin kaydı ayarlara yazılamadı")))
            << done.copyError.toStdString();
    }
    EXPECT_EQ(settingsCopy(), std::pair(QString(), QString()));
    PriceChangeRecord record = PriceChangeRecord::read(db());
    ASSERT_TRUE(record.present());
    EXPECT_EQ(record.scope, QStringLiteral("GIDA"));
    EXPECT_EQ(record.rate, QStringLiteral("15"));

    // The undo commits and its settings write fails: the copy still names the change, nothing is left to undo.
    ASSERT_TRUE(change.undo().done);
    ASSERT_EQ(prices(bread), std::pair(money("9.99"), money("9.99")));
    ASSERT_TRUE(change.change(2, money("15"), QStringLiteral("GIDA"), QStringLiteral("15")).done);
    EXPECT_EQ(settingsCopy(), std::pair(QStringLiteral("GIDA"), QStringLiteral("15")));
    {
        ReadOnlyPath readOnly(settingsFolder());
        const BulkPriceChange::Outcome undone = change.undo();
        ASSERT_TRUE(undone.done) << undone.error.toStdString();
        EXPECT_EQ(undone.changed, 2);
        EXPECT_FALSE(undone.copyError.isEmpty());
        EXPECT_EQ(BulkPriceChange::undoneMessage(undone), priceChangeText::undone);
    }
    EXPECT_EQ(settingsCopy(), std::pair(QStringLiteral("GIDA"), QStringLiteral("15")));
    EXPECT_FALSE(PriceChangeRecord::read(db()).present());
    const std::pair<Currency, Currency> before = prices(bread);
    const BulkPriceChange::Outcome again = change.undo();
    EXPECT_FALSE(again.done);
    EXPECT_TRUE(again.nothingToUndo);
    EXPECT_EQ(prices(bread), before) << "an undo the settings still announce changes nothing";
}

// A change over an older record: cut short inside its transaction it leaves the older record and its question
// whole; committed but cut short before the settings write, its own record is the one undone.
TEST_F(BulkPriceChangeTest, AChangeOverAnOlderRecordCutShortKeepsQuestionAndRowsTogether)
{
    BulkPriceChange change(db());
    ASSERT_TRUE(change.change(3, money("10"), QStringLiteral("İÇECEK"), QStringLiteral("10")).done);
    ASSERT_EQ(prices(tea), std::pair(money("44"), money("44")));

    // Cut short halfway: the second product's write fails after the first was changed.
    database.exec(QStringLiteral("CREATE TEMP TRIGGER cut BEFORE UPDATE OF BirimSatisFiyati ON Urunler "
                                 "WHEN OLD.SeriNumarasi = '102' BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"));
    EXPECT_FALSE(change.change(std::nullopt, money("50"), priceChangeText::allGroups, QStringLiteral("50")).done);
    database.exec(QStringLiteral("DROP TRIGGER cut"));
    PriceChangeRecord record = PriceChangeRecord::read(db());
    EXPECT_EQ(record.scope, QStringLiteral("İÇECEK"));
    EXPECT_EQ(record.rate, QStringLiteral("10"));
    EXPECT_EQ(prices(bread), std::pair(money("9.99"), money("9.99")));

    // Committed, the settings write lost: the copy still names the older change; the newer one is undone.
    {
        ReadOnlyPath readOnly(settingsFolder());
        ASSERT_TRUE(change.change(2, money("20"), QStringLiteral("GIDA"), QStringLiteral("20")).done);
    }
    EXPECT_EQ(settingsCopy(), std::pair(QStringLiteral("İÇECEK"), QStringLiteral("10")));
    record = PriceChangeRecord::read(db());
    EXPECT_EQ(record.scope, QStringLiteral("GIDA"));
    EXPECT_EQ(record.rate, QStringLiteral("20"));
    ASSERT_TRUE(change.undo().done);
    EXPECT_EQ(prices(bread), std::pair(money("9.99"), money("9.99")));
    EXPECT_EQ(prices(tea), std::pair(money("44"), money("44"))) << "the older change stays applied";
}

// "Değişiklik Geri Alındı." only when prices came back: an undo whose every product was repriced by hand or
// deleted says that none did, and still forgets the change.
TEST_F(BulkPriceChangeTest, AnUndoThatGivesNoPriceBackDoesNotSayItWasUndone)
{
    BulkPriceChange change(db());
    ASSERT_TRUE(change.change(3, money("10"), QStringLiteral("İÇECEK"), QStringLiteral("10")).done);
    products().setSalePrices(tea.UrunNo, money("50"), money("44"));
    const BulkPriceChange::Outcome undone = change.undo();
    ASSERT_TRUE(undone.done);
    EXPECT_EQ(undone.changed, 0);
    const QString text = BulkPriceChange::undoneMessage(undone);
    EXPECT_FALSE(text.contains(priceChangeText::undone)) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Hiçbir fiyat geri alınmadı"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nÇay"))) << text.toStdString();
    EXPECT_FALSE(PriceChangeRecord::read(db()).present());
    EXPECT_EQ(prices(tea), std::pair(money("50"), money("44")));
}

TEST(BulkPriceChangeMessage, ManyKeptProductsAreCountedNotAllListed)
{
    BulkPriceChange::Outcome outcome;
    for (int i = 1; i <= 12; ++i)
        outcome.keptByHand << QStringLiteral("Ürün %1").arg(i);
    const QString text = BulkPriceChange::undoneMessage(outcome);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Değişiklik Geri Alındı.\r\nFiyatı değişiklikten sonra ayrıca "
                                               "değiştirilmiş 12 ürün")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nÜrün 10\r\n... ve 2 ürün daha")));
    EXPECT_FALSE(text.contains(QStringLiteral("Ürün 11")));
    EXPECT_EQ(priceChangeQuestion(QStringLiteral("Gıda"), QStringLiteral("10")),
              QStringLiteral("Kategori : Gıda,   Zam Oranı : %10"));
}

} // namespace
