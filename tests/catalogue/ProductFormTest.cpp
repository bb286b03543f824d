/*
 * Tests the product form's checks and conversions and the catalogue's layout arithmetic as plain
 * functions, with no database or window. completeForm gives a form that passes every check. Each
 * failing case changes one or two of its fields and expects checkProductForm to name the field and
 * message of the first check that fails, so together the cases pin down the order of the checks.
 * The layout tests pass screen widths, column widths and text lengths to the layout functions and
 * compare the integers that come back.
 */
#include "CatalogueFixture.h"

#include "catalogue/logic/CatalogueLayout.h"
#include "catalogue/logic/ProductForm.h"

#include <functional>
#include <numeric>

using namespace karven;
using namespace karven::test;

namespace {

// A fixed day passed to checkProductForm, so the date checks do not depend on the clock. Its year
// 2024 has a 29 February, which AcceptedForms relies on.
const QDate Today(2024, 3, 5);

// A form that passes every check. Both group and groupChosen are set, since "group before the
// date" fails by clearing groupChosen alone. The sale price uses the decimal comma; "12.50" in the
// same box fails.
ProductForm completeForm()
{
    ProductForm form;
    form.seriNumarasi = QStringLiteral("100");
    form.urunAdi = QStringLiteral("Ekmek");
    form.group = QStringLiteral("GIDA");
    form.groupChosen = true;
    form.birimAlisFiyati = QStringLiteral("8");
    form.birimSatisFiyati = QStringLiteral("12,5");
    return form;
}

// The shared message for every malformed amount; only the field's name, given as UTF-8, changes
// between the stock, price and limit boxes.
QString amountMessage(const char* what)
{
    return QStringLiteral("Lütfen Geçerli Bir %1 Giriniz. Ondalık ayracı virgüldür, Örn. ( 12,50 )")
        .arg(QString::fromUtf8(what));
}

} // namespace

TEST(ProductFormChecks, FirstFailingCheckInOrderWithItsMessage)
{
    const QString barcodeMessage =
        QStringLiteral("Lütfen Geçerli Bir BARKOD No Giriniz. En az üç basamaklı olmalı, Örn. ( 100 )");
    struct Case
    {
        const char* what;
        std::function<void(ProductForm&)> change;
        ProductField field;
        QString message;
    };
    // Each case breaks an early field and a later one, and the early one must be reported. Read in
    // order, the cases give: barcode, name, purchase price present, sale price present, group,
    // expiry date, stock format, purchase price format, sale price format, second price, limit. So
    // empty prices are caught before the group, but malformed amounts only after the date.
    const Case cases[] = {
        {"everything missing", [](ProductForm& f) { f = ProductForm(); }, ProductField::Barcode, barcodeMessage},
        {"two-character barcode before the name",
         [](ProductForm& f) {
             f.seriNumarasi = QStringLiteral("12");
             f.urunAdi.clear();
         },
         ProductField::Barcode, barcodeMessage},
        {"name before the prices",
         [](ProductForm& f) {
             f.urunAdi.clear();
             f.birimAlisFiyati.clear();
         },
         ProductField::Name, QStringLiteral("Lütfen Stok Adını Giriniz.")},
        {"purchase price before the group",
         [](ProductForm& f) {
             f.birimAlisFiyati.clear();
             f.groupChosen = false;
         },
         ProductField::PurchasePrice, QStringLiteral("Lütfen Alış Fiyatını Giriniz.")},
        {"sale price before the group",
         [](ProductForm& f) {
             f.birimSatisFiyati.clear();
             f.groupChosen = false;
         },
         ProductField::SalePrice, QStringLiteral("Lütfen Satış Fiyatını Giriniz.")},
        {"group before the date",
         [](ProductForm& f) {
             f.groupChosen = false;
             f.sonKullanmaTarihi = QStringLiteral("yarın");
         },
         ProductField::Group, QStringLiteral("Lütfen Bir Grup Seçiniz.")},
        {"expiry that is no date before the amounts",
         [](ProductForm& f) {
             f.sonKullanmaTarihi = QStringLiteral("31.02.2024");
             f.birimSatisFiyati = QStringLiteral("12.50");
         },
         ProductField::ExpiryDate, QStringLiteral("Lütfen Geçerli Bir Tarih Giriniz. Örneğin : 05.03.2024")},
        {"stock before the prices",
         [](ProductForm& f) {
             f.stoktakiBirimMiktari = QStringLiteral("beş");
             f.birimAlisFiyati = QStringLiteral("8.5");
         },
         ProductField::Stock, amountMessage("Stok Miktarı")},
        {"letters in the purchase price", [](ProductForm& f) { f.birimAlisFiyati = QStringLiteral("on"); },
         ProductField::PurchasePrice, amountMessage("Alış Fiyatı")},
        {"12.50 in the sale price", [](ProductForm& f) { f.birimSatisFiyati = QStringLiteral("12.50"); },
         ProductField::SalePrice, amountMessage("Satış Fiyatı")},
        {"second price", [](ProductForm& f) { f.secondPrice = QStringLiteral("1,2,3"); }, ProductField::SecondPrice,
         amountMessage("Satış Fiyatı2")},
        {"limit", [](ProductForm& f) { f.limit = QStringLiteral("-"); }, ProductField::Limit,
         amountMessage("Asgari Limit")},
    };
    // Each case starts again from completeForm, so one case's change never carries into the next.
    for (const Case& c : cases) {
        ProductForm form = completeForm();
        c.change(form);
        const std::optional<FormProblem> problem = checkProductForm(form, Today);
        ASSERT_TRUE(problem) << c.what;
        EXPECT_EQ(problem->field, c.field) << c.what;
        EXPECT_EQ(problem->message, c.message) << c.what;
    }
}

