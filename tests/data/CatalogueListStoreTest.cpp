/*
 * Tests CatalogueListStore against a fresh TestDatabase per test (or per case), seeded through
 * ShopSeed or raw SQL, for the group, size and colour lists. They cover prefix search in Turkish
 * order, case-insensitive name checks, refusal of long names, renames carried into the products'
 * text columns, and the outcomes for entries that are gone or still in use. The helpers turn
 * results into comparable string lists: entry names, one product column read back through
 * ProductStore, and an entry's key found by name.
 */
#include "data/CatalogueListStore.h"
#include "data/ProductStore.h"
#include "support/db/ShopSeed.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Keeps the store's order, so a comparison checks the sort as well as which names came back.
QStringList names(const QList<CatalogueEntry>& entries)
{
    QStringList out;
    for (const CatalogueEntry& e : entries)
        out << e.name;
    return out;
}

// The column of every product, by product name.
QStringList productColumn(const TestDatabase& t, const QString& column)
{
    QStringList values;
    // A default ProductListing lists every product; the expected lists in the tests follow the
    // order this listing returns.
    for (const Product& p : ProductStore(t.db()).listing(ProductListing{})) {
        // Any column other than GrupAdi or beden falls through to renk, so a misspelled column
        // reads colours without complaint.
        const QString value = column == QLatin1String("GrupAdi") ? p.GrupAdi
                              : column == QLatin1String("beden") ? p.beden
                                                                 : p.renk;
        // Pairing each value with its product's name shows which product went wrong, not just that
        // a value did.
        values << p.UrunAdi + QLatin1Char('=') + value;
    }
    return values;
}

// startingWith can also return longer names that share the prefix, so only an exact match gives
// the key.
qint64 keyOf(const TestDatabase& t, CatalogueList list, const QString& name)
{
    for (const CatalogueEntry& e : CatalogueListStore(t.db(), list).startingWith(name)) {
        if (e.name == name)
            return e.key;
    }
    // Records a failure without aborting, because the helper must return a value; callers then
    // carry on with key 0.
    ADD_FAILURE() << name.toStdString();
    return 0;
}

} // namespace

