/*
 * Exercises the product, cart, customer, shop and settings-row stores through their public calls,
 * checking what each finds, orders, refuses and writes back. Most tests open their own
 * TestDatabase, build a store over t.db(), insert rows through the store or through raw SQL with
 * t.exec, and compare what the store reads back either with literal expectations or with a query
 * run directly on the same connection. The helpers product and names keep product setup and name
 * lists short. money turns decimal text into the amounts the stores hand back. StatementCounter
 * counts matching statements so the batched read can be held to a number of reads.
 */
#include "data/CartStore.h"
#include "data/CustomerStore.h"
#include "data/ProductStore.h"
#include "data/SettingsRowStore.h"
#include "data/ShopStore.h"
#include "support/db/StatementCounter.h"
#include "support/db/TestDatabase.h"

#include "support/Money.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace karven;
using karven::test::money;
using karven::test::TestDatabase;

namespace {

// Builds an unsaved product from a name, a barcode and optional button text, always priced 2.5 in
// BirimSatisFiyati. UrunNo keeps Product's default until insert writes the new number back.
Product product(const QString& name, const QString& barcode, const QString& button = QString())
{
    Product p;
    p.UrunAdi = name;
    p.SeriNumarasi = barcode;
    // With no button given this is an empty QString, and such a product is expected to stay out of
    // withButtons.
    p.HIZLIBUTON_NO = button;
    // The batched-label test expects this 2.5 back from the store untouched.
    p.BirimSatisFiyati = money("2.5");
    return p;
}

// Keeps the store's order, so comparing these lists checks the ordering as well as the names.
QStringList names(const QList<Product>& products)
{
    QStringList out;
    for (const Product& p : products)
        out << p.UrunAdi;
    return out;
}

} // namespace

// Two products share barcode 0012345, and the barcode lookup must return the lower-numbered one.
// The full product's amounts, date, group and colour must also come back exactly as written.
TEST(ProductStore, FindsByBarcodeIdButtonAndName)
{
    TestDatabase t;
    ProductStore store(t.db());
    Product full = product(QStringLiteral("İnce Belli Bardak"), QStringLiteral("0012345"), QStringLiteral("7"));
    full.StoktakiBirimMiktari = money("12.3456");
    full.LIMIT = money("5");
    full.BirimSatisFiyati2 = money("2.25");
    full.SonKullanmaTarihi = QDateTime(QDate(2025, 1, 31), QTime(0, 0));
    full.GrupAdi = QStringLiteral("Terazili Ürün Grubu");
    full.BUTON_RENK = QStringLiteral("$00112233");
    // insert writes the new UrunNo back into full, and the later lookups compare against it.
    ASSERT_TRUE(store.insert(full));
    Product twin = product(QStringLiteral("Kopya"), QStringLiteral("0012345"));
    ASSERT_TRUE(store.insert(twin));
    // Numbers grow with insertion, so twin being larger confirms that full is the older row.
    ASSERT_GT(twin.UrunNo, full.UrunNo);

    const std::optional<Product> byBarcode = store.byBarcode(QStringLiteral("0012345"));
    ASSERT_TRUE(byBarcode);
    EXPECT_EQ(byBarcode->UrunNo, full.UrunNo); // the older of two with one barcode
    EXPECT_EQ(byBarcode->StoktakiBirimMiktari, money("12.3456"));
    EXPECT_EQ(byBarcode->LIMIT, money("5"));
    EXPECT_EQ(byBarcode->BirimSatisFiyati2, money("2.25"));
    EXPECT_EQ(byBarcode->SonKullanmaTarihi, full.SonKullanmaTarihi);
    EXPECT_EQ(byBarcode->GrupAdi, full.GrupAdi);
    EXPECT_EQ(byBarcode->BUTON_RENK, full.BUTON_RENK);
    EXPECT_FALSE(store.byBarcode(QStringLiteral("12345")));    // barcodes compare exactly
    EXPECT_FALSE(store.byBarcode(QStringLiteral("0012345 "))); // no trimming either

    EXPECT_EQ(store.byId(twin.UrunNo)->UrunAdi, QStringLiteral("Kopya"));
    EXPECT_FALSE(store.byId(999));
    // The lookup takes an int, while HIZLIBUTON_NO was written as the text "7". The match must
    // bridge the two.
    EXPECT_EQ(store.byButton(7)->UrunNo, full.UrunNo);
    EXPECT_FALSE(store.byButton(8));
    // Name lookup ignores case by Turkish rules: lower-case i must match the upper-case İ of the
    // stored name, and dotless ı must not.
    EXPECT_EQ(store.byName(QStringLiteral("ince belli bardak"))->UrunNo, full.UrunNo);
    EXPECT_FALSE(store.byName(QStringLiteral("ınce belli bardak"))); // ı is not i
}