TEST(ProductFormChecks, AcceptedForms)
{
    // "1.234,50" passes while "12.50" fails, so a dot is taken only as a thousands separator in
    // front of a comma.
    const std::function<void(ProductForm&)> accepted[] = {
        [](ProductForm&) {},
        [](ProductForm& f) { f.seriNumarasi = QStringLiteral("ABC"); }, // any three characters
        [](ProductForm& f) { f.birimSatisFiyati = QStringLiteral("1.234,50"); },
        [](ProductForm& f) { f.sonKullanmaTarihi = QStringLiteral("29.02.2024"); },
        [](ProductForm& f) { f.stoktakiBirimMiktari = QStringLiteral("0,125"); },
    };
    for (const auto& change : accepted) {
        ProductForm form = completeForm();
        change(form);
        const std::optional<FormProblem> problem = checkProductForm(form, Today);
        EXPECT_FALSE(problem) << (problem ? problem->message.toStdString() : std::string());
    }
}

// With the second price box empty, BirimSatisFiyati2 takes the sale price, 12.5. Empty stock and
// limit become zero, and KategoriNo comes from productFromForm's third argument, 7.
TEST(ProductFormChecks, EmptyBoxesTakeTheirDefaults)
{
    ProductForm form = completeForm();
    form.UrunAciklamasi = QStringLiteral("açıklama");
    Product base;
    base.HIZLIBUTON_NO = QStringLiteral("40");
    const Product p = productFromForm(form, base, 7);
    EXPECT_EQ(p.BirimSatisFiyati2, Currency::fromDecimalText(QStringLiteral("12.5")));
    EXPECT_TRUE(p.StoktakiBirimMiktari.isZero());
    EXPECT_TRUE(p.LIMIT.isZero());
    EXPECT_EQ(p.UreticiNo, 0);
    EXPECT_EQ(p.KategoriNo, 7);
    EXPECT_EQ(p.GrupAdi, QStringLiteral("GIDA"));
    EXPECT_EQ(p.UrunAciklamasi, QStringLiteral("açıklama"));
    EXPECT_FALSE(p.SonKullanmaTarihi.isValid());
    EXPECT_EQ(p.HIZLIBUTON_NO, QStringLiteral("40")) << "columns the window does not show stay";
}

