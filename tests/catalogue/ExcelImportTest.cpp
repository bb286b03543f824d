#include "CatalogueFixture.h"
#include "support/ChildProcesses.h"
#include "support/FakePrinterSink.h"
#include "support/FakeSpreadsheetOpener.h"
#include "support/Money.h"
#include "support/ReadOnlyPath.h"
#include "support/TemporaryFolder.h"
#include "support/db/StatementCounter.h"

#include "catalogue/logic/ExcelImport.h"
#include "platform/SettingsStore.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"
#include "spreadsheet/WorkbookWriter.h"
#include "spreadsheet/XlsFiles.h"
#include "spreadsheet/XlsReaderProcess.h"

#include <QDir>
#include <QTemporaryDir>

using namespace karven;
using namespace karven::test;

namespace {

SheetCell T(const QString& text)
{
    return SheetCell::text(text);
}
SheetCell N(const char* decimal)
{
    return SheetCell::number(QString::fromLatin1(decimal));
}
const SheetCell E;

const SheetRow Header = {T(QStringLiteral("Ürün Adı")), T(QStringLiteral("Barkod")), T(QStringLiteral("Alış")),
                         T(QStringLiteral("Satış")),    T(QStringLiteral("Stok")),   T(QStringLiteral("Etiket"))};

Sheet sheetOf(const QList<SheetRow>& rows)
{
    return Sheet::fromRows(QList<SheetRow>{Header} + rows, QStringLiteral("Sayfa1"));
}

// Why a row whose amount is a date is refused: what, and the date as the sheet shows it.
QString dateRefusal(const char* what, const char* shown)
{
    return QStringLiteral("%1 bir tarih: \"%2\" (\"1.5\" gibi yazılan bir sayıyı hesap tablosu programı tarihe "
                          "çevirmiş olabilir; ondalık ayracı virgüldür, örn. 12,50).")
        .arg(QString::fromUtf8(what), QLatin1String(shown));
}

class ExcelImportTest : public CatalogueTest
{
protected:
    int productCount() const { return database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(); }

    Product known(const char* barcode)
    {
        const std::optional<Product> p = products().byBarcode(QString::fromLatin1(barcode));
        EXPECT_TRUE(p) << barcode;
        return p.value_or(Product());
    }

    // A stored product with group, second price, limit and manufacturer of its own, to see what the import keeps.
    // Imports the file whole, with no labels: what the write did (nothing when the file did not load).
    ImportOutcome importWhole(const QString& file)
    {
        ExcelImport import(db());
        const ExcelImport::Load load = import.load(file, false);
        EXPECT_TRUE(load.loaded) << load.message.toStdString();
        if (!load.loaded)
            return {};
        const ImportOutcome outcome = import.write();
        EXPECT_TRUE(outcome.committed) << outcome.error.toStdString();
        return outcome;
    }
    static QStringList reasonsOf(const ImportOutcome& outcome)
    {
        QStringList reasons;
        for (const ImportOutcome::Refused& r : outcome.refused)
            reasons << r.reason;
        return reasons;
    }