// The labels of many products by number in a few reads, each well inside SQLite's limit of bound values: what
// a label shows as byId reads it, the gone and the repeated numbers once or not at all.
TEST(ProductStore, LabelsByIdsReadsManyProductsInFewStatements)
{
    TestDatabase t;
    ProductStore store(t.db());
    Product full = product(QStringLiteral("Çay"), QStringLiteral("ABC-1"), QStringLiteral("9"));
    full.StoktakiBirimMiktari = money("3.25");
    full.BirimAlisFiyati = money("1.5");
    ASSERT_TRUE(store.insert(full));
    // One recursive statement adds 1200 products named 'Ürün 1' to 'Ürün 1200' with barcodes 'B1'
    // to 'B1200', giving 1201 rows without 1200 round trips.
    t.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200) "
                          "INSERT INTO Urunler (UrunAdi, SeriNumarasi) SELECT 'Ürün ' || i, 'B' || i FROM n"));
    QList<qint64> wanted;
    QSqlQuery q(t.db());
    // Ascending UrunNo puts full first and the last generated row, 'Ürün 1200', at index 1200.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT UrunNo FROM Urunler ORDER BY UrunNo")));
    while (q.next())
        wanted << q.value(0).toLongLong();
    ASSERT_EQ(wanted.size(), 1201);
    // 999999 matches no row and full.UrunNo is asked twice, so 1203 numbers must still yield
    // exactly 1201 entries.
    wanted << 999999 << full.UrunNo; // one gone, one asked twice

    // Only statements containing this fragment are counted, which are the reads by number.
    // isWatching must hold before the count means anything.
    karven::test::StatementCounter reads(t.db(), QStringLiteral("FROM Urunler WHERE UrunNo"));
    ASSERT_TRUE(reads.isWatching());
    QString error;
    const QHash<qint64, Product> found = store.labelsByIds(wanted, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(found.size(), 1201);
    // Three reads at most for 1203 numbers means the store binds many numbers per statement rather
    // than reading them one by one.
    EXPECT_LE(reads.count(), 3);
    const Product& read = found.value(full.UrunNo);
    // A single byId read is the reference, so the batched label must carry the same name.
    const std::optional<Product> one = store.byId(full.UrunNo);
    ASSERT_TRUE(one);
    EXPECT_EQ(read.UrunAdi, one->UrunAdi);
    EXPECT_EQ(read.UrunNo, full.UrunNo);
    EXPECT_EQ(read.SeriNumarasi, QStringLiteral("ABC-1"));
    EXPECT_EQ(read.StoktakiBirimMiktari, money("3.25"));
    EXPECT_EQ(read.BirimAlisFiyati, money("1.5"));
    EXPECT_EQ(read.BirimSatisFiyati, money("2.5"));
    EXPECT_EQ(found.value(wanted.at(1200)).UrunAdi, QStringLiteral("Ürün 1200"));
    // An empty list of numbers gives an empty hash, and the call also works with no error pointer.
    EXPECT_TRUE(store.labelsByIds({}).isEmpty());
}