// Amounts come back with a decimal comma and no trailing zeros (12.5 gives "12,5", 10 units give
// "10"), and the date comes back as dd.MM.yyyy.
TEST(ProductFormChecks, LoadedValuesInTheirTextForms)
{
    Product p;
    p.UrunNo = 17;
    p.BirimSatisFiyati = Currency::fromDecimalText(QStringLiteral("12.5"));
    p.BirimAlisFiyati = Currency::fromUnits(10);
    p.StoktakiBirimMiktari = Currency::fromDecimalText(QStringLiteral("2.125"));
    p.SonKullanmaTarihi = QDateTime(QDate(2025, 1, 9), QTime(0, 0));
    const ProductForm form = formFromProduct(p);
    EXPECT_EQ(form.birimSatisFiyati, QStringLiteral("12,5"));
    EXPECT_EQ(form.birimAlisFiyati, QStringLiteral("10"));
    EXPECT_EQ(form.stoktakiBirimMiktari, QStringLiteral("2,125"));
    EXPECT_EQ(form.urunNo, QStringLiteral("17"));
    EXPECT_EQ(form.sonKullanmaTarihi, QStringLiteral("09.01.2025"));
}

TEST(ProductFormChecks, AmountKeyFilter)
{
    struct Case
    {
        const char* text;
        char16_t typed;
        bool accepted;
    };
    const Case cases[] = {
        {"", u',', false},   {"", u'5', true},    {"12", u',', true},  {"12,5", u',', false}, {"12,5", u'7', true},
        {"12", u'-', false}, {"12", u'.', false}, {"12", u'a', false}, {"12,", u'\b', true},
    };
    // A comma is accepted only after a digit and only once, and backspace is accepted even after a
    // trailing comma. Minus, dot and letters are refused.
    for (const Case& c : cases)
        EXPECT_EQ(amountKeyAccepted(QString::fromUtf8(c.text), QChar(c.typed)), c.accepted)
            << c.text << " + " << char(c.typed);
}

TEST(CatalogueLayout, StockEntryShiftOnWideScreens)
{
    struct Case
    {
        int width;
        QPoint offset;
    };
    // Screens up to 1152 px wide get no shift; from 1280 px the shift grows with the width.
    for (const Case c :
         {Case{1024, {}}, Case{1152, {}}, Case{1280, {154, 22}}, Case{1366, {164, 23}}, Case{1920, {230, 33}}}) {
        EXPECT_EQ(stockEntryOffset(c.width), c.offset) << c.width;
    }
}

TEST(CatalogueLayout, PickerColumnsAndTitles)
{
    // The title point size falls from 11 at 1366 px to 8 at 1024 px.
    EXPECT_EQ(pickerTitlePointSize(1366), 11);
    EXPECT_EQ(pickerTitlePointSize(1024), 8);
    // 769 px: 128.96, 293.99, 75.98, 148.96, 91.97
    EXPECT_EQ(pickerColumnWidths(769, productListShares), (QList<int>{129, 294, 76, 149, 92}));
    // Halves go to the even neighbour: 50 × 50 % is 25, 10 × 25 % is 2.5 → 2.
    EXPECT_EQ(pickerColumnWidths(10, {2500, 3500}), (QList<int>{2, 4}));
}