    void addKnown(const QString& name, const QString& barcode, const char* price)
    {
        addProduct(name, barcode, price);
        database.exec(QStringLiteral("UPDATE Urunler SET BirimSatisFiyati2 = 990000, \"LIMIT\" = 30000, "
                                     "UreticiNo = 4, BirimAlisFiyati = 10000 WHERE SeriNumarasi = '%1'")
                          .arg(barcode));
    }
};

// One case per check, each after rows that pass, in both modes: the sheet is refused with the check's own
// message and nothing is loaded, staged or written.
TEST_F(ExcelImportTest, EachCheckRefusesTheSheetWithItsMessage)
{
    addKnown(QStringLiteral("Bilinen"), QStringLiteral("8690000000009"), "5");
    const QList<SheetRow> valid = {
        {T(QStringLiteral("Elma")), N("8690000000001"), N("2"), N("3.5"), N("10"), E},
        {T(QStringLiteral("Armut")), T(QStringLiteral("8690000000002")), T(QStringLiteral("2,5")), N("4"), E, E},
    };
    const struct
    {
        const char* what;
        SheetRow row;
        QString message;
    } cases[] = {
        {"empty name", {E, N("8690000000003"), N("1"), N("2"), N("1"), E}, importText::emptyName},
        {"empty barcode", {T(QStringLiteral("Ayva")), E, N("1"), N("2"), N("1"), E}, importText::emptyBarcode},
        {"empty purchase price",
         {T(QStringLiteral("Ayva")), N("8690000000003"), E, N("2"), N("1"), E},
         importText::emptyPurchasePrice},
        {"empty sale price",
         {T(QStringLiteral("Ayva")), N("8690000000003"), N("1"), E, N("1"), E},
         importText::emptySalePrice},
        {"known product, empty sale price", // must not empty the stored price
         {T(QStringLiteral("Bilinen")), N("8690000000009"), N("1"), E, E, E},
         importText::emptySalePrice},
        {"barcode 0", {T(QStringLiteral("Ayva")), N("0"), N("1"), N("2"), N("1"), E}, importText::zeroBarcode},
        {"barcode -5",
         {T(QStringLiteral("Ayva")), T(QStringLiteral("-5")), N("1"), N("2"), E, E},
         importText::zeroBarcode},
        {"barcode 000",
         {T(QStringLiteral("Ayva")), T(QStringLiteral("000")), N("1"), N("2"), E, E},
         importText::zeroBarcode},
        {"barcode 0,00",
         {T(QStringLiteral("Ayva")), T(QStringLiteral("0,00")), N("1"), N("2"), E, E},
         importText::zeroBarcode},
        {"blank row", {E, E, E, E, E, E}, importText::emptyName},
        {"short row", {T(QStringLiteral("Ayva")), N("8690000000003"), N("1")}, importText::emptySalePrice},
    };
    for (const bool labels : {false, true}) {
        for (const auto& c : cases) {
            ExcelImport import(db());
            const QString message = import.check(sheetOf(valid + QList<SheetRow>{c.row} + valid), labels);
            EXPECT_EQ(message, c.message) << c.what << (labels ? " (labels)" : "");
            EXPECT_FALSE(import.isLoaded()) << c.what;
            EXPECT_TRUE(import.staged().isEmpty()) << c.what;
            EXPECT_EQ(import.write().added + import.lastWrite().updated, 0) << c.what;
        }
    }
    EXPECT_EQ(productCount(), 1);
    EXPECT_EQ(known("8690000000009").BirimSatisFiyati, money("5"));
}

TEST_F(ExcelImportTest, CellsThatOnlyLookOddPassTheChecks)
{
    ExcelImport import(db());
    const QString message =
        import.check(sheetOf({
                         {T(QStringLiteral("  ")), T(QStringLiteral(" ")), T(QStringLiteral(" ")),
                          T(QStringLiteral(" ")), E, E}, // blanks are not empty
                         {T(QStringLiteral("Kod")), T(QStringLiteral("ABC-12")), N("1"), N("2"), E, E},
                         {T(QStringLiteral("Artı")), T(QStringLiteral("+5")), N("1"), N("2"), E, E},
                         {T(QStringLiteral("Virgül")), T(QStringLiteral("0,")), N("1"), N("2"), E, E},
                         {T(QStringLiteral("Sıfırlı")), T(QStringLiteral("0012345")), N("1"), N("2"), E, E},
                     }),
                     false);
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_TRUE(import.isLoaded());
    EXPECT_EQ(import.dataRowCount(), 5);
}

TEST_F(ExcelImportTest, AHeaderOnlySheetLoadsWithNoRows)
{
    ExcelImport import(db());
    EXPECT_TRUE(import.check(sheetOf({}), true).isEmpty());
    EXPECT_TRUE(import.isLoaded());
    EXPECT_EQ(import.dataRowCount(), 0);
    EXPECT_TRUE(import.staged().isEmpty());
}

// With labels wanted: new products and known ones whose sale price changes are staged once each, in sheet
// order; "Güncellenecekler" is offered when any row names a known product, whatever the last row is.
TEST_F(ExcelImportTest, LabelsAreStagedForNewAndRepricedProducts)
{
    addKnown(QStringLiteral("Aynı"), QStringLiteral("100"), "12.5");
    addKnown(QStringLiteral("Zamlı"), QStringLiteral("200"), "7");
    ExcelImport import(db());
    const QString message =
        import.check(sheetOf({
                         {T(QStringLiteral("Aynı")), N("100"), N("1"), T(QStringLiteral("12,50")), E, E},
                         {T(QStringLiteral("Zamlı")), N("200"), N("1"), N("7.5"), E, E},
                         {T(QStringLiteral("Yeni")), N("300"), N("1"), N("3"), E, E},
                         {T(QStringLiteral("Yeni")), N("300"), N("1"), N("4"), E, E},
                     }),
                     true);
    ASSERT_TRUE(message.isEmpty()) << message.toStdString();
    ASSERT_EQ(import.staged().size(), 2);
    EXPECT_EQ(import.staged()[0].barcode, QStringLiteral("200"));
    EXPECT_TRUE(import.staged()[0].update);
    EXPECT_EQ(import.staged()[1].barcode, QStringLiteral("300"));
    EXPECT_FALSE(import.staged()[1].update);
    EXPECT_TRUE(import.updatesFound());

    ExcelImport plain(db());
    ASSERT_TRUE(plain.check(sheetOf({{T(QStringLiteral("Zamlı")), N("200"), N("1"), N("9"), E, E}}), false).isEmpty());
    EXPECT_TRUE(plain.staged().isEmpty());
}

// The write table: every kind of row in one sheet, one write.
TEST_F(ExcelImportTest, WriteAddsUpdatesAndRefusesRowByRow)
{
    addKnown(QStringLiteral("Eski Ad"), QStringLiteral("8690000000010"), "10");
    addKnown(QStringLiteral("Aynı Ürün"), QStringLiteral("8690000000011"), "20");
    addKnown(QStringLiteral("Stoklu"), QStringLiteral("8690000000012"), "30");
    const QString longName = QStringLiteral("Ç").repeated(51);
    ExcelImport import(db());
    const QList<SheetRow> rows = {
        {T(QStringLiteral("Yeni Ürün")), N("8690000000001"), N("4.25"), N("6.5"), N("12"), E},
        {T(QStringLiteral("Yeni Ad")), N("8690000000010"), N("8"), N("11.75"), N("3"), E},
        {T(QStringLiteral("Aynı Ürün")), N("8690000000011"), N("1"), N("20"), N("5"), E},
        {T(QStringLiteral("İlk")), T(QStringLiteral("8690000000002")), N("1"), N("2"), N("1"), E},
        {T(QStringLiteral("Nokta Fiyat")), N("8690000000003"), N("1"), T(QStringLiteral("12.5")), N("1"), E},
        {T(longName), N("8690000000004"), N("1"), N("2"), N("1"), E},
        {T(QStringLiteral("Stoksuz Yeni")), N("8690000000005"), N("1"), N("2"), E, E},
        {T(QStringLiteral("Stoklu")), N("8690000000012"), N("2"), N("31"), E, E},
        {T(QStringLiteral("Sonraki")), T(QStringLiteral("8690000000002")), N("3"), T(QStringLiteral("4,5")), N("9"), E},
        {T(QStringLiteral("Çok Pahalı")), N("8690000000006"), N("1"), N("1000000000"), N("1"), E},
        {T(QStringLiteral("Çok Stok")), N("8690000000007"), N("1"), N("2"), N("100000"), E},
        // As stock entry refuses them: below zero, whatever the cell's kind.
        {T(QStringLiteral("Eksi Alış")), N("8690000000013"), N("-3"), N("2"), N("1"), E},
        {T(QStringLiteral("Eksi Satış")), N("8690000000014"), N("1"), T(QStringLiteral("-2,5")), N("1"), E},
        {T(QStringLiteral("Eksi Stok")), N("8690000000015"), N("1"), N("2"), N("-1"), E},
        {T(QStringLiteral("Eski Ad")), N("8690000000010"), N("-1"), N("2"), N("1"), E}, // known: kept as it was
        // Blanks around a barcode are not part of it: the scanner reaches the product.
        {T(QStringLiteral("Boşluklu")), T(QStringLiteral(" 8690000000016 ")), N("1"), N("2"), N("1"), E},
        {T(QStringLiteral("Boşluklu Bilinen")), T(QStringLiteral("8690000000011\t")), N("1"), N("21"), N("5"), E},
        {T(QStringLiteral("Yalnız Boşluk")), T(QStringLiteral("  ")), N("1"), N("2"), N("1"), E},
    };
    ASSERT_TRUE(import.check(sheetOf(rows), false).isEmpty());
    const ImportOutcome outcome = import.write();
    ASSERT_TRUE(outcome.committed) << outcome.error.toStdString();
    EXPECT_EQ(outcome.added, 4);
    EXPECT_EQ(outcome.updated, 5);
    ASSERT_EQ(outcome.refused.size(), 9);
    EXPECT_EQ(outcome.refused[0].row, 4);
    EXPECT_TRUE(outcome.refused[0].reason.contains(QStringLiteral("Birim satış fiyatı geçerli bir sayı değil")))
        << outcome.refused[0].reason.toStdString();
    EXPECT_EQ(outcome.refused[1].row, 5);
    EXPECT_EQ(outcome.refused[1].reason, QStringLiteral("Ürün adı en fazla 50 karakter olabilir."));
    EXPECT_EQ(outcome.refused[2].reason, QStringLiteral("Birim satış fiyatı en fazla 99.999.999,99 olabilir."));
    EXPECT_EQ(outcome.refused[3].reason, QStringLiteral("Stok miktarı en fazla 99.999 olabilir."));
    EXPECT_EQ(outcome.refused[4].reason, QStringLiteral("Birim alış fiyatı sıfırdan küçük olamaz: \"-3\"."));
    EXPECT_EQ(outcome.refused[5].reason, QStringLiteral("Birim satış fiyatı sıfırdan küçük olamaz: \"-2,5\"."));
    EXPECT_EQ(outcome.refused[6].reason, QStringLiteral("Stok miktarı sıfırdan küçük olamaz: \"-1\"."));
    EXPECT_EQ(outcome.refused[7].row, 14);
    EXPECT_EQ(outcome.refused[8].reason, QStringLiteral("Barkod yalnızca boşluktan oluşuyor."));

    const struct
    {
        const char* barcode;
        const char* name;
        const char* purchase;
        const char* sale;
        const char* second;
        const char* stock;
        int group;
        const char* limit;
    } expected[] = {
        {"8690000000001", "Yeni Ürün", "4.25", "6.5", "6.5", "12", 1, "0"},
        {"8690000000010", "Yeni Ad", "8", "11.75", "99", "3", 2, "3"}, // group, second price, limit kept;
                                                                       // its negative row changed nothing
        {"8690000000011", "Boşluklu Bilinen", "1", "21", "99", "5", 2, "3"},
        {"8690000000016", "Boşluklu", "1", "2", "2", "1", 1, "0"},
        {"8690000000002", "Sonraki", "3", "4.5", "2", "9", 1, "0"},    // one product, the later row's values
        {"8690000000005", "Stoksuz Yeni", "1", "2", "2", "0", 1, "0"}, // no stock given: 0 for a new product
        {"8690000000012", "Stoklu", "2", "31", "99", "5", 2, "3"},     // ... and kept for a known one
    };
    for (const auto& e : expected) {
        const Product p = known(e.barcode);
        EXPECT_EQ(p.UrunAdi.toStdString(), e.name) << e.barcode;
        EXPECT_EQ(p.BirimAlisFiyati, money(e.purchase)) << e.barcode;
        EXPECT_EQ(p.BirimSatisFiyati, money(e.sale)) << e.barcode;
        EXPECT_EQ(p.BirimSatisFiyati2, money(e.second)) << e.barcode;
        EXPECT_EQ(p.StoktakiBirimMiktari, money(e.stock)) << e.barcode;
        EXPECT_EQ(p.KategoriNo, e.group) << e.barcode;
        EXPECT_EQ(p.LIMIT, money(e.limit)) << e.barcode;
        if (e.group == 1) {
            EXPECT_EQ(p.GrupAdi, QStringLiteral("GENEL")) << e.barcode;
        }
    }
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler WHERE SeriNumarasi = '8690000000002'")), 1);
    EXPECT_FALSE(products().byBarcode(QStringLiteral("8690000000003")));
    EXPECT_FALSE(products().byBarcode(QStringLiteral("8690000000004")));
    for (const char* refusedBarcode : {"8690000000013", "8690000000014", "8690000000015"})
        EXPECT_FALSE(products().byBarcode(QString::fromLatin1(refusedBarcode))) << refusedBarcode;
    EXPECT_EQ(productCount(), 7);

    // The refused rows in the import layout, as the sheet had them, with the reason last.
    const QList<SheetRow> refused = import.refusedSheet();
    ASSERT_EQ(refused.size(), 10);
    EXPECT_EQ(refused[0][0].value, QStringLiteral("Ürün Adı"));
    EXPECT_EQ(refused[0][1].value, QStringLiteral("Barkod"));
    EXPECT_EQ(refused[0][5].value, QStringLiteral("Hata"));
    EXPECT_EQ(refused[1].mid(0, 5), rows[4].mid(0, 5));
    EXPECT_EQ(refused[1][5].value, outcome.refused[0].reason);
    EXPECT_EQ(refused[2][0].value, longName);
}

// An error value ("#N/A") or a value that could not be read, in any column stored with the product (name, barcode,
// prices, stock), refuses its row naming the cell; never read as the error's text or as empty. The label column is
// only printed on the labels: there the label shows the error's text, as the spreadsheet program shows the cell,
// and nothing for a value that could not be read.
TEST_F(ExcelImportTest, AnErrorValueRefusesItsRowInTheStoredColumnsAndIsTheLabelsText)
{
    const SheetCell notAvailable{SheetCell::Type::Error, QStringLiteral("#N/A")};
    const SheetCell unread{SheetCell::Type::Error, QString()};
    const SheetRow good = {T(QStringLiteral("Çay")),   N("8690000000001"), N("10"), N("20"), N("24"),
                           T(QStringLiteral("Etiket"))};
    const QStringList titles = {QStringLiteral("Ürün adı"), QStringLiteral("Barkod"),
                                QStringLiteral("Birim alış fiyatı"), QStringLiteral("Birim satış fiyatı"),
                                QStringLiteral("Stok miktarı")};
    QList<SheetRow> rows;
    QStringList expected;
    for (qsizetype column = 0; column < titles.size(); ++column) {
        for (const SheetCell& cell : {notAvailable, unread}) {
            SheetRow row = good;
            row[column] = cell;
            rows << row;
            expected << (cell.value.isEmpty()
                             ? QStringLiteral("%1 hücresinin değeri okunamadı.").arg(titles.at(column))
                             : QStringLiteral("%1 hücresinde bir hata değeri var: \"#N/A\".").arg(titles.at(column)));
        }
    }
    SheetRow labelled = good;
    labelled[5] = notAvailable;
    SheetRow labelUnread = good;
    labelUnread[1] = N("8690000000002");
    labelUnread[5] = unread;
    rows << labelled << labelUnread;
    ExcelImport import(db());
    ASSERT_TRUE(import.check(sheetOf(rows), true).isEmpty());
    const ImportOutcome outcome = import.write();
    ASSERT_TRUE(outcome.committed) << outcome.error.toStdString();
    QStringList reasons;
    for (const ImportOutcome::Refused& refused : outcome.refused)
        reasons << refused.reason;
    EXPECT_EQ(reasons.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
    EXPECT_EQ(outcome.added, 2);
    EXPECT_EQ(productCount(), 2);
    EXPECT_EQ(known("8690000000001").StoktakiBirimMiktari, money("24"));
    const QList<QVariantMap> labels = import.labelRows(LabelChoice::All);
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0].value(QStringLiteral("Alan6")).toString(), QStringLiteral("#N/A"));
    EXPECT_EQ(labels[1].value(QStringLiteral("Alan6")).toString(), QString());
}