// A read through the whole catalogue does not map the file's pages into the program (they would count as its own
// memory beside the rows made of them, 300 MB for a million products); the connection maps them again after it, also
// after a stopped read.
TEST(ProductStore, AWholeCatalogueIsReadWithoutMappingTheFile)
{
    TestDatabase t;
    ProductStore store(t.db());
    for (const char* name : {"Çay", "Şeker", "Un"}) {
        Product p = product(QString::fromUtf8(name), QString::fromUtf8(name));
        ASSERT_TRUE(store.insert(p));
    }
    const auto mapped = [&] { return t.scalar(QStringLiteral("PRAGMA mmap_size")).toLongLong(); };
    const qint64 before = mapped();
    // A positive value before the read is what makes the zeros seen during it meaningful.
    ASSERT_GT(before, 0) << "the program maps the file";
    // The read runs once to its end and once stopped, so the restored mapping is checked on both
    // ways out.
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        QList<qint64> whileRead;
        // The mapper records the mapping size while rows arrive. The last callable returning false
        // ends the read, and the result is then nullopt.
        const std::optional<QList<QString>> read = store.listingRows<QString>(
            ProductListing(),
            [&](const Product& p) {
                whileRead << mapped();
                return p.UrunAdi;
            },
            nullptr, [&] { return !stop; });
        EXPECT_EQ(read.has_value(), !stop);
        // A full read samples 0 three times, once per product. A stopped read still hands over one
        // row before it ends, so it samples once.
        EXPECT_EQ(whileRead, stop ? QList<qint64>{0} : QList<qint64>(3, 0));
        // On either way out, the connection's mapping size is back to its value before the read.
        EXPECT_EQ(mapped(), before);
    }
}

TEST(ProductStore, ButtonsSearchesAndBarcodeCheck)
{
    TestDatabase t;
    ProductStore store(t.db());
    // The buttons are 12, 3, none and 449. They are stored as text.
    for (Product p : {product(QStringLiteral("Şeker"), QStringLiteral("1"), QStringLiteral("12")),
                      product(QStringLiteral("Su"), QStringLiteral("2"), QStringLiteral("3")),
                      product(QStringLiteral("Çubuk Kraker"), QStringLiteral("3")),
                      product(QStringLiteral("Cips"), QStringLiteral("4"), QStringLiteral("449"))}) {
        ASSERT_TRUE(store.insert(p));
    }
    // The product without a button is left out, and the order is by button number: 3, 12, 449.
    // Text order would have given '12', '3', '449', that is Şeker before Su.
    EXPECT_EQ(names(store.withButtons()),
              (QStringList{QStringLiteral("Su"), QStringLiteral("Şeker"), QStringLiteral("Cips")}));

    // A button carries at most one product.
    Product second = product(QStringLiteral("Tuz"), QStringLiteral("5"), QStringLiteral("3"));
    QString error;
    // Button 3 already belongs to Su, so insert fails and fills the error text.
    EXPECT_FALSE(store.insert(second, &error));
    EXPECT_FALSE(error.isEmpty());

    // 'ç' finds only Çubuk Kraker and not Cips: c and ç count as different letters.
    EXPECT_EQ(names(store.searchByName(QStringLiteral("ç"))), QStringList{QStringLiteral("Çubuk Kraker")});
    // 's' matches anywhere in the name, so Cips and Su are found but not Şeker, which starts with
    // Ş.
    EXPECT_EQ(names(store.searchByName(QStringLiteral("s"))),
              (QStringList{QStringLiteral("Cips"), QStringLiteral("Su")}));
    // StartsWith narrows the search to names that begin with s.
    EXPECT_EQ(names(store.searchByName(QStringLiteral("s"), sql::NameMatch::StartsWith)),
              QStringList{QStringLiteral("Su")});
    // Turkish order puts C before Ç and S before Ş.
    EXPECT_EQ(store.allNames(), (QStringList{QStringLiteral("Cips"), QStringLiteral("Çubuk Kraker"),
                                             QStringLiteral("Su"), QStringLiteral("Şeker")}));

    const qint64 su = store.byBarcode(QStringLiteral("2"))->UrunNo;
    EXPECT_TRUE(store.barcodeTaken(QStringLiteral("2")));
    // Passing the product's own number leaves that product out, so an edited product does not
    // clash with its own barcode.
    EXPECT_FALSE(store.barcodeTaken(QStringLiteral("2"), su)); // its own barcode
    // '22' is not taken because barcodes compare whole, not as prefixes.
    EXPECT_FALSE(store.barcodeTaken(QStringLiteral("22")));
}

