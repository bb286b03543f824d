/*
 * Checks that the product store's name search, its step-by-step name list and the name lookup
 * return the same products in the same order as a plain LIKE query over every name sorted by the
 * TURKCE collation. SetUp builds a seeded, repeatable catalogue in the fixture's database, partly
 * through ProductStore and partly through raw SQL. walkingEveryName is the reference every test
 * compares against. listedEntries reads the list by handing each step's returned position to the
 * next step. The last test renames and deletes a product with raw SQL and checks that searches
 * follow the change.
 */
#include "data/NameLookup.h"
#include "data/NameSearch.h"
#include "data/ProductStore.h"
#include "platform/TurkishText.h"
#include "support/db/TestDatabase.h"

#include <QSqlQuery>

#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

namespace karven {
namespace {

// Source literals hold Turkish letters as UTF-8, so they are decoded explicitly rather than read
// as Latin-1.
QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// A catalogue of Turkish names in every letter case, with accents, combining marks, LIKE's own characters,
// repeats, empty and missing names; most written by the program, some by another tool.
class ProductNameSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A database that failed to open would make every later step fail with unrelated messages,
        // so set-up stops here.
        ASSERT_TRUE(m_db.error().isEmpty()) << m_db.error().toStdString();
        const QStringList words = {u8("Çikolata"), u8("çilekli"), u8("ŞEKER"),     u8("Işık"), u8("ıspanak"),
                                   u8("İncir"),    u8("incı"),    u8("Üzüm"),      u8("öz"),   u8("Ğ"),
                                   u8("kâr"),      u8("KAR"),     u8("ka\u0302r"), u8("100%"), u8("a_b"),
                                   u8("O'NEIL"),   u8("süt"),     u8("Süt"),       u8("SÜT"),  u8("ayçiçek"),
                                   u8("yağ"),      u8("Ω"),       u8("x\\y"),      u8("ı"),    u8("I")};
        // A fixed seed makes every run build the same catalogue, so a failing comparison can be
        // reproduced.
        quint64 state = 11;
        const auto next = [&state] {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // Shifting by 33 keeps the 31 high bits of the state.
            return quint32(state >> 33);
        };
        ProductStore store(m_db.db());
        // One transaction: the catalogue is the set-up, not what is tested.
        ASSERT_TRUE(m_db.db().transaction());
        for (int i = 0; i < 1500; ++i) {
            QStringList parts;
            // 1 + next() % 3 gives names of one to three words.
            for (quint32 n = 1 + next() % 3; n > 0; --n) {
                QString word = words.at(qsizetype(next() % quint32(words.size())));
                // Cases 2 and 3 keep the word as written, so about half the words keep their mixed
                // case.
                switch (next() % 4) {
                case 0:
                    word = turkishUpper(word);
                    break;
                case 1:
                    word = turkishLower(word);
                    break;
                default:
                    break;
                }
                parts << word;
            }
            Product p;
            // About one name in five joins its words with two spaces; left(50) cuts long joins to
            // 50 characters, which can split a word.
            p.UrunAdi = parts.join(next() % 5 == 0 ? QStringLiteral("  ") : QStringLiteral(" ")).left(50);
            // The serial is the loop index, so no two generated products share one.
            p.SeriNumarasi = QString::number(i);
            // Rows 0, 7, 14 and so on bypass ProductStore.
            if (i % 7 == 0) {
                // Another tool's row: the program writes its name columns before it next searches.
                QSqlQuery q(m_db.db());
                q.prepare(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi) VALUES (?, ?)"));
                q.addBindValue(p.UrunAdi);
                q.addBindValue(p.SeriNumarasi);
                ASSERT_TRUE(q.exec());
            } else {
                QString error;
                ASSERT_TRUE(store.insert(p, &error)) << error.toStdString();
            }
        }
        // Two empty names and one NULL: the NULL row is the nameless product that the list tests
        // expect first for an empty text.
        m_db.exec(QStringLiteral("INSERT INTO Urunler (UrunAdi) VALUES (''), (NULL), ('')"));
        ASSERT_TRUE(m_db.db().commit());
    }