TEST_F(ExcelImportTest, WritingAgainUpdatesEveryRowAndListsOnlyItsOwnRefusals)
{
    ExcelImport import(db());
    ASSERT_TRUE(import
                    .check(sheetOf({{T(QStringLiteral("Bir")), N("11"), N("1"), N("2"), N("3"), E},
                                    {T(QStringLiteral("İki")), N("12"), N("1"), T(QStringLiteral("x")), N("3"), E}}),
                           false)
                    .isEmpty());
    EXPECT_EQ(import.write().added, 1);
    const ImportOutcome second = import.write();
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.updated, 1);
    EXPECT_EQ(second.refused.size(), 1);
    EXPECT_EQ(productCount(), 1);
}

// The names of a whole sheet are searchable once it is written: a new product and a renamed one are found by
// a part of their name in Turkish case, and nothing is left for a later catch-up.
TEST_F(ExcelImportTest, ImportedNamesAreFoundByTheNameSearch)
{
    addKnown(QStringLiteral("Eski Ad"), QStringLiteral("8690000000010"), "10");
    ExcelImport import(db());
    ASSERT_TRUE(
        import
            .check(sheetOf({{T(QStringLiteral("ŞEKERLİ LOKUM")), N("8690000000001"), N("1"), N("2"), N("3"), E},
                            {T(QStringLiteral("İNCİR REÇELİ")), N("8690000000010"), N("1"), N("2"), N("3"), E}}),
                   false)
            .isEmpty());
    ASSERT_TRUE(import.write().committed);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM UrunAdiYenilenecek")).toInt(), 0);
    for (const auto& [typed, found] : {std::pair{"şekerli", "ŞEKERLİ LOKUM"}, std::pair{"incir", "İNCİR REÇELİ"}}) {
        const QList<Product> rows = products().searchByName(QString::fromUtf8(typed));
        ASSERT_EQ(rows.size(), 1) << typed;
        EXPECT_EQ(rows.first().UrunAdi, QString::fromUtf8(found));
    }
    EXPECT_TRUE(products().searchByName(QStringLiteral("eski")).isEmpty());
}

// The names of a long sheet are written as the rows go, not all after the last row: when the write asks its
// last question, little is left before the commit, and the progress does not stand still at the end.
TEST_F(ExcelImportTest, ALongWriteLeavesLittleWorkAfterItsLastProgressStep)
{
    QList<SheetRow> rows;
    for (int i = 0; i < 1000; ++i)
        rows << SheetRow{
            T(QStringLiteral("Ürün %1").arg(i)), N(QByteArray::number(1000 + i).constData()), N("1"), N("2"), E, E};
    ExcelImport import(db());
    ASSERT_TRUE(import.check(sheetOf(rows), false).isEmpty());
    int mostLeft = 0;
    int leftAtTheEnd = -1;
    const ImportOutcome outcome = import.write([&](int done, int total) {
        const int left = database.scalar(QStringLiteral("SELECT count(*) FROM UrunAdiYenilenecek")).toInt();
        mostLeft = std::max(mostLeft, left);
        if (done == total)
            leftAtTheEnd = left;
        return true;
    });
    ASSERT_TRUE(outcome.committed);
    EXPECT_EQ(outcome.added, 1000);
    EXPECT_LE(mostLeft, 256);
    EXPECT_LE(leftAtTheEnd, 256);
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT count(*) FROM UrunAdiYenilenecek")).toInt(), 0);
    EXPECT_EQ(database
                  .scalar(QStringLiteral("SELECT count(*) FROM Urunler WHERE UrunAdiArama IS NULL OR "
                                         "UrunAdiSira IS NULL"))
                  .toInt(),
              0);
    EXPECT_EQ(products().searchByName(QStringLiteral("ürün 99")).size(), 11); // 99 and 990..999
}