TEST(ProductStore, AllNamesListsEachNameOnceInTurkishOrder)
{
    TestDatabase t;
    ProductStore store(t.db());
    // Repeats are apart in entry order, and a name differing only in case stands between them.
    int barcode = 0;
    // There are eight names: the empty one, 'Su' twice with 'su' between them, and 'ışık' twice.
    for (const char* name : {"Su", "ışık", "su", "", "Su", "Işık", "Çay", "ışık"}) {
        Product p = product(QString::fromUtf8(name), QString::number(++barcode));
        ASSERT_TRUE(store.insert(p));
    }
    EXPECT_EQ(store.allNames(), (QStringList{QStringLiteral("Çay"), QStringLiteral("Işık"), QStringLiteral("ışık"),
                                             QStringLiteral("Su"), QStringLiteral("su")}));
}

TEST(ProductStore, UpdatesRemovesAndRefusesTooLongText)
{
    TestDatabase t;
    ProductStore store(t.db());
    Product p = product(QStringLiteral("Kalem"), QStringLiteral("111"));
    ASSERT_TRUE(store.insert(p));
    p.UrunAdi = QStringLiteral("Kurşun Kalem");
    p.BirimAlisFiyati = money("1.1");
    ASSERT_TRUE(store.update(p));
    EXPECT_EQ(store.byId(p.UrunNo)->UrunAdi, QStringLiteral("Kurşun Kalem"));
    EXPECT_EQ(store.byId(p.UrunNo)->BirimAlisFiyati, money("1.1"));

    // addStock adds a signed amount. The product started at 0, so -0.25 leaves a negative stock,
    // and the store allows it.
    ASSERT_TRUE(store.addStock(p.UrunNo, money("-0.25")));
    EXPECT_EQ(store.byId(p.UrunNo)->StoktakiBirimMiktari, money("-0.25"));

    Product longName = p;
    // This is 51 letters, each two bytes in UTF-8. The limit counts characters, not bytes.
    longName.UrunAdi = QString(51, u'ş');
    QString error;
    EXPECT_FALSE(store.update(longName, &error));
    EXPECT_EQ(error, QStringLiteral("Ürün adı en fazla 50 karakter olabilir."));
    // Exactly 50 letters is accepted, so the bound is inclusive.
    longName.UrunAdi = QString(50, u'ş');
    EXPECT_TRUE(store.update(longName, &error)) << error.toStdString();

    ASSERT_TRUE(store.remove(p.UrunNo));
    EXPECT_FALSE(store.byId(p.UrunNo));
    // Removing or updating a product that is gone fails instead of quietly affecting no row.
    EXPECT_FALSE(store.remove(p.UrunNo, &error));
    EXPECT_FALSE(store.update(p, &error));
}

