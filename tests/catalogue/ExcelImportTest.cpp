#include "CatalogueFixture.h"
#include "support/FakePrinterSink.h"
#include "support/Money.h"

#include "catalogue/logic/ExcelImport.h"
#include "platform/SettingsStore.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"
#include "spreadsheet/WorkbookWriter.h"

#include <QDir>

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
    Sheet sheet;
    sheet.name = QStringLiteral("Sayfa1");
    sheet.rows = QList<SheetRow>{Header} + rows;
    sheet.columnCount = 6;
    return sheet;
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
    };
    ASSERT_TRUE(import.check(sheetOf(rows), false).isEmpty());
    const ImportOutcome outcome = import.write();
    ASSERT_TRUE(outcome.committed) << outcome.error.toStdString();
    EXPECT_EQ(outcome.added, 3);
    EXPECT_EQ(outcome.updated, 4);
    ASSERT_EQ(outcome.refused.size(), 4);
    EXPECT_EQ(outcome.refused[0].row, 4);
    EXPECT_TRUE(outcome.refused[0].reason.contains(QStringLiteral("Birim satış fiyatı geçerli bir sayı değil")))
        << outcome.refused[0].reason.toStdString();
    EXPECT_EQ(outcome.refused[1].row, 5);
    EXPECT_EQ(outcome.refused[1].reason, QStringLiteral("Ürün adı en fazla 50 karakter olabilir."));
    EXPECT_EQ(outcome.refused[2].reason, QStringLiteral("Birim satış fiyatı en fazla 99.999.999,99 olabilir."));
    EXPECT_EQ(outcome.refused[3].reason, QStringLiteral("Stok miktarı en fazla 99.999 olabilir."));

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
        {"8690000000010", "Yeni Ad", "8", "11.75", "99", "3", 2, "3"}, // group, second price, limit kept
        {"8690000000011", "Aynı Ürün", "1", "20", "99", "5", 2, "3"},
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
    EXPECT_EQ(productCount(), 6);

    // The refused rows in the import layout, as the sheet had them, with the reason last.
    const QList<SheetRow> refused = import.refusedSheet();
    ASSERT_EQ(refused.size(), 5);
    EXPECT_EQ(refused[0][0].value, QStringLiteral("Ürün Adı"));
    EXPECT_EQ(refused[0][1].value, QStringLiteral("Barkod"));
    EXPECT_EQ(refused[0][5].value, QStringLiteral("Hata"));
    EXPECT_EQ(refused[1].mid(0, 5), rows[4].mid(0, 5));
    EXPECT_EQ(refused[1][5].value, outcome.refused[0].reason);
    EXPECT_EQ(refused[2][0].value, longName);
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
    QString error;
    ASSERT_TRUE(printReport(import.labelLayout(), import.labelData(LabelChoice::All), import.labelPrinter(), &error))
        << error.toStdString();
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
    SettingsStore(SettingsStore::Application::Lantika).remove(QStringLiteral("BarkodTasarim"));
    QFile::remove(QStringLiteral("etiket.sablon"));
}

TEST(ImportCompletionMessage, NeverClaimsSuccessForRefusedRows)
{
    const QString success = QStringLiteral("İşleminiz Başarılı bir şekilde gerçekleştirilmiştir.");
    const QString failed =
        QStringLiteral("\r\nFAKAT SORUN TEŞKİL EDİP KAYDEDİLMEYEN ÜRÜNLER TESPİT ETTİK. İŞLEM "
                       "SONRASI EXCEL DOSYASI OLARAK SİZE SUNACAĞIZ.\r\nDÜZENLEYİP TEKRAR YÜKLEYİNİZ.");
    const QString all = QStringLiteral(" Şimdi Tüm Barkodlar basılmaya başlanacaktır. ");
    const QString updates = QStringLiteral(" Şimdi Güncellenen Barkodlar basılmaya başlanacaktır.");
    ImportOutcome clean;
    clean.added = 3;
    clean.updated = 2;
    ImportOutcome mixed = clean;
    mixed.refused = {{4, QStringLiteral("x")}};
    ImportOutcome none;
    none.refused = {{0, QStringLiteral("x")}, {1, QStringLiteral("y")}};
    const struct
    {
        LabelChoice choice;
        bool printed;
        ImportOutcome outcome;
        QString text;
    } cases[] = {
        {LabelChoice::All, true, clean,
         success + all + QStringLiteral("\r\nEklenen ürün: 3, güncellenen ürün: 2, kaydedilmeyen ürün: 0.")},
        {LabelChoice::All, true, mixed,
         success + all + failed + QStringLiteral("\r\nEklenen ürün: 3, güncellenen ürün: 2, kaydedilmeyen ürün: 1.")},
        {LabelChoice::Updates, true, clean,
         success + updates + QStringLiteral("\r\nEklenen ürün: 3, güncellenen ürün: 2, kaydedilmeyen ürün: 0.")},
        {LabelChoice::Updates, true, mixed,
         success + updates + QStringLiteral(" ") + failed +
             QStringLiteral("\r\nEklenen ürün: 3, güncellenen ürün: 2, kaydedilmeyen ürün: 1.")},
        {LabelChoice::None, false, mixed,
         success + failed + QStringLiteral("\r\nEklenen ürün: 3, güncellenen ürün: 2, kaydedilmeyen ürün: 1.")},
        // "Tümü" ticked but nothing to print: no printing is announced.
        {LabelChoice::All, false, clean,
         success + QStringLiteral("\r\nEklenen ürün: 3, güncellenen ürün: 2, kaydedilmeyen ürün: 0.")},
        {LabelChoice::None, false, none,
         QStringLiteral("Hiçbir ürün kaydedilemedi.") + failed +
             QStringLiteral("\r\nEklenen ürün: 0, güncellenen ürün: 0, kaydedilmeyen ürün: 2.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExcelImport::completionMessage(c.choice, c.outcome, c.printed), c.text) << c.text.toStdString();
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

} // namespace