// A row the database refuses is undone alone; the rows around it stay written.
TEST_F(ExcelImportTest, ARowTheDatabaseRefusesIsUndoneAlone)
{
    database.exec(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON Urunler WHEN NEW.SeriNumarasi = '22' "
                                 "BEGIN SELECT RAISE(ABORT, 'kilitli'); END"));
    ExcelImport import(db());
    ASSERT_TRUE(import
                    .check(sheetOf({{T(QStringLiteral("Bir")), N("21"), N("1"), N("2"), N("3"), E},
                                    {T(QStringLiteral("İki")), N("22"), N("1"), N("2"), N("3"), E},
                                    {T(QStringLiteral("Üç")), N("23"), N("1"), N("2"), N("3"), E}}),
                           false)
                    .isEmpty());
    const ImportOutcome outcome = import.write();
    ASSERT_TRUE(outcome.committed);
    EXPECT_EQ(outcome.added, 2);
    ASSERT_EQ(outcome.refused.size(), 1);
    EXPECT_EQ(outcome.refused[0].row, 1);
    EXPECT_TRUE(outcome.refused[0].reason.contains(QStringLiteral("kilitli")))
        << outcome.refused[0].reason.toStdString();
    EXPECT_EQ(productCount(), 2);
}

// Labels come only for written rows, once per product, with the values the product ended with.
TEST_F(ExcelImportTest, LabelRowsFollowTheWrite)
{
    addKnown(QStringLiteral("Zamlı"), QStringLiteral("200"), "7");
    ExcelImport import(db());
    ASSERT_TRUE(
        import
            .check(sheetOf({
                       {T(QStringLiteral("Yeni")), N("300"), N("1"), N("3"), N("5"), T(QStringLiteral("A"))},
                       {T(QStringLiteral("Zamlı Yeni Ad")), N("200"), N("1"), N("11.4885"), E, E},
                       {T(QStringLiteral("Bozuk")), N("400"), N("1"), T(QStringLiteral("12.5")), E, E},
                       {T(QStringLiteral("Yeni Son")), N("300"), N("2"), N("3.25"), N("6"), T(QStringLiteral("B"))},
                   }),
                   true)
            .isEmpty());
    EXPECT_TRUE(import.labelRows(LabelChoice::All).isEmpty()); // nothing written yet
    ASSERT_TRUE(import.write().committed);

    const QList<QVariantMap> all = import.labelRows(LabelChoice::All);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].value(QStringLiteral("Alan1")).toString(), QStringLiteral("Yeni Son"));
    EXPECT_EQ(all[0].value(QStringLiteral("Alan2")).toString(), QStringLiteral("300"));
    EXPECT_EQ(all[0].value(QStringLiteral("Alan4")).value<Currency>(), money("3.25"));
    EXPECT_EQ(all[0].value(QStringLiteral("Alan5")).value<Currency>(), money("6"));
    EXPECT_EQ(all[0].value(QStringLiteral("Alan6")).toString(), QStringLiteral("B"));
    EXPECT_EQ(all[0].value(QStringLiteral("Alan10")).toString(), QStringLiteral("0"));
    EXPECT_EQ(all[1].value(QStringLiteral("Alan1")).toString(), QStringLiteral("Zamlı Yeni Ad"));
    EXPECT_EQ(all[1].value(QStringLiteral("Alan10")).toString(), QStringLiteral("1"));

    const QList<QVariantMap> updates = import.labelRows(LabelChoice::Updates);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].value(QStringLiteral("Alan2")).toString(), QStringLiteral("200"));
    EXPECT_TRUE(import.labelRows(LabelChoice::None).isEmpty());
}

// The labels' products are read together, not one statement each: a sheet of 200 000 would take many seconds.
TEST_F(ExcelImportTest, LabelRowsReadTheirProductsTogether)
{
    addKnown(QStringLiteral("Zamlı"), QStringLiteral("200"), "7");
    ExcelImport import(db());
    ASSERT_TRUE(import
                    .check(sheetOf({{T(QStringLiteral("Bir")), N("301"), N("1"), N("3"), N("5"), E},
                                    {T(QStringLiteral("Zamlı")), N("200"), N("1"), N("8"), E, E},
                                    {T(QStringLiteral("Üç")), N("303"), N("1"), N("4"), N("5"), E}}),
                           true)
                    .isEmpty());
    ASSERT_TRUE(import.write().committed);
    StatementCounter reads(db(), QStringLiteral("FROM Urunler WHERE UrunNo"));
    ASSERT_TRUE(reads.isWatching());
    const QList<QVariantMap> rows = import.labelRows(LabelChoice::All);
    EXPECT_EQ(reads.count(), 1);
    ASSERT_EQ(rows.size(), 3);
    QStringList barcodes;
    for (const QVariantMap& row : rows)
        barcodes << row.value(QStringLiteral("Alan2")).toString();
    EXPECT_EQ(barcodes, (QStringList{QStringLiteral("301"), QStringLiteral("200"), QStringLiteral("303")}));
    EXPECT_EQ(rows[1].value(QStringLiteral("Alan4")).value<Currency>(), money("8"));
}

// The labels of a long write are read in slices, the progress told before each: on 200 000 rows the read
// takes more than a second.
TEST_F(ExcelImportTest, TheLabelReadTellsItsProgress)
{
    QList<SheetRow> rows;
    for (int i = 0; i < 1500; ++i)
        rows << SheetRow{T(QStringLiteral("Ürün")), N(QByteArray::number(1000 + i).constData()), N("1"), N("2"), E, E};
    ExcelImport import(db());
    ASSERT_TRUE(import.check(sheetOf(rows), true).isEmpty());
    ASSERT_TRUE(import.write().committed);
    StatementCounter reads(db(), QStringLiteral("FROM Urunler WHERE UrunNo"));
    QList<std::pair<int, int>> told;
    QList<int> readsWhenTold;
    const QList<QVariantMap> labels = import.labelRows(LabelChoice::All, [&](int done, int total) {
        told << std::pair{done, total};
        readsWhenTold << reads.count();
    });
    EXPECT_EQ(labels.size(), 1500);
    EXPECT_EQ(told, (QList<std::pair<int, int>>{{0, 1500}, {1000, 1500}}));
    // Told while the reads go on: 1 500 products take three reads of at most 500.
    EXPECT_EQ(readsWhenTold, (QList<int>{0, 2}));
    EXPECT_EQ(reads.count(), 3);
}

TEST_F(ExcelImportTest, LabelsPrintAsOneJobOfOneLabelEach)
{
    ExcelImport import(db());
    ASSERT_TRUE(import
                    .check(sheetOf({{T(QStringLiteral("Çikolata")), N("8690000000001"), N("1"), N("11.4885"), E, E},
                                    {T(QStringLiteral("Su")), T(QStringLiteral("ABC123")), N("1"), N("1234.5"), E, E}}),
                           true)
                    .isEmpty());
    ASSERT_TRUE(import.write().committed);
    FakePrinterSink sink;
    const PrintAnswer answer = printReport(
        import.labelLayout(), ExcelImport::labelData(import.labelRows(LabelChoice::All)), import.labelPrinter(), {});
    ASSERT_TRUE(answer.taken()) << answer.message.toStdString();
    ASSERT_EQ(sink.jobs.size(), 1);
    EXPECT_TRUE(isDefaultPrinterName(sink.jobs[0].printerName));
    const QList<ReportPage>& pages = sink.jobs[0].document.pages;
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].size, QSizeF(78, 33));
    EXPECT_TRUE(pages[0].findText(QStringLiteral("Çikolata")));
    EXPECT_TRUE(pages[0].findText(QStringLiteral("11,49")));
    EXPECT_TRUE(pages[1].findText(QStringLiteral("1.234,50")));
    // A 13-digit barcode ends before the price's box begins.
    const auto barcode = std::find_if(pages[0].objects.begin(), pages[0].objects.end(), [](const PlacedObject& o) {
        return o.object.type == ReportObject::Type::Barcode;
    });
    const PlacedObject* price = pages[0].findText(QStringLiteral("11,49"));
    ASSERT_NE(barcode, pages[0].objects.end());
    EXPECT_EQ(barcode->text, QStringLiteral("8690000000001"));
    EXPECT_LE(barcode->rect.right(), price->rect.left());
    // Every object, the badge too, lies inside the printable area.
    for (const ReportPage& page : pages) {
        const QRectF printable(2.5, 3.3, 78 - 2.5 - 3.3, 33 - 3.3 - 2.7);
        for (const PlacedObject& object : page.objects) {
            EXPECT_TRUE(printable.adjusted(-0.01, -0.01, 0.01, 0.01).contains(object.rect))
                << object.object.name.toStdString() << " " << object.text.toStdString();
        }
        const auto badge = std::find_if(page.objects.begin(), page.objects.end(), [](const PlacedObject& o) {
            return o.object.type == ReportObject::Type::Picture;
        });
        ASSERT_NE(badge, page.objects.end());
        EXPECT_FALSE(badge->picture.isNull());
    }
}