TEST(CartStore, LineAmountIsPriceTimesQuantityRoundedToKurus)
{
    struct Case
    {
        const char* price;
        const char* quantity;
        const char* amount;
    };
    // Each amount is price times quantity rounded to two places. For example 12.5 × 0.555 = 6.9375
    // gives 6.94, 0.005 gives 0.01 while 0.0049 gives 0, and 0.3333 × 3 = 0.9999 gives 1. Also
    // -2.5 × 0.555 = -1.3875 gives -1.39, and 99999.9999 × 9999.9999 = 999999989.00000001 gives
    // 999999989.
    const Case cases[] = {
        {"12.5", "0.555", "6.94"},  {"2.5", "3", "7.5"},
        {"10", "1.25", "12.5"},     {"0.0049", "1", "0"},
        {"0.005", "1", "0.01"},     {"0.3333", "3", "1"},
        {"-2.5", "0.555", "-1.39"}, {"99999.9999", "9999.9999", "999999989"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CartStore::lineAmount(money(c.price), money(c.quantity)), money(c.amount))
            << c.price << " x " << c.quantity;
}

TEST(CartStore, KeepsLinesInOrderAndRecountsTheTotal)
{
    TestDatabase t;
    CartStore cart(t.db());
    EXPECT_TRUE(cart.isEmpty());
    // An empty cart totals to the default Currency.
    EXPECT_EQ(cart.total(), Currency());

    CartLine a;
    a.UrunNo = 1;
    a.UrunAdi = QStringLiteral("Çay");
    a.BirimAdedi = money("1");
    a.BirimSatisFiyati = money("1.1");
    a.UrunSatisTutari = money("999"); // whatever a caller writes, the amount is recomputed
    a.UrunAciklamasi = QDateTime(QDate(2024, 3, 5), QTime(9, 30, 0));
    // add writes the computed amount and a new UrunSatisNo back into a.
    ASSERT_TRUE(cart.add(a));
    // 1.1 × 1 = 1.1, and this replaces the 999 the caller wrote.
    EXPECT_EQ(a.UrunSatisTutari, money("1.1"));
    // b copies a, UrunSatisNo included, yet add gives b a new and larger number.
    CartLine b = a;
    b.BirimSatisFiyati = money("2.2");
    ASSERT_TRUE(cart.add(b));
    EXPECT_GT(b.UrunSatisNo, a.UrunSatisNo);
    // 1.1 + 2.2.
    EXPECT_EQ(cart.total(), money("3.3"));

    const QList<CartLine> lines = cart.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].UrunSatisNo, a.UrunSatisNo);
    EXPECT_EQ(lines[0].UrunAciklamasi, a.UrunAciklamasi);
    // AlisFiyati was never set, and the read keeps it absent rather than turning it into an
    // amount.
    EXPECT_FALSE(lines[0].AlisFiyati.has_value());

    b.BirimAdedi = money("3");
    // update recomputes the line: 2.2 × 3 = 6.6, so the total becomes 1.1 + 6.6 = 7.7.
    ASSERT_TRUE(cart.update(b));
    EXPECT_EQ(cart.line(b.UrunSatisNo)->UrunSatisTutari, money("6.6"));
    EXPECT_EQ(cart.total(), money("7.7"));

    ASSERT_TRUE(cart.remove(a.UrunSatisNo));
    EXPECT_EQ(cart.lineCount(), 1);
    // Only b's 6.6 remains.
    EXPECT_EQ(cart.total(), money("6.6"));
    ASSERT_TRUE(cart.clear());
    EXPECT_TRUE(cart.isEmpty());
    EXPECT_EQ(cart.total(), Currency());
}

TEST(CustomerStore, AllNamesComeInTheOrderOfTheTurkishCollation)
{
    TestDatabase t;
    // The names include NULL, an empty name, case and accent variants, a repeat and a name
    // starting with a digit. Together they pin allNames to the database's own TURKCE collation.
    t.exec(QStringLiteral("INSERT INTO Musteriler (AdiSoyadi) VALUES ('ışık'), ('IŞIK'), ('işık'), (NULL), ('Çetin'), "
                          "('cem'), ('kâr'), ('KAR'), (''), ('Ümit'), ('ümit'), ('ışık'), ('10 Numara'), ('Ömer')"));
    QStringList collated;
    QSqlQuery q(t.db());
    // The reference order comes straight from SQL, with ties broken by MusteriNo. allNames must
    // equal it, with repeats and the NULL row included, the NULL read as an empty string.
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT AdiSoyadi FROM Musteriler ORDER BY AdiSoyadi COLLATE TURKCE, MusteriNo")));
    while (q.next())
        collated << q.value(0).toString();
    EXPECT_EQ(CustomerStore(t.db()).allNames(), collated);
    // Three neighbours in a fixed slice: c before Ç, and Ç before the capital I.
    EXPECT_EQ(collated.mid(3, 3),
              (QStringList{QStringLiteral("cem"), QStringLiteral("Çetin"), QStringLiteral("IŞIK")}));
}