    // The search as the program made it before: its own LIKE and collation over every name.
    QList<qint64> walkingEveryName(const QString& text, sql::NameMatch match) const
    {
        QList<qint64> ids;
        QSqlQuery q(m_db.db());
        // The ESCAPE clause makes a backslash in the bound pattern take the next character
        // literally; ordering ties by UrunNo fixes the order of equal names, so comparisons can be
        // exact.
        q.prepare(QStringLiteral("SELECT UrunNo FROM Urunler WHERE UrunAdi LIKE ? ESCAPE '\\' "
                                 "ORDER BY UrunAdi COLLATE TURKCE, UrunNo"));
        q.addBindValue(sql::likePattern(text, match));
        EXPECT_TRUE(q.exec());
        while (q.next())
            ids << q.value(0).toLongLong();
        return ids;
    }

    QList<qint64> searched(const QString& text, sql::NameMatch match) const
    {
        QList<qint64> ids;
        QString error;
        for (const Product& p : ProductStore(m_db.db()).searchByName(text, match, &error))
            ids << p.UrunNo;
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return ids;
    }

    // The products a list reads step by step, each step giving at most count entries and looking at no more than
    // lookAt products, until it has `wanted` or reaches the end.
    QList<NameListEntry> listedEntries(const QString& text, int wanted, int count, int lookAt) const
    {
        QList<NameListEntry> entries;
        NameListPosition position;
        // Every step takes at least one product further, so the catalogue bounds the loop.
        for (int steps = 0; entries.size() < wanted && steps < 3000; ++steps) {
            QString error;
            const NameListStep step = ProductStore(m_db.db()).nameListStep(
                text, position, std::min(count, int(wanted - entries.size())), lookAt, &error);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_LE(step.entries.size(), count);
            entries += step.entries;
            // Only a step that reports the end or an error stops the walk early; otherwise its
            // position feeds the next call.
            if (step.end || !error.isEmpty())
                break;
            EXPECT_TRUE(step.position.started);
            position = step.position;
        }
        return entries;
    }

    QStringList listed(const QString& text, int wanted, int count, int lookAt) const
    {
        QStringList names;
        for (const NameListEntry& entry : listedEntries(text, wanted, count, lookAt))
            names << entry.name;
        return names;
    }

    QStringList namesOf(const QList<qint64>& urunNos) const
    {
        QStringList names;
        QSqlQuery q(m_db.db());
        // COALESCE turns a NULL name into an empty string, so nameless products compare as "".
        q.prepare(QStringLiteral("SELECT COALESCE(UrunAdi, '') FROM Urunler WHERE UrunNo = ?"));
        for (const qint64 urunNo : urunNos) {
            // The one prepared query is rebound and re-run for each number.
            q.addBindValue(urunNo);
            EXPECT_TRUE(q.exec() && q.next());
            names << q.value(0).toString();
        }
        return names;
    }

    test::TestDatabase m_db;
};

TEST_F(ProductNameSearchTest, FindsWhatWalkingEveryNameFoundInTheSameOrder)
{
    // The texts include LIKE's own characters, the escape character, a quote, spaces, a combining
    // circumflex, the dotted and dotless i in both cases, and texts no name holds.
    const char* texts[] = {"",          "a",   "Ç",   "ı",         "I",        "i",    "İ",           "ş",
                           "%",         "_",   "\\",  "'",         " ",        "  ",   "ka",          "Çİ",
                           "ık",        "IŞ",  "%_",  "çik",       "ÇİKOLATA", "ıspa", "ISPANAK",     "şeker ş",
                           "kâr",       "KÂR", "kar", "ka\u0302r", "100%",     "0%",   "a_b",         "_b",
                           "x\\y",      "\\y", "o'n", "süt süt",   "ÜZÜM",     "öz ",  "ayçiçek yağ", "Ω",
                           "çikolatax", "zzz", "ğ",   "ığ",        "n ı",      "İNCI", "incı"};
    for (const char* text : texts) {
        for (const sql::NameMatch match : {sql::NameMatch::Contains, sql::NameMatch::StartsWith}) {
            SCOPED_TRACE(std::string(text) + (match == sql::NameMatch::Contains ? " contains" : " starts"));
            EXPECT_EQ(searched(u8(text), match), walkingEveryName(u8(text), match));
        }
    }
    // Whole names, in another letter case.
    QSqlQuery q(m_db.db());
    // UrunNo % 97 = 1 picks about one row in 97, e.g. 1, 98 and 195.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT UrunAdi FROM Urunler WHERE UrunNo % 97 = 1")));
    while (q.next()) {
        // Upper-casing the stored name makes the Whole match depend on ignoring letter case.
        const QString name = turkishUpper(q.value(0).toString());
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(searched(name, sql::NameMatch::Whole), walkingEveryName(name, sql::NameMatch::Whole));
        const std::optional<Product> byName = ProductStore(m_db.db()).byName(name);
        const QList<qint64> all = walkingEveryName(name, sql::NameMatch::Whole);
        ASSERT_TRUE(byName);
        // byName must return the lowest UrunNo among the products the whole-name walk finds.
        EXPECT_EQ(byName->UrunNo, *std::min_element(all.begin(), all.end()));
    }
}