TEST_F(ExcelImportTest, TheLabelSwitchLetsTheBoxesNameTemplateAndPrinter)
{
    ExcelImport import(db());
    EXPECT_TRUE(import.setUpLabels(QStringLiteral("etiket.sablon"), QStringLiteral("Zebra")).isEmpty());
    EXPECT_EQ(import.labelLayout(), importLabelReport()); // switch absent: the boxes do nothing
    EXPECT_TRUE(import.labelPrinter().isEmpty());

    SettingsStore(SettingsStore::Application::Lantika).setValue(QStringLiteral("BarkodTasarim"), QStringLiteral("1"));
    ReportTemplate own = importLabelReport();
    own.name = QStringLiteral("Kendi");
    QString error;
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("etiket.sablon"), own, &error)) << error.toStdString();

    EXPECT_TRUE(import.setUpLabels(QStringLiteral("BOŞ"), QStringLiteral("BOŞ")).isEmpty());
    EXPECT_EQ(import.labelLayout().name, importLabelReport().name);
    EXPECT_TRUE(import.labelPrinter().isEmpty());

    EXPECT_TRUE(import.setUpLabels(QStringLiteral("etiket.sablon"), QStringLiteral("Zebra")).isEmpty());
    EXPECT_EQ(import.labelLayout().name, QStringLiteral("Kendi"));
    EXPECT_EQ(import.labelPrinter(), QStringLiteral("Zebra"));

    // A file that is not there: said so, and the layout in force stays.
    EXPECT_FALSE(import.setUpLabels(QStringLiteral("yok.sablon"), QString()).isEmpty());
    EXPECT_EQ(import.labelLayout().name, QStringLiteral("Kendi"));
    EXPECT_TRUE(import.labelPrinter().isEmpty());

    // One that cannot lay out a made-up label: refused when it is chosen, with the cause.
    ReportTemplate broken = importLabelReport();
    broken.name = QStringLiteral("Bozuk");
    broken.bands.first().objects.append(reportText({0, 0, 10, 3}, QStringLiteral("[1 / (COUNT(MasterData1) - 1)]")));
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("bozuk.sablon"), broken, &error)) << error.toStdString();
    EXPECT_EQ(
        import.setUpLabels(QStringLiteral("bozuk.sablon"), QString()).toStdString(),
        "\"bozuk.sablon\" etiket tasarımı örnek bir etiketle yerleştirilemedi: Şablondaki bir ifade hatalı: sıfıra "
        "bölme. İfade: \"[1 / (COUNT(MasterData1) - 1)]\".");
    EXPECT_EQ(import.labelLayout().name, QStringLiteral("Kendi"));
    QFile::remove(QStringLiteral("bozuk.sablon"));
    SettingsStore(SettingsStore::Application::Lantika).remove(QStringLiteral("BarkodTasarim"));
    QFile::remove(QStringLiteral("etiket.sablon"));
}

TEST(ImportCompletionMessage, NeverClaimsSuccessForRefusedRows)
{
    const QString success = QStringLiteral("İşleminiz Başarılı bir şekilde gerçekleştirilmiştir.");
    const QString all = QStringLiteral(" Şimdi Tüm Barkodlar basılmaya başlanacaktır. ");
    const QString updates = QStringLiteral(" Şimdi Güncellenen Barkodlar basılmaya başlanacaktır.");
    const QString counts = QStringLiteral("\r\nEklenen ürün: 3, güncellenen ürün: 2, kaydedilmeyen ürün: 0.");
    const QString where = QStringLiteral("\r\nKaydedilmeyen satırlar (Excel'deki satır numaraları): 6\r\nBu satırlar "
                                         "nedenleriyle birlikte şu Excel dosyasına yazıldı ve şimdi açılacak:\r\n"
                                         "/tmp/KaydedilmeyenUrunler-x.xlsx\r\nDÜZENLEYİP TEKRAR YÜKLEYİNİZ.");
    const ExcelImport::RefusedPlace place{QStringLiteral("6"), QStringLiteral("/tmp/KaydedilmeyenUrunler-x.xlsx"), {}};
    ImportOutcome clean;
    clean.added = 3;
    clean.updated = 2;
    ImportOutcome mixed = clean;
    mixed.refused = {{4, QStringLiteral("x")}};
    ImportOutcome none;
    none.refused = {{0, QStringLiteral("x")}, {1, QStringLiteral("y")}};
    const QString partly = QStringLiteral("5 ürün kaydedildi (eklenen: 3, güncellenen: 2), 1 satır kaydedilmedi.");
    const struct
    {
        LabelChoice choice;
        bool printed;
        ImportOutcome outcome;
        ExcelImport::RefusedPlace place;
        QString text;
    } cases[] = {
        {LabelChoice::All, true, clean, {}, success + all + counts},
        {LabelChoice::Updates, true, clean, {}, success + updates + counts},
        // "Tümü" ticked but nothing to print: no printing is announced.
        {LabelChoice::All, false, clean, {}, success + counts},
        {LabelChoice::None, false, clean, {}, success + counts},
        {LabelChoice::All, true, mixed, place,
         partly + QStringLiteral(" Şimdi kaydedilen ürünlerin barkodları basılmaya başlanacaktır.") + where},
        {LabelChoice::Updates, true, mixed, place,
         partly + QStringLiteral(" Şimdi güncellenen ürünlerin barkodları basılmaya başlanacaktır.") + where},
        {LabelChoice::None, false, mixed, place, partly + where},
        {LabelChoice::None,
         false,
         none,
         {QStringLiteral("2, 3"), {}, QStringLiteral("Disk dolu.")},
         QStringLiteral("Hiçbir ürün kaydedilmedi: 2 satırın hiçbiri yazılamadı.\r\nKaydedilmeyen satırlar (Excel'deki "
                        "satır numaraları): 2, 3\r\nBu satırların Excel dosyası yazılamadı:\r\nDisk dolu.")},
    };
    for (const auto& c : cases) {
        const QString text = ExcelImport::completionMessage(c.choice, c.outcome, c.printed, c.place);
        EXPECT_EQ(text, c.text) << text.toStdString();
        if (!c.outcome.refused.isEmpty()) {
            EXPECT_FALSE(text.startsWith(success)) << text.toStdString();
        }
    }
}

// The refused rows are named by their row in the worksheet, wherever the sheet's first used row is.
TEST_F(ExcelImportTest, RefusedRowsAreNamedByTheirRowInTheWorksheet)
{
    Sheet sheet = sheetOf({
        {T(QStringLiteral("Bir")), N("11"), N("1"), N("2"), N("3"), E},
        {T(QStringLiteral("İki")), N("12"), N("-1"), N("2"), N("3"), E},
    });
    QList<SheetRow> many;
    for (int i = 0; i < 12; ++i)
        many << SheetRow{T(QStringLiteral("Bozuk")), N("13"), N("1"), T(QStringLiteral("x")), E, E};
    ExcelImport import(db());
    ASSERT_TRUE(import.check(sheet, false).isEmpty());
    import.write();
    EXPECT_EQ(import.refusedRowNumbers(), QStringLiteral("3"));
    sheet.firstRow = 4; // the header on the worksheet's fifth row
    ASSERT_TRUE(import.check(sheet, false).isEmpty());
    import.write();
    EXPECT_EQ(import.refusedRowNumbers(), QStringLiteral("7"));
    ASSERT_TRUE(import.check(sheetOf(many), false).isEmpty());
    import.write();
    EXPECT_EQ(import.refusedRowNumbers(), QStringLiteral("2, 3, 4, 5, 6, 7, 8, 9, 10, 11 ve 2 satır daha"));
}

// New products go into group 1 under the name it has now, so a renamed group stays one name.
TEST_F(ExcelImportTest, NewProductsTakeTheCurrentNameOfGroupOne)
{
    database.exec(QStringLiteral("UPDATE Kategoriler SET KategoriAdi = 'Genel Ürünler' WHERE KategoriNo = 1"));
    ExcelImport import(db());
    ASSERT_TRUE(
        import.check(sheetOf({{T(QStringLiteral("Yeni")), N("11"), N("1"), N("2"), N("3"), E}}), false).isEmpty());
    ASSERT_EQ(import.write().added, 1);
    EXPECT_EQ(known("11").GrupAdi, QStringLiteral("Genel Ürünler"));
    EXPECT_EQ(known("11").KategoriNo, 1);
}