TEST(CustomerStore, FindsByNumberAndNameAndSearches)
{
    TestDatabase t;
    CustomerStore store(t.db());
    Customer first;
    first.AdiSoyadi = QStringLiteral("Şahin Öztürk");
    first.TelefonNumarasi = QStringLiteral("5551112233");
    ASSERT_TRUE(store.insert(first));
    Customer same = first;
    same.TelefonNumarasi = QStringLiteral("5550000000");
    // A second customer with the same name is accepted; only the phone differs.
    ASSERT_TRUE(store.insert(same));
    Customer other;
    other.AdiSoyadi = QStringLiteral("Can Demir");
    ASSERT_TRUE(store.insert(other));

    EXPECT_EQ(store.byId(same.MusteriNo)->TelefonNumarasi, QStringLiteral("5550000000"));
    // A new customer's ToplamBorc is the default Currency.
    EXPECT_EQ(store.byId(same.MusteriNo)->ToplamBorc, Currency());
    // The whole name, Turkish letter case ignored; "%" and "_" typed are letters, not patterns.
    const QList<Customer> named = store.byName(QStringLiteral("şahin öztürk"));
    // Both namesakes come back with the lower number first.
    ASSERT_EQ(named.size(), 2);
    EXPECT_EQ(named[0].MusteriNo, first.MusteriNo);
    EXPECT_EQ(named[1].MusteriNo, same.MusteriNo);
    EXPECT_EQ(store.byName(QStringLiteral("CAN DEMİR")).size(), 1);
    EXPECT_TRUE(store.byName(QStringLiteral("Can")).isEmpty());
    EXPECT_TRUE(store.byName(QStringLiteral("Can Dem_r")).isEmpty());
    EXPECT_TRUE(store.byName(QStringLiteral("%")).isEmpty());
    // Unlike the products' allNames, the customers' list keeps repeated names.
    EXPECT_EQ(store.allNames(), (QStringList{QStringLiteral("Can Demir"), QStringLiteral("Şahin Öztürk"),
                                             QStringLiteral("Şahin Öztürk")}));
    // The search folds Turkish case, so 'ŞAHİN' finds both 'Şahin' rows.
    EXPECT_EQ(store.searchByName(QStringLiteral("ŞAHİN")).size(), 2);
    // 'dem' appears inside 'Can Demir' but not at its start.
    EXPECT_EQ(store.searchByName(QStringLiteral("dem"), sql::NameMatch::StartsWith).size(), 0);
    EXPECT_EQ(store.searchByName(QStringLiteral("can"), sql::NameMatch::StartsWith).size(), 1);

    other.FaturaAdresi = QStringLiteral("Kadıköy");
    other.ToplamBorc = money("1000"); // the card never writes the debt
    // updateCard writes the card fields such as FaturaAdresi, and ToplamBorc keeps its stored
    // value.
    ASSERT_TRUE(store.updateCard(other));
    EXPECT_EQ(store.byId(other.MusteriNo)->FaturaAdresi, QStringLiteral("Kadıköy"));
    EXPECT_EQ(store.byId(other.MusteriNo)->ToplamBorc, Currency());

    Customer tooLong;
    tooLong.AdiSoyadi = QStringLiteral("A");
    // 31 digits is one over the phone limit, so insert refuses with the message naming that limit.
    tooLong.TelefonNumarasi = QString(31, u'5');
    QString error;
    EXPECT_FALSE(store.insert(tooLong, &error));
    EXPECT_EQ(error, QStringLiteral("Telefon numarası en fazla 30 karakter olabilir."));
}