// Barcode, name, group, price: the barcode widens at the names' cost, never at the price's.
TEST(CatalogueLayout, AWidenedColumnTakesItsRoomFromTheNames)
{
    // Four columns totalling 610. Column 0 is widened, columns 1 and 2 give room, and no column
    // goes below 50. For 400, the name gives 180 to come down to 120, then both names give 60
    // each, which makes up the 300 wanted. For 900, both names are at 50, so column 0 gets only
    // 100 + 250 + 70 = 420.
    const QList<int> laidOut = {100, 300, 120, 90};
    const struct
    {
        const char* what;
        int wanted;
        QList<int> names;
        QList<int> widths;
    } cases[] = {
        {"narrower than laid out: as laid out", 80, {1, 2}, {100, 300, 120, 90}},
        {"the widest name gives", 250, {1, 2}, {250, 150, 120, 90}},
        {"down to the next name's width, then both alike", 400, {1, 2}, {400, 60, 60, 90}},
        {"of equals the first given gives first", 401, {1, 2}, {401, 59, 60, 90}},
        {"the names at their floors: the barcode goes without", 900, {1, 2}, {420, 50, 50, 90}},
        {"no names: nothing moves", 250, {}, {100, 300, 120, 90}},
        {"the widened column is no donor of its own", 250, {0, 1}, {250, 150, 120, 90}},
    };
    for (const auto& c : cases) {
        // The arguments are the laid-out widths, the widened column's index, its wanted width, the
        // donor columns and the floor width.
        const QList<int> widths = widenedColumnWidths(laidOut, 0, c.wanted, c.names, 50);
        EXPECT_EQ(widths, c.widths) << c.what;
        EXPECT_EQ(std::accumulate(widths.cbegin(), widths.cend(), 0), 610) << c.what;
        EXPECT_EQ(widths.last(), 90) << c.what;
    }
}

// Name, barcode, price, stock in a grid that scrolls sideways: what the name cannot give, the spare room
// gives, and the columns together grow by that much at most; the price keeps its width.
TEST(CatalogueLayout, AWidenedColumnTakesTheSpareRoomAfterTheNames)
{
    // Column 1 is widened and the name, column 0, gives down to 50. For 200, the name gives 50 and
    // the spare room the other 50. For 400, the name's 50 and all 80 of the spare give 230.
    const QList<int> laidOut = {100, 100, 120, 90};
    const struct
    {
        const char* what;
        int wanted;
        int spare;
        QList<int> widths;
    } cases[] = {
        {"the name enough: no spare room taken", 140, 80, {60, 140, 120, 90}},
        {"the name at its floor, then the spare room", 200, 80, {50, 200, 120, 90}},
        {"both used up: the barcode goes without", 400, 80, {50, 230, 120, 90}},
        {"no spare room: as before", 400, 0, {50, 150, 120, 90}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widenedColumnWidths(laidOut, 1, c.wanted, {0}, 50, c.spare), c.widths) << c.what;
}

// The widest text is looked for among the longest only: within 70 % of the longest's letters, at most a few
// hundred, the longest first.
TEST(CatalogueLayout, OnlyTheLongestTextsAreMeasured)
{
    // With lengths {13, 32, 23, 22, 32, 8}, 70 % of 32 is 22.4, so both 32s and the 23 qualify but
    // 22 does not. They come longest first, and equal lengths keep their index order, which gives
    // {1, 4, 2}.
    const struct
    {
        const char* what;
        QList<qsizetype> lengths;
        QList<qsizetype> measured;
    } cases[] = {
        {"none", {}, {}},
        {"empty texts are not measured", {0, 0}, {}},
        {"within 70 % of the longest, longest first", {13, 32, 23, 22, 32, 8}, {1, 4, 2}},
        {"all alike", {13, 13, 13}, {0, 1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widestTextCandidates(c.lengths), c.measured) << c.what;

    // All 200 000 lengths are within 70 % of the longest, so the cap widestTextCandidatesMost
    // applies, and the single 32 at index 150000 must still come first.
    QList<qsizetype> many(200000, 30);
    many[150000] = 32;
    const QList<qsizetype> measured = widestTextCandidates(many);
    ASSERT_EQ(measured.size(), widestTextCandidatesMost);
    EXPECT_EQ(measured.first(), 150000);
}