// A cancelled write writes nothing, whether it stops at the first row, halfway or just before the commit.
TEST_F(ExcelImportTest, ACancelledWriteWritesNothing)
{
    addKnown(QStringLiteral("Bilinen"), QStringLiteral("20"), "5");
    QList<SheetRow> rows;
    for (int i = 0; i < 10; ++i)
        rows << SheetRow{
            T(QStringLiteral("Ürün %1").arg(i)), N(QByteArray::number(100 + i).constData()), N("1"), N("2"), E, E};
    rows << SheetRow{T(QStringLiteral("Yeni Ad")), N("20"), N("1"), N("9"), E, E};
    ExcelImport import(db());
    ASSERT_TRUE(import.check(sheetOf(rows), false).isEmpty());
    for (const int stopAt : {0, 5, 11}) {
        QList<std::pair<int, int>> asked;
        const ImportOutcome outcome = import.write([&](int done, int total) {
            asked << std::pair{done, total};
            return done < stopAt;
        });
        EXPECT_FALSE(outcome.committed) << stopAt;
        EXPECT_TRUE(outcome.cancelled) << stopAt;
        EXPECT_EQ(outcome.error, importText::cancelled) << stopAt;
        EXPECT_EQ(outcome.added + outcome.updated, 0) << stopAt;
        ASSERT_EQ(asked.size(), stopAt + 1) << stopAt;
        EXPECT_EQ(asked.last(), std::pair(stopAt, 11)) << stopAt;
        EXPECT_EQ(productCount(), 1) << stopAt;
        EXPECT_EQ(known("20").UrunAdi, QStringLiteral("Bilinen")) << stopAt;
        EXPECT_TRUE(import.labelRows(LabelChoice::All).isEmpty());
    }
    int calls = 0;
    const ImportOutcome whole = import.write([&](int, int) { return ++calls > 0; });
    EXPECT_TRUE(whole.committed);
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(productCount(), 11);
}

// Looking up the barcodes of a long sheet takes a second and more before the first row: the progress is asked
// during that lookup too, and stops it.
TEST_F(ExcelImportTest, TheProgressIsAskedWhileTheBarcodesAreLookedUp)
{
    QList<SheetRow> rows;
    for (int i = 0; i < 1500; ++i)
        rows << SheetRow{T(QStringLiteral("Ürün")), N(QByteArray::number(1000 + i).constData()), N("1"), N("2"), E, E};
    ExcelImport import(db());
    ASSERT_TRUE(import.check(sheetOf(rows), false).isEmpty());
    StatementCounter lookups(db(), QStringLiteral("WHERE SeriNumarasi IN"));
    ASSERT_TRUE(lookups.isWatching());
    QList<std::pair<int, int>> asked;
    int lookupsWhenAsked = -1;
    const ImportOutcome outcome = import.write([&](int done, int total) {
        asked << std::pair{done, total};
        lookupsWhenAsked = lookups.count();
        return false;
    });
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{0, 1500}}));
    EXPECT_GT(lookupsWhenAsked, 0);
    // 1 500 barcodes take three lookups of at most 500: asked before the last, none after the stop.
    EXPECT_LT(lookupsWhenAsked, 3);
    EXPECT_EQ(lookups.count(), lookupsWhenAsked);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_FALSE(outcome.committed);
    EXPECT_EQ(outcome.error, importText::cancelled);
    EXPECT_EQ(productCount(), 0);
}

// With labels wanted, the read looks the sheet's barcodes up: its progress is asked during that lookup too, and
// stops it; nothing is loaded then.
TEST_F(ExcelImportTest, TheReadsProgressIsAskedWhileTheBarcodesAreLookedUp)
{
    QList<SheetRow> rows = {Header};
    for (int i = 0; i < 1500; ++i)
        rows << SheetRow{T(QStringLiteral("Ürün")), N(QByteArray::number(1000 + i).constData()), N("1"), N("2"), E, E};
    QString error;
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("uzun.xlsx"));
    ASSERT_TRUE(writeWorkbook(file, QStringLiteral("Sayfa1"), rows, &error)) << error.toStdString();
    StatementCounter lookups(db(), QStringLiteral("WHERE SeriNumarasi IN"));
    ASSERT_TRUE(lookups.isWatching());
    ExcelImport import(db());
    int lookupsWhenStopped = -1;
    const ExcelImport::Load load = import.load(file, true, [&] {
        if (lookups.count() == 0)
            return true; // still reading the file
        lookupsWhenStopped = lookups.count();
        return false;
    });
    // 1 500 barcodes take three lookups of at most 500: stopped before the last, none after the stop.
    EXPECT_GT(lookupsWhenStopped, 0);
    EXPECT_LT(lookupsWhenStopped, 3);
    EXPECT_EQ(lookups.count(), lookupsWhenStopped);
    EXPECT_TRUE(load.cancelled);
    EXPECT_FALSE(load.loaded);
    EXPECT_EQ(load.message, importText::cancelled);
    EXPECT_FALSE(import.isLoaded());
    QFile::remove(file);
}

TEST_F(ExcelImportTest, LoadingNamesWhatIsWrongWithTheFile)
{
    QString error;
    const QString other = QDir::current().absoluteFilePath(QStringLiteral("diger.xlsx"));
    ASSERT_TRUE(writeWorkbook(other, QStringLiteral("Ürünler"), {Header}, &error)) << error.toStdString();
    ExcelImport import(db());
    const ExcelImport::Load missing = import.load(other, false);
    EXPECT_FALSE(missing.loaded);
    EXPECT_TRUE(missing.unreadable);
    const QString noSheet = missing.message;
    EXPECT_TRUE(noSheet.contains(QStringLiteral("\"Sayfa1\" adlı sayfa bulunamadı"))) << noSheet.toStdString();
    EXPECT_TRUE(noSheet.contains(QStringLiteral("Dosyadaki sayfalar: Ürünler"))) << noSheet.toStdString();
    EXPECT_FALSE(import.isLoaded());

    const QString good = QDir::current().absoluteFilePath(QStringLiteral("urunler.xlsx"));
    ASSERT_TRUE(writeWorkbook(good, QStringLiteral("Sayfa1"),
                              {Header, {T(QStringLiteral("Elma")), N("8690000000001"), N("2"), N("3"), N("4"), E}},
                              &error));
    EXPECT_TRUE(import.load(good, false).loaded);
    EXPECT_EQ(import.dataRowCount(), 1);
    QFile::remove(other);
    QFile::remove(good);
}

// The damaged sheets a shop was handed: a row numbered past Excel's last, followed by rows without a number (it
// crashed the import), and a cell outside any row (its rows were named one too low). Each is refused in Turkish,
// with the file named, and nothing is loaded or written.
TEST_F(ExcelImportTest, DamagedSheetsAreRefusedAndNothingIsWritten)
{
    addKnown(QStringLiteral("Bilinen"), QStringLiteral("1"), "5");
    const struct
    {
        const char* file;
        QString said;
    } cases[] = {
        {"row-int-max.xlsx", QStringLiteral("\"Sayfa1\" sayfası bozuk: satır numarası 2147483647, Excel'in sınırları "
                                            "dışında")},
        {"cell-before-row.xlsx", QStringLiteral("\"Sayfa1\" sayfası bozuk: bir hücre hiçbir satırın içinde değil")},
    };
    for (const auto& c : cases) {
        const QString file = QStringLiteral(KARVEN_DAMAGED_SHEETS "/") + QLatin1String(c.file);
        ExcelImport import(db());
        const ExcelImport::Load load = import.load(file, true);
        EXPECT_FALSE(load.loaded) << c.file;
        EXPECT_TRUE(load.unreadable) << c.file;
        EXPECT_TRUE(
            load.message.startsWith(QStringLiteral("Excel dosyası okunamadı:\n") + QDir::toNativeSeparators(file)))
            << load.message.toStdString();
        EXPECT_TRUE(load.message.contains(c.said)) << load.message.toStdString();
        EXPECT_FALSE(import.isLoaded()) << c.file;
        EXPECT_EQ(import.dataRowCount(), 0) << c.file;
        EXPECT_EQ(productCount(), 1) << c.file;
        EXPECT_EQ(known("1").BirimSatisFiyati, money("5")) << c.file;
    }
}

} // namespace