TEST_F(ProductNameSearchTest, AListReadInBoundedStepsShowsWhatWalkingEveryNameFound)
{
    // Steps that look at few products: texts the trigram index narrows to a few and texts many names hold, names
    // with equal order keys split between steps, nameless products (first in the list of every product).
    QList<qint64> nameless;
    QSqlQuery q(m_db.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT UrunNo FROM Urunler WHERE UrunAdi IS NULL ORDER BY UrunNo")));
    while (q.next())
        nameless << q.value(0).toLongLong();
    ASSERT_FALSE(nameless.isEmpty());
    for (const char* text :
         {"",    "a",        "Ç",    "ı",       "İ",    "%",           "_",   "'",         " ",         "ka",  "ık",
          "çik", "ÇİKOLATA", "ıspa", "süt süt", "ÜZÜM", "ayçiçek yağ", "kâr", "ka\u0302r", "çikolatax", "zzz", "ığ"}) {
        SCOPED_TRACE(text);
        QStringList expected = namesOf(walkingEveryName(u8(text), sql::NameMatch::Contains));
        // An empty text lists every product, so the nameless ones are put in front of the walk's
        // result.
        if (!*text)
            expected = namesOf(nameless) + expected;
        // Count 7 with lookAt 7 forces many short steps; 15 with 2000 lets a step see most of the
        // catalogue.
        for (const auto& [count, lookAt] : {std::pair{7, 7}, {7, 40}, {15, 2000}})
            EXPECT_EQ(listed(u8(text), int(expected.size()) + 5, count, lookAt), expected);
    }
}

TEST_F(ProductNameSearchTest, EachListedProductCarriesItsNumberAndWhatTellsItApartFromOthersOfItsName)
{
    // Products of one name, each with a price and a barcode of its own; one name differs in letter case only.
    m_db.exec(QStringLiteral("UPDATE Urunler SET BirimSatisFiyati = UrunNo * 1250"));
    ProductStore store(m_db.db());
    for (const char* name : {"TAVUK DÖNER", "TAVUK DÖNER", "Tavuk Döner", "TAVUK DÖNER DÜRÜM"}) {
        Product p;
        p.UrunAdi = u8(name);
        p.SeriNumarasi =
            QStringLiteral("869%1").arg(m_db.scalar(QStringLiteral("SELECT MAX(UrunNo) FROM Urunler")).toInt());
        p.BirimSatisFiyati = Currency::fromRaw(132188 * 100);
        QString error;
        ASSERT_TRUE(store.insert(p, &error)) << error.toStdString();
    }
    QSqlQuery q(m_db.db());
    // The fourth column is true when another row has a name equal to this one under the column's =
    // comparison; that is what nameShared must report.
    ASSERT_TRUE(
        q.prepare(QStringLiteral("SELECT UrunAdi, BirimSatisFiyati, SeriNumarasi, (SELECT COUNT(*) FROM Urunler "
                                 "AS b WHERE b.UrunAdi = a.UrunAdi AND b.UrunNo <> a.UrunNo) > 0 "
                                 "FROM Urunler AS a WHERE UrunNo = ?")));
    int shared = 0;
    for (const char* text : {"", "süt", "ka", "ÇİKOLATA", "ığ", "tavuk döner"}) {
        SCOPED_TRACE(text);
        QList<qint64> expected = walkingEveryName(u8(text), sql::NameMatch::Contains);
        if (!*text) {
            QSqlQuery nameless(m_db.db());
            ASSERT_TRUE(
                nameless.exec(QStringLiteral("SELECT UrunNo FROM Urunler WHERE UrunAdi IS NULL ORDER BY UrunNo")));
            QList<qint64> first;
            while (nameless.next())
                first << nameless.value(0).toLongLong();
            expected = first + expected;
        }
        const QList<NameListEntry> entries = listedEntries(u8(text), int(expected.size()) + 5, 7, 40);
        QList<qint64> listedNumbers;
        for (const NameListEntry& entry : entries) {
            listedNumbers << entry.urunNo;
            // The prepared query is rebound for each listed entry before it runs.
            q.addBindValue(entry.urunNo);
            ASSERT_TRUE(q.exec() && q.next());
            EXPECT_EQ(entry.name, q.value(0).toString());
            EXPECT_EQ(entry.price, Currency::fromRaw(q.value(1).toLongLong()));
            EXPECT_EQ(entry.barcode, q.value(2).toString());
            EXPECT_EQ(entry.nameShared, q.value(3).toBool()) << entry.urunNo << " " << entry.name.toStdString();
            shared += entry.nameShared ? 1 : 0;
        }
        EXPECT_EQ(listedNumbers, expected);
    }
    // The catalogue repeats words and the two identical "TAVUK DÖNER" rows share a name, so more
    // than two shared entries must appear.
    EXPECT_GT(shared, 2) << "the catalogue repeats names";
}

TEST_F(ProductNameSearchTest, ListAndKeyboardShowTheSameFirstRows)
{
    const auto nameOf = [this](qint64 urunNo) {
        QSqlQuery name(m_db.db());
        name.prepare(QStringLiteral("SELECT UrunAdi FROM Urunler WHERE UrunNo = ?"));
        name.addBindValue(urunNo);
        EXPECT_TRUE(name.exec() && name.next());
        return name.value(0).toString();
    };
    for (const char* text : {"", "ş", "çi", "ÇİK", "süt", "kâr", "çikolatax"}) {
        SCOPED_TRACE(text);
        const QList<qint64> expected = walkingEveryName(u8(text), sql::NameMatch::Contains);
        QStringList firstNames;
        // Only the first 40 products of the walk are compared, matching the 40 entries the list is
        // asked for below.
        for (const qint64 urunNo : expected.mid(0, 40))
            firstNames << nameOf(urunNo);
        // An empty text pages through every product, nameless ones too; the search matches names only.
        if (*text) {
            EXPECT_EQ(listed(u8(text), 40, 15, 100), firstNames);
        }

        // The lookup must show the first name of the walk, or nothing when the walk finds nothing.
        const std::optional<QString> shown = NameLookup(m_db.db()).firstProductName(u8(text));
        if (expected.isEmpty()) {
            EXPECT_FALSE(shown);
        } else {
            ASSERT_TRUE(shown);
            EXPECT_EQ(*shown, firstNames.first());
        }
    }
}

TEST_F(ProductNameSearchTest, ANameChangedByAnotherToolIsFoundUnderItsNewNameOnly)
{
    // A raw insert with a chosen UrunNo bypasses ProductStore, yet the next search must already
    // find it.
    m_db.exec(QStringLiteral("INSERT INTO Urunler (UrunNo, UrunAdi) VALUES (9001, 'Eski Ad Kavanoz')"));
    ASSERT_EQ(searched(u8("kavanoz"), sql::NameMatch::Contains), QList<qint64>{9001});
    m_db.exec(QStringLiteral("UPDATE Urunler SET UrunAdi = 'YENİ AD TENCERE' WHERE UrunNo = 9001"));
    EXPECT_TRUE(searched(u8("kavanoz"), sql::NameMatch::Contains).isEmpty());
    // After the raw rename, the old word finds nothing and the whole new name, in another letter
    // case, finds the product.
    EXPECT_EQ(searched(u8("yeni ad tencere"), sql::NameMatch::Whole), QList<qint64>{9001});
    m_db.exec(QStringLiteral("DELETE FROM Urunler WHERE UrunNo = 9001"));
    EXPECT_TRUE(searched(u8("tencere"), sql::NameMatch::Contains).isEmpty());
    // After these searches, UrunAdiYenilenecek holds no rows, not even one for the deleted
    // product.
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM UrunAdiYenilenecek")).toInt(), 0);
}

} // namespace
} // namespace karven