TEST(ShopStore, KeepsTheShopRowAndCashierFlags)
{
    TestDatabase t;
    ShopStore store(t.db());
    // A fresh database already holds the shop row, so shop() has a value to dereference.
    ShopInfo shop = *store.shop();
    EXPECT_TRUE(shop.UreticiAdi.isEmpty());
    shop.UreticiAdi = QStringLiteral("Karven Züccaciye");
    shop.Adres = QStringLiteral("Çarşı Cad. No: 5");
    shop.Notlar = QStringLiteral("Teşekkür ederiz.\nYine bekleriz.");
    ASSERT_TRUE(store.saveShop(shop));
    EXPECT_EQ(store.shop()->UreticiAdi, shop.UreticiAdi);
    EXPECT_EQ(store.shop()->Notlar, shop.Notlar);

    // Cashiers 1 to 5 all start signed out.
    for (int n = 1; n <= 5; ++n)
        EXPECT_FALSE(store.cashierSignedIn(n)) << n;
    ASSERT_TRUE(store.setCashierSignedIn(2, true));
    ASSERT_TRUE(store.setCashierSignedIn(5, true));
    EXPECT_TRUE(store.cashierSignedIn(2));
    EXPECT_TRUE(store.cashierSignedIn(5));
    EXPECT_FALSE(store.cashierSignedIn(1));
    ASSERT_TRUE(store.setCashierSignedIn(2, false));
    EXPECT_FALSE(store.cashierSignedIn(2));
    // clearCashierFlags signs out every cashier at once.
    ASSERT_TRUE(store.clearCashierFlags());
    EXPECT_FALSE(store.cashierSignedIn(5));

    QString error;
    // Only cashiers 1 to 5 are accepted: 6 is refused, and 0 reads as signed out.
    EXPECT_FALSE(store.setCashierSignedIn(6, true, &error));
    EXPECT_FALSE(store.cashierSignedIn(0));

    // With the shop row deleted, setting a flag fails with an error naming Ureticiler, and shop()
    // gives no value.
    t.exec(QStringLiteral("DELETE FROM Ureticiler"));
    EXPECT_FALSE(store.setCashierSignedIn(1, true, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Ureticiler"))) << error.toStdString();
    EXPECT_FALSE(store.shop());
}

TEST(SettingsRowStore, ReadsAndWritesTheOneRowSettings)
{
    TestDatabase t;
    SettingsRowStore store(t.db());
    QuickSalePageSettings pages = *store.pageSettings();
    // A fresh database has fourteen page titles. The first, the seventh and the default button
    // colour are checked.
    ASSERT_EQ(pages.titles.size(), 14);
    EXPECT_EQ(pages.titles.first(), QStringLiteral("GENEL"));
    EXPECT_EQ(pages.titles[6], QStringLiteral("PULU 7"));
    EXPECT_EQ(pages.PULUHIZLITUSLAR, QStringLiteral("$00C56F21"));

    pages.titles[13] = QStringLiteral("İÇECEK");
    pages.titles[0] = QString(); // any text, the empty one too
    ASSERT_TRUE(store.savePageTitles(pages.titles));
    ASSERT_TRUE(store.savePageSelectorColour(QStringLiteral("clGreen")));
    ASSERT_TRUE(store.saveDefaultButtonColour(QStringLiteral("$000000FF")));
    const QuickSalePageSettings saved = *store.pageSettings();
    EXPECT_EQ(saved.titles, pages.titles);
    EXPECT_EQ(saved.PLURENK, QStringLiteral("clGreen"));
    EXPECT_EQ(saved.PULUHIZLITUSLAR, QStringLiteral("$000000FF"));
    QString error;
    // A title list one short of fourteen is refused.
    EXPECT_FALSE(store.savePageTitles(pages.titles.mid(1), &error));

    HomeTileColours tiles = *store.homeTileColours();
    // Every home tile starts with the same colour.
    for (const QString& colour : tiles.BUTON)
        EXPECT_EQ(colour, QStringLiteral("$00C56F21"));
    // 15 is the highest tile number accepted; 16 is refused.
    ASSERT_TRUE(store.saveHomeTileColour(15, QStringLiteral("clRed")));
    EXPECT_EQ(store.homeTileColours()->BUTON[15], QStringLiteral("clRed"));
    // Saving one tile leaves its neighbour unchanged.
    EXPECT_EQ(store.homeTileColours()->BUTON[14], QStringLiteral("$00C56F21"));
    EXPECT_FALSE(store.saveHomeTileColour(16, QStringLiteral("clRed"), &error));
}