namespace {

// The refused rows come back as a workbook in the import's own layout: mended, it imports.
TEST_F(ExcelImportTest, TheRefusedWorkbookImportsOnceMended)
{
    ExcelImport first(db());
    ASSERT_TRUE(
        first
            .check(sheetOf({{T(QStringLiteral("Su")), N("8690000000001"), N("1"), T(QStringLiteral("5.5")), E, E}}),
                   false)
            .isEmpty());
    ASSERT_EQ(first.write().refused.size(), 1);
    QList<SheetRow> mended = first.refusedSheet();
    mended[1][3] = T(QStringLiteral("5,5"));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("duzeltilen.xlsx"));
    QString error;
    ASSERT_TRUE(writeWorkbook(path, QStringLiteral("Sayfa1"), mended, &error)) << error.toStdString();

    ExcelImport again(db());
    const ExcelImport::Load load = again.load(path, false);
    ASSERT_TRUE(load.loaded) << load.message.toStdString();
    const ImportOutcome outcome = again.write();
    EXPECT_EQ(outcome.added, 1);
    EXPECT_TRUE(outcome.refused.isEmpty());
    EXPECT_EQ(known("8690000000001").BirimSatisFiyati, money("5.5"));
    QFile::remove(path);
}

// The refused rows' workbook, when the temporary folder cannot take its scratch copy: the cause is named and no
// empty workbook is left behind to be opened as a broken one.
TEST_F(ExcelImportTest, TheRefusedRowsOnAnUnwritableTemporaryFolderLeaveNoWorkbook)
{
    FakeSpreadsheetOpener opener;
    ExcelImport import(db());
    ASSERT_TRUE(
        import
            .check(sheetOf({{T(QStringLiteral("Su")), N("8690000000001"), N("1"), T(QStringLiteral("x")), E, E}}),
                   false)
            .isEmpty());
    ASSERT_EQ(import.write().refused.size(), 1);
    const QTemporaryDir temporary;
    QString error;
    QString written;
    {
        const ReadOnlyPath readOnly(temporary.path());
        const TemporaryFolderOverride pointed(temporary.path());
        written = import.writeRefused(&error);
    }
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(
        readOnlyTemporaryFolderText(opener.folder.path(), QStringLiteral("KaydedilmeyenUrunler"), temporary.path())
            .match(error)
            .hasMatch())
        << error.toStdString();
    for (const QString& folder : {opener.folder.path(), temporary.path()})
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            << folder.toStdString();
}

} // namespace