TEST(CatalogueListStore, SearchFindsNamesStartingWithTheTypedTextInTurkishOrder)
{
    TestDatabase t;
    // The names mix upper and lower case, dotted and dotless i, a cedilla and an apostrophe, which
    // exercises both the collation and the quoting of the typed text.
    ShopSeed(t.db()).sizes({QStringLiteral("ekstra"), QStringLiteral("O'NEIL"), QStringLiteral("Ekonomik"),
                            QStringLiteral("İri"), QStringLiteral("ıslak"), QStringLiteral("Çok"),
                            QStringLiteral("Cep")});
    const CatalogueListStore sizes(t.db(), CatalogueList::Sizes);
    struct Case
    {
        const char* typed;
        QStringList found;
    };
    // An empty prefix lists every name; Turkish order puts Ç after C and ı before İ. "i" finds
    // only İri and "I" only ıslak, because Turkish pairs i with İ and ı with I. "_k" matches a k
    // in second place, and "%k" matches a k anywhere.
    const Case cases[] = {
        {"", {"Cep", "Çok", "Ekonomik", "ekstra", "ıslak", "İri", "O'NEIL"}},
        {"EK", {"Ekonomik", "ekstra"}},
        {"i", {"İri"}},
        {"I", {"ıslak"}},
        {"O'", {"O'NEIL"}},
        {"_k", {"Ekonomik", "ekstra"}}, // typed wildcards act as wildcards
        {"%k", {"Çok", "Ekonomik", "ekstra", "ıslak"}},
        {"x", {}},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(names(sizes.startingWith(QString::fromUtf8(c.typed), &error)), c.found) << c.typed;
        // The error must stay empty in every case, so a query that fails and returns nothing
        // cannot pass the "x" case.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

TEST(CatalogueListStore, NamesAreTakenWithoutRegardToTurkishCaseAndTooLongOnesAreRefused)
{
    TestDatabase t;
    ShopSeed(t.db()).group(QStringLiteral("İÇECEK"));
    const qint64 drinks = keyOf(t, CatalogueList::Groups, QStringLiteral("İÇECEK"));
    CatalogueListStore groups(t.db(), CatalogueList::Groups);
    // Under Turkish case rules "içecek" equals "İÇECEK", but "icecek" differs in both the i and
    // the c.
    EXPECT_TRUE(groups.nameTaken(QStringLiteral("içecek")));
    EXPECT_FALSE(groups.nameTaken(QStringLiteral("icecek")));
    // The second argument excludes the entry with that key, so an entry renamed to its own name is
    // not refused.
    EXPECT_FALSE(groups.nameTaken(QStringLiteral("içecek"), drinks)) << "its own name is not taken";

    // A name of 51 characters is refused.
    CatalogueEntry tooLong{0, QString(51, u'A'), Currency()};
    QString error;
    EXPECT_FALSE(groups.add(tooLong, &error));
    EXPECT_FALSE(error.isEmpty());
    // Two rows are the seeded group and the GENEL group the database already holds, so the refused
    // add wrote nothing.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM Kategoriler")).toInt(), 2);
}

// A rename reaches the products that hold the old name in the same write, so none loses its group, size or
// colour; products of other entries keep theirs.
TEST(CatalogueListStore, RenameCarriesTheNewNameIntoTheProducts)
{
    struct Case
    {
        CatalogueList list;
        const char* column;
    };
    // Each list runs in its own fresh database, so no rows from one case reach the next.
    for (const Case c : {Case{CatalogueList::Groups, "GrupAdi"}, Case{CatalogueList::Sizes, "beden"},
                         Case{CatalogueList::Colours, "renk"}}) {
        TestDatabase t;
        const ShopSeed seed(t.db());
        CatalogueListStore store(t.db(), c.list);
        // Only groups carry a VAT rate; sizes and colours give none.
        CatalogueEntry old{0, QStringLiteral("Eski"),
                           c.list == CatalogueList::Groups ? std::optional(Currency()) : std::nullopt};
        CatalogueEntry other{0, QStringLiteral("Başka"), old.vatRate};
        ASSERT_TRUE(store.add(old));
        ASSERT_TRUE(store.add(other));
        // E holds a name that starts with the old one ("S" beside "SS"): it is another entry's and stays.
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            auto row = seed.product(QString::fromLatin1(name));
            const QString value = QString::fromLatin1(name) == QLatin1String("D")   ? other.name
                                  : QString::fromLatin1(name) == QLatin1String("C") ? QStringLiteral("eski")
                                  : QString::fromLatin1(name) == QLatin1String("E") ? QStringLiteral("EskiS")
                                                                                    : old.name;
            // Group products store a number as well as a name; E gets the other entry's number
            // even though its name starts with the old one.
            if (c.list == CatalogueList::Groups)
                row.group(value, int(value == other.name || QString::fromLatin1(name) == QLatin1String("E") ? other.key
                                                                                                            : old.key));
            else if (c.list == CatalogueList::Sizes)
                row.size(value);
            else
                row.colourName(value);
            row.add();
        }
        old.name = QStringLiteral("Yeni");
        QString error;
        ASSERT_EQ(store.change(old, &error), CatalogueListStore::Outcome::Done) << error.toStdString();
        EXPECT_EQ(productColumn(t, QString::fromLatin1(c.column)),
                  (QStringList{"A=Yeni", "B=Yeni", "C=Yeni", "D=Başka", "E=EskiS"}))
            << c.column;
        // Three products (A, B and C) now use the renamed entry.
        EXPECT_EQ(store.productsUsing(old.key), 3) << c.column;
    }
}

TEST(CatalogueListStore, ProductsFollowARenameOnlyWhenNoOtherEntryKeepsTheOldName)
{
    TestDatabase t;
    const ShopSeed seed(t.db());
    // Two groups and two sizes of one name, as an older file may hold them.
    t.exec(QStringLiteral("INSERT INTO Kategoriler (KategoriNo, KategoriAdi) VALUES (7, 'GIDA'), (8, 'GIDA')"));
    t.exec(QStringLiteral("INSERT INTO Bedenler (Beden_No, BedenAdi) VALUES (7, 'M'), (8, 'M')"));
    seed.product(QStringLiteral("Yedi")).group(QStringLiteral("GIDA"), 7).size(QStringLiteral("M")).add();
    seed.product(QStringLiteral("Sekiz")).group(QStringLiteral("GIDA"), 8).size(QStringLiteral("M")).add();

    // Only Sekiz, which holds group number 8, takes the new name. Yedi keeps GIDA because group 7
    // still has that name.
    ASSERT_EQ(CatalogueListStore(t.db(), CatalogueList::Groups).change({8, QStringLiteral("MANAV"), Currency()}),
              CatalogueListStore::Outcome::Done);
    EXPECT_EQ(productColumn(t, QStringLiteral("GrupAdi")), (QStringList{"Sekiz=MANAV", "Yedi=GIDA"}))
        << "only the renamed group's own products";
    // Products hold sizes by name only, so renaming size 8 leaves both products on M, which size 7
    // still names.
    ASSERT_EQ(CatalogueListStore(t.db(), CatalogueList::Sizes).change({8, QStringLiteral("L"), std::nullopt}),
              CatalogueListStore::Outcome::Done);
    EXPECT_EQ(productColumn(t, QStringLiteral("beden")), (QStringList{"Sekiz=M", "Yedi=M"})) << "M still names a size";
}

TEST(CatalogueListStore, AnEntryDeletedMeanwhileIsNeitherChangedNorAdded)
{
    TestDatabase t;
    ShopSeed(t.db()).colours({QStringLiteral("Mavi")});
    const qint64 blue = keyOf(t, CatalogueList::Colours, QStringLiteral("Mavi"));
    // The row disappears behind the store's back, as if another writer had deleted it.
    t.exec(QStringLiteral("DELETE FROM Renkler"));
    CatalogueListStore colours(t.db(), CatalogueList::Colours);
    QString error;
    EXPECT_EQ(colours.change({blue, QStringLiteral("Lacivert"), std::nullopt}, &error),
              CatalogueListStore::Outcome::Missing);
    EXPECT_EQ(colours.remove(blue, &error), CatalogueListStore::Outcome::Missing);
    // A count of zero shows that change did not add the entry back while reporting it as Missing.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM Renkler")).toInt(), 0);
}

TEST(CatalogueListStore, AnEntryInUseIsNotDeleted)
{
    TestDatabase t;
    const ShopSeed seed(t.db());
    const qint64 byNumber = seed.group(QStringLiteral("SÜT"));
    const qint64 byName = seed.group(QStringLiteral("PEYNİR"));
    const qint64 unused = seed.group(QStringLiteral("BOŞ"));
    // Ayran names GENEL but holds SÜT's number, so SÜT is in use by number alone.
    seed.product(QStringLiteral("Ayran")).group(QStringLiteral("GENEL"), int(byNumber)).add();
    // The stored name is lower case, so PEYNİR counts as used only through a
    // Turkish-case-insensitive name match.
    seed.product(QStringLiteral("Beyaz")).group(QStringLiteral("peynir"), 1).add();
    seed.sizes({QStringLiteral("XL")});
    seed.product(QStringLiteral("Tişört")).size(QStringLiteral("XL")).add();

    CatalogueListStore groups(t.db(), CatalogueList::Groups);
    EXPECT_EQ(groups.remove(byNumber), CatalogueListStore::Outcome::InUse) << "used by its number";
    EXPECT_EQ(groups.remove(byName), CatalogueListStore::Outcome::InUse) << "used by its name";
    EXPECT_EQ(groups.remove(unused), CatalogueListStore::Outcome::Done);
    EXPECT_EQ(
        CatalogueListStore(t.db(), CatalogueList::Sizes).remove(keyOf(t, CatalogueList::Sizes, QStringLiteral("XL"))),
        CatalogueListStore::Outcome::InUse);
    // Only BOŞ was removed; GENEL comes with the database.
    EXPECT_EQ(names(groups.startingWith(QString())),
              (QStringList{QStringLiteral("GENEL"), QStringLiteral("PEYNİR"), QStringLiteral("SÜT")}));
}