namespace {

// A damaged .xls (one on which the .xls library frees an invalid pointer) is refused through the import with the
// reader's cause, and nothing is loaded or written; a read stopped by the user loads nothing either.
TEST_F(ExcelImportTest, ADamagedXlsIsRefusedAndAStoppedReadLoadsNothing)
{
    const QString damaged = QStringLiteral(KARVEN_DAMAGED_SHEETS "/xls-bad-free.xls");
    ExcelImport import(db());
    const ExcelImport::Load refused = import.load(damaged, true);
    EXPECT_FALSE(refused.loaded);
    EXPECT_TRUE(refused.unreadable);
    EXPECT_FALSE(refused.cancelled);
    EXPECT_EQ(refused.message, QStringLiteral("Excel dosyası okunamadı:\n%1\nDosya bozuk ya da bu sürümde okunamıyor.")
                                   .arg(QDir::toNativeSeparators(damaged)));
    EXPECT_FALSE(import.isLoaded());
    EXPECT_EQ(import.dataRowCount(), 0);
    EXPECT_TRUE(import.staged().isEmpty());

    // A reader that never answers, as the .xls library once allocated without end on this file.
    workbook_detail::setXlsReaderLaunch(workbook_detail::XlsReaderLaunch{
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 30"), QStringLiteral("xls")}});
    int polls = 0;
    const ExcelImport::Load stopped =
        import.load(QStringLiteral(KARVEN_DAMAGED_SHEETS "/xls-endless-alloc.xls"), false, [&] { return ++polls < 3; });
    workbook_detail::setXlsReaderLaunch(std::nullopt);
    EXPECT_FALSE(stopped.loaded);
    EXPECT_FALSE(stopped.unreadable);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.message, importText::cancelled);
    EXPECT_FALSE(import.isLoaded());
    EXPECT_TRUE(childProcesses().isEmpty());
    EXPECT_EQ(productCount(), 0);
}

} // namespace

// Price lists as LibreOffice writes them in a Turkish session, imported as the program shows their cells. "1.5"
// typed for a price is a date there: its row is refused saying so (it was stored as a price of 46.143,00 with the
// success box), in .xlsx as in .xls. Formulas give their values, in Excel 97-2003 as in 5.0/95: a stock of formulas
// is stored as computed (it was 0 for a new product, the old stock kept for a known one); a price that is an error
// value refuses its row naming the cell. An empty text cell is an empty stock.
TEST_F(ExcelImportTest, PriceListsImportAsTheirSpreadsheetProgramShowsThem)
{
    const auto fixture = [](const char* name) {
        return QStringLiteral(KARVEN_SHEET_FIXTURES "/") + QString::fromLatin1(name);
    };
    const struct
    {
        const char* file;
        QStringList refused;                                               // the reasons, in row order
        QList<QPair<const char*, QPair<const char*, const char*>>> stored; // barcode: sale price, stock
    } cases[] = {
        {"fiyat-tarih.xlsx",
         {dateRefusal("Birim alış fiyatı", "01.05.2026"), dateRefusal("Birim satış fiyatı", "01.05.2026")},
         {}},
        {"fiyat-tarih.xls",
         {dateRefusal("Birim alış fiyatı", "01.05.2026"), dateRefusal("Birim satış fiyatı", "01.05.2026")},
         {}},
        // A shop's own list, its own date format.
        {"damaged/date-in-price-column.xlsx", {dateRefusal("Birim satış fiyatı", "01.05.26")}, {}},
        {"formul.xls",
         {QStringLiteral("Birim satış fiyatı hücresinde bir hata değeri var: \"#DIV/0!\".")},
         {{"8690000000101", {"20", "24"}}, {"8690000000102", {"20", "20"}}, {"8690000000104", {"30", "0"}}}},
        // The same list as Gnumeric saves it in Excel 5.0/95.
        {"formul-95.xls",
         {QStringLiteral("Birim satış fiyatı hücresinde bir hata değeri var: \"#DIV/0!\".")},
         {{"8690000000101", {"20", "24"}}, {"8690000000102", {"20", "20"}}, {"8690000000104", {"30", "0"}}}},
        {"bos-metin.xls", {}, {{"8690000000101", {"20", "24"}}, {"8690000000102", {"20", "7"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        database.exec(QStringLiteral("DELETE FROM Urunler"));
        // A known product with a stock of its own: a stock read as empty would keep it.
        addKnown(QStringLiteral("Kahve"), QStringLiteral("8690000000102"), "5");
        database.exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 70000"));
        const ImportOutcome outcome = importWhole(fixture(c.file));
        EXPECT_EQ(reasonsOf(outcome), c.refused);
        const QString message = ExcelImport::completionMessage(LabelChoice::None, outcome, false, {});
        EXPECT_EQ(message.startsWith(QStringLiteral("İşleminiz Başarılı")), c.refused.isEmpty())
            << message.toStdString();
        for (const auto& [barcode, values] : c.stored) {
            const Product p = known(barcode);
            EXPECT_EQ(p.BirimSatisFiyati, money(values.first)) << barcode;
            EXPECT_EQ(p.StoktakiBirimMiktari, money(values.second)) << barcode;
        }
        if (c.stored.isEmpty()) {
            EXPECT_EQ(known("8690000000102").BirimSatisFiyati, money("5")) << "the refused row changed nothing";
            EXPECT_EQ(productCount(), 1);
        }
    }
}

// A price list with an embedded object (a table pasted from another workbook keeps that workbook inside the list,
// its own "Workbook" stream first in the file's directory): the prices imported are the list's own, the ones the
// spreadsheet program shows, not the embedded sheet's.
TEST_F(ExcelImportTest, AListWithAnEmbeddedWorkbookImportsItsOwnPrices)
{
    using namespace xls;
    const auto list = [](double sale) {
        return workbookStream({}, label(0, 0, "Ürün Adı") + label(1, 0, "Çay 500 g") + number(1, 1, 8690000000101) +
                                      number(1, 2, 10) + number(1, 3, sale) + number(1, 4, 24));
    };
    // The root's child is entry 3, the list; the object's storage, entry 1, is its sibling and holds entry 2.
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("gomulu.xls"));
    ASSERT_TRUE(writeFile(file, compoundFile({{QStringLiteral("Root Entry"), 5, {}, NoEntry, NoEntry, 3},
                                              {QStringLiteral("MBD0001"), 1, {}, NoEntry, NoEntry, 2},
                                              {QStringLiteral("Workbook"), 2, list(99)},
                                              {QStringLiteral("Workbook"), 2, list(20), 1}})));
    ExcelImport import(db());
    const ExcelImport::Load load = import.load(file, false);
    ASSERT_TRUE(load.loaded) << load.message.toStdString();
    const ImportOutcome outcome = import.write();
    ASSERT_TRUE(outcome.committed) << outcome.error.toStdString();
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(known("8690000000101").BirimSatisFiyati, money("20"));
    EXPECT_EQ(known("8690000000101").StoktakiBirimMiktari, money("24"));
}

// The same shop list saved as Excel 5.0/95 and as Excel 97-2003 imports alike through the import itself, made record
// by record and saved by Gnumeric: a price in 0.00 and a stock in kg in 0.000 after a date format in the workbook's
// table are amounts (every such row was refused as a date, "1900-01-05"); a name in rich text is the product's name
// (it was "Ürün Adı Boş"); a typed #N/A or TRUE in a price or stock refuses its row (they were the numbers 1 and 0);
// a number in a date format (dd.mm.yyyy, yyyy) refuses its row as the date it shows.
TEST_F(ExcelImportTest, AListImportsAlikeInItsExcel95AndExcel97Forms)
{
    using namespace xls;
    const auto listOf = [](Form form) {
        // Styles: 0 general, 1 dd.mm.yyyy, 2 0.000, 3 the built-in 0.00, 4 yyyy.
        const QByteArray globals = format(form, 164, "dd.mm.yyyy") + format(form, 165, "0.000") +
                                   format(form, 166, "yyyy") + style(form, 0) + style(form, 164) + style(form, 165) +
                                   style(form, 2) + style(form, 166);
        const auto product = [&](int row, const char* name, double barcode, int buying) {
            return label(form, row, 0, name) + number(row, 1, barcode) + rk(row, 2, rkWhole(buying), 3);
        };
        QByteArray cells = label(form, 0, 0, "Ürün Adı") + label(form, 0, 1, "Barkod") + label(form, 0, 2, "Alış") +
                           label(form, 0, 3, "Satış") + label(form, 0, 4, "Stok") + label(form, 0, 5, "Etiket");
        cells += product(1, "Çay 500 g", 8690000000101, 10) + number(1, 3, 20.5, 3) + number(1, 4, 2.5, 2);
        cells += richText(form, 2, 0, "Şeker 1 kg") + number(2, 1, 8690000000102) +
                 mulRk(2, 2, {{3, rkWhole(20)}, {3, rkHundredths(3075)}, {2, rkWhole(7)}});
        cells += product(3, "Su 0,5 L", 8690000000103, 3) + errorValue(3, 3, 0x2A) + number(3, 4, 5);
        cells += product(4, "Tuz", 8690000000104, 2) + number(4, 3, 4, 3) + truthValue(4, 4, true);
        cells += product(5, "Un", 8690000000105, 5) + number(5, 3, 46143, 1) + number(5, 4, 1);
        cells += product(6, "Pirinç", 8690000000106, 40) + rk(6, 3, rkWhole(46143), 4) + number(6, 4, 1);
        return fileOf(form, streamOf(form, globals, {{"Sayfa1", cells}}));
    };
    const QStringList refused = {
        QStringLiteral("Birim satış fiyatı hücresinde bir hata değeri var: \"#N/A\"."),
        QStringLiteral("Stok miktarı geçerli bir sayı değil: \"DOĞRU\" (ondalık ayracı virgüldür, örn. 12,50)."),
        dateRefusal("Birim satış fiyatı", "01.05.2026"),
        dateRefusal("Birim satış fiyatı", "2026"),
    };
    const QString handmade95 = QDir::current().absoluteFilePath(QStringLiteral("liste-95.xls"));
    const QString handmade97 = QDir::current().absoluteFilePath(QStringLiteral("liste-97.xls"));
    ASSERT_TRUE(writeFile(handmade95, listOf(Form::Excel95)));
    ASSERT_TRUE(writeFile(handmade97, listOf(Form::Excel97)));
    // The same list as Gnumeric saves it in either form (tools/make-excel95-fixtures.sh), its rich text a plain one.
    const QString saved95 = QStringLiteral(KARVEN_SHEET_FIXTURES "/stok-kg-95.xls");
    const QString saved97 = QStringLiteral(KARVEN_SHEET_FIXTURES "/stok-kg-97.xls");
    for (const QString& file : {handmade95, handmade97, saved95, saved97}) {
        SCOPED_TRACE(file.toStdString());
        database.exec(QStringLiteral("DELETE FROM Urunler"));
        EXPECT_EQ(reasonsOf(importWhole(file)).join(u'\n').toStdString(), refused.join(u'\n').toStdString());
        EXPECT_EQ(productCount(), 2);
        EXPECT_EQ(known("8690000000101").UrunAdi, QStringLiteral("Çay 500 g"));
        EXPECT_EQ(known("8690000000101").BirimSatisFiyati, money("20.5"));
        EXPECT_EQ(known("8690000000101").StoktakiBirimMiktari, money("2.5"));
        EXPECT_EQ(known("8690000000102").UrunAdi, QStringLiteral("Şeker 1 kg"));
        EXPECT_EQ(known("8690000000102").BirimSatisFiyati, money("30.75"));
        EXPECT_EQ(known("8690000000102").StoktakiBirimMiktari, money("7"));
    }
}

// A refused row quotes what its cell holds as a short piece: a cell of a hundred thousand letters is no message.
TEST_F(ExcelImportTest, ARefusedRowQuotesItsCellShort)
{
    const QString longText = QStringLiteral("x").repeated(100000);
    ExcelImport import(db());
    ASSERT_TRUE(
        import.check(sheetOf({{T(QStringLiteral("Uzun")), N("8690000000001"), N("1"), T(longText), N("1"), E}}), false)
            .isEmpty());
    const ImportOutcome outcome = import.write();
    ASSERT_TRUE(outcome.committed) << outcome.error.toStdString();
    ASSERT_EQ(outcome.refused.size(), 1);
    EXPECT_EQ(outcome.refused[0].reason, QStringLiteral("Birim satış fiyatı geçerli bir sayı değil: \"%1…\" (ondalık "
                                                        "ayracı virgüldür, örn. 12,50).")
                                             .arg(longText.left(60)));
}

// An .xlsx read stops when asked, as an .xls read does: the import's "İptal" reaches it.
TEST_F(ExcelImportTest, AStoppedXlsxReadLoadsNothing)
{
    QString error;
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("urunler.xlsx"));
    ASSERT_TRUE(writeWorkbook(file, QStringLiteral("Sayfa1"),
                              {Header, {T(QStringLiteral("Elma")), N("8690000000001"), N("2"), N("3"), N("4"), E}},
                              &error))
        << error.toStdString();
    ExcelImport import(db());
    const ExcelImport::Load stopped = import.load(file, false, [] { return false; });
    EXPECT_FALSE(stopped.loaded);
    EXPECT_FALSE(stopped.unreadable);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.message, importText::cancelled);
    EXPECT_FALSE(import.isLoaded());
    EXPECT_TRUE(import.load(file, false, [] { return true; }).loaded);
    QFile::remove(file);
}
