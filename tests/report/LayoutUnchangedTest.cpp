// The built-in templates, and templates as the designer makes them from them, laid out over representative data:
// a digest of every placed band and object per template. Work on the layout's speed must leave every digest as it
// is; a change of what is printed changes the table on purpose.
#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;
using Kind = ReportBand::Kind;

namespace {

const QStringList Names = {
    QStringLiteral("Ekmek"),
    QStringLiteral("Süt 1 L"),
    QStringLiteral("Çikolatalı Gofret 250 G Fındıklı Büyük Boy Aile Paketi"),
    QStringLiteral("ŞEKERSİZKAKAOLUFINDIKKREMASIÇOKUZUNBİRADKİBOŞLUKSUZYAZILMIŞGİBİDURUYOR"),
    QStringLiteral("Yumurta 30 lu"),
    QStringLiteral("İçim Ayran 200 ml"),
    QStringLiteral("Deterjan Bulaşık Makinesi Tableti 100 Adet Limon Kokulu Ekonomik"),
};

QString money(int i, int scale)
{
    // Builds a decimal text from the row index: the integer part is (i*37+5) mod scale and the
    // two-digit fraction is (i*13) mod 100, zero-padded. For example, i=2 with scale 900 gives
    // "79.26", and i=0 gives "5.00".
    return QStringLiteral("%1.%2").arg((i * 37 + 5) % scale).arg((i * 13) % 100, 2, 10, QLatin1Char('0'));
}

QVariant moneyOf(int i, int scale)
{
    return QVariant::fromValue(Currency::fromDecimalText(money(i, scale)));
}

QString ean13(int i)
{
    // Prefixes 869 to 1000000+i*7919 padded to nine digits, then keeps twelve digits. left(12)
    // cuts only once the number outgrows nine digits, which the row counts used here never reach.
    // For i=0 this gives "869001000000".
    QString digits = QStringLiteral("869%1").arg(1000000 + i * 7919, 9, 10, QLatin1Char('0')).left(12);
    // This is the EAN-13 check digit. Digits at even positions weigh 1 and those at odd positions
    // weigh 3. For i=0 the sum is 8+18+9+3=38, so the check digit is (10-8)%10=2. The outer %10
    // turns a sum that is a multiple of ten into 0 rather than 10.
    int sum = 0;
    for (int k = 0; k < 12; ++k)
        sum += digits.at(k).digitValue() * (k % 2 ? 3 : 1);
    return digits + QString::number((10 - sum % 10) % 10);
}

// One row carrying every field a built-in template reads.
QVariantMap anyRow(int i)
{
    QVariantMap row;
    // Every four consecutive rows share one sale number, so rows 0 to 3 carry 1000 and row 4
    // starts 1001.
    row.insert(QStringLiteral("SatisNo"), 1000 + i / 4);
    row.insert(QStringLiteral("UrunAdi"), Names.at(i % Names.size()));
    row.insert(QStringLiteral("BirimAdedi"), QVariant::fromValue(Currency::fromUnits(i % 5 + 1)));
    row.insert(QStringLiteral("BirimSatisFiyati"), moneyOf(i, 900));
    // Rows with i%9==8 use a far larger modulus, so their integer part is not wrapped at 2500. For
    // example, i=71 gives "2743.62" here instead of "243.62". Rows whose value stays below 2500
    // come out the same either way.
    row.insert(QStringLiteral("UrunSatisTutari"), moneyOf(i + 3, i % 9 == 8 ? 9000000 : 2500));
    row.insert(QStringLiteral("BirimAlisFiyati"), moneyOf(i + 1, 700));
    // Every third row, i%3==2, carries a non-numeric "KOD-i" text instead of a 13-digit code. This
    // way both kinds of serial number appear in each data set.
    row.insert(QStringLiteral("SeriNumarasi"), i % 3 == 2 ? QStringLiteral("KOD-%1").arg(i) : ean13(i));
    row.insert(QStringLiteral("GrupAdi"), QStringLiteral("GRUP %1").arg(i / 6));
    row.insert(QStringLiteral("StoktakiBirimMiktari"), QVariant::fromValue(Currency::fromUnits(i % 11)));
    row.insert(QStringLiteral("LIMIT"), QVariant::fromValue(Currency::fromUnits(10)));
    row.insert(QStringLiteral("MusteriNo"), 7 + i);
    // Only every fourth row (i=0, 4, 8, …) takes a product name here, including the long unbroken
    // one. All other rows share one short name.
    row.insert(QStringLiteral("AdiSoyadi"), i % 4 ? QStringLiteral("Ayşe Yılmaz") : Names.at(i % Names.size()));
    row.insert(QStringLiteral("TelefonNumarasi"), QStringLiteral("0532 555 %1").arg(1000 + i));
    row.insert(QStringLiteral("ToplamBorc"), moneyOf(i + 5, 40000));
    row.insert(QStringLiteral("SatisTarihi"),
               QStringLiteral("2024-03-%1 10:15:00").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
    // With modulus 20 the integer part of this amount stays between 0 and 19.
    row.insert(QStringLiteral("Kazanc"), moneyOf(i, 20));
    for (int k = 1; k <= 10; ++k)
        row.insert(QStringLiteral("Alan%1").arg(k), k % 2 ? Names.at((i + k) % Names.size()) : money(i + k, 100000));
    // QVariantMap::insert replaces the existing key, so Alan2 ends up as the serial number rather
    // than the amount written by the loop.
    row.insert(QStringLiteral("Alan2"), row.value(QStringLiteral("SeriNumarasi")));
    return row;
}

ReportData anyData(int rows)
{
    // The data is rebuilt from nothing but the row count, so two calls with the same count give
    // equal data.
    ReportData data;
    QList<QVariantMap> list;
    for (int i = 0; i < rows; ++i)
        list.append(anyRow(i));
    // Every list-type data set gets the same rows, so a template reading any of these names sees
    // identical fields.
    for (const QString& name :
         {reportNames::cartLines, reportNames::products, reportNames::lowStock, reportNames::customers,
          reportNames::customerSaleLines, reportNames::saleLines, reportNames::importLabels})
        data.addDataSet(name, list);
    // The summary data sets hold one row, always built from index 3, whatever the row count is.
    for (const QString& name : {reportNames::daySummary, reportNames::daySummary2})
        data.addDataSet(name, {anyRow(3)});
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), QStringLiteral("ŞEN BAKKAL VE ŞARKÜTERİ")},
                                         {QStringLiteral("Notlar"), QStringLiteral("Yine bekleriz")},
                                         {QStringLiteral("KisiAdi"), QStringLiteral("Ali Şen")},
                                         {QStringLiteral("TelefonNumarasi"), QStringLiteral("0212 555 1234")},
                                         {QStringLiteral("Adres"), QStringLiteral("Atatürk Cad. No 5 Kadıköy")}}});
    data.addDataSet(reportNames::receiptFooter, {{{QStringLiteral("Alan1"), QStringLiteral("Yönetici : Ali")},
                                                  {QStringLiteral("Alan2"), QStringLiteral("Ödeme Türü : NAKIT")},
                                                  {QStringLiteral("Alan3"), QStringLiteral("Teşekkürler")}}});
    data.setVariable(reportNames::receiptDiscount, moneyField("3.25"));
    data.setVariable(reportNames::receiptPaidTotal, moneyField("1234.75"));
    return data;
}

void add(QByteArray* out, double value)
{
    // Rounds to four decimals before printing with four fixed decimals. Differences smaller than
    // 0.00005, such as floating-point noise, therefore leave the text and the digest unchanged.
    // For example, 12.345678 is written as "12.3457 ".
    out->append(QByteArray::number(std::round(value * 10000) / 10000, 'f', 4)).append(' ');
}

void add(QByteArray* out, const QRectF& rect)
{
    // Writes the left, top, width and height in that order, each followed by a space.
    add(out, rect.left());
    add(out, rect.top());
    add(out, rect.width());
    add(out, rect.height());
}

// What a page prints, as text: bands and objects with their boxes, texts, lines, sizes and bars.
QByteArray describe(const ReportDocument& document)
{
    QByteArray out;
    // Pages, bands and objects are written in layout order. A change of order alone therefore
    // changes the digest, as does a change of any value written here. Fields left out of this text
    // can change without the digest noticing.
    for (const ReportPage& page : document.pages) {
        out.append("page ");
        add(&out, page.size.width());
        add(&out, page.size.height());
        out.append('\n');
        for (const PlacedBand& band : page.bands) {
            // The band kind is written as its integer value, so renumbering the enum also changes
            // the digest.
            out.append("band ").append(QByteArray::number(int(band.kind))).append(' ').append(band.name.toUtf8());
            add(&out, band.rect);
            out.append('\n');
        }
        for (const PlacedObject& object : page.objects) {
            out.append("object ").append(QByteArray::number(int(object.object.type))).append(' ');
            add(&out, object.rect);
            // The text and its wrapped lines are both recorded, with lines separated by '|'. A
            // different wrap point shows up even when the full text is the same.
            out.append(object.text.toUtf8()).append('|').append(object.lines.join(QLatin1Char('|')).toUtf8());
            out.append(' ').append(QByteArray::number(object.object.font.pixelSize));
            add(&out, object.object.moduleWidth);
            out.append(QByteArray::number(int(object.barcode.type))).append(' ');
            add(&out, object.barcode.width);
            // Records only whether a picture is present, as 1 or 0, not its content.
            out.append(QByteArray::number(object.picture.isNull())).append('\n');
        }
    }
    return out;
}

QString digest(const ReportTemplate& report, const ReportData& data)
{
    ReportDocument document;
    QString error;
    // A failed layout yields "error: " plus its message. This can never equal a hexadecimal
    // digest, so the case fails and its message appears in the report.
    if (!layoutReport(report, data, reportMoment(), &document, &error))
        return QStringLiteral("error: ") + error;
    // Only the first 16 hex characters, the first eight bytes of the SHA-256, are kept and
    // compared.
    return QString::fromLatin1(
        QCryptographicHash::hash(describe(document), QCryptographicHash::Sha256).toHex().left(16));
}

// The designer's own kinds of change: page objects (numbers, dates, a barcode), wrapping and growing boxes, a
// barcode moved beside texts.
ReportTemplate withPageObjects(ReportTemplate report)
{
    // The number box spans x 0 to 20 and the date box spans 25 to 50, both 4 high. The barcode
    // sits below them at y 5 to 11, and the rule at y 11.5 runs just under the barcode.
    ReportObject number = reportText({0, 0, 20, 4}, QStringLiteral("Sayfa [Page#]"), 11);
    ReportObject date = reportText({25, 0, 25, 4}, QStringLiteral("[Date] [Time]"), 11, false, ReportHAlign::Right);
    ReportObject code;
    code.type = ReportObject::Type::Barcode;
    code.rect = QRectF(0, 5, 12, 6);
    // The barcode text uses the same page placeholder as the number box, twice.
    code.text = QStringLiteral("[Page#]00[Page#]");
    ReportObject rule = reportLine(0, 11.5, 40);
    report.pageObjects.append({number, date, code, rule});
    return report;
}

ReportTemplate withFixedNameBoxes(ReportTemplate report)
{
    for (ReportBand& band : report.bands) {
        // Only MasterData bands are changed. Name objects in headers, footers or other kinds stay
        // as they were.
        if (band.kind != Kind::MasterData)
            continue;
        for (ReportObject& object : band.objects) {
            // Matches on the expression text, so any text object mentioning UrunAdi is affected,
            // whatever else it prints.
            if (object.type == ReportObject::Type::Text && object.text.contains(QStringLiteral("UrunAdi"))) {
                object.wordWrap = true;
                object.stretch = false;
            }
        }
    }
    return report;
}

ReportTemplate withBarcodeInTheCartBand(ReportTemplate report)
{
    for (ReportBand& band : report.bands) {
        if (band.kind != Kind::MasterData)
            continue;
        ReportObject code;
        code.type = ReportObject::Type::Barcode;
        // The barcode is 8 wide at x=10, starts at the band's top and is as tall as the band. It
        // can therefore overlap the texts already placed there.
        code.rect = QRectF(10, 0, 8, band.height);
        // Reads SeriNumarasi from the band's own data set. Because the rows alternate between
        // 13-digit codes and "KOD-i" texts, the Auto type is given both kinds.
        code.text = QStringLiteral("[%1.\"SeriNumarasi\"]").arg(band.dataSet);
        code.barcodeType = BarcodeType::Auto;
        band.objects.append(code);
    }
    return report;
}

// Amounts in boxes too narrow for them: each takes the room it needs, under its neighbours.
ReportTemplate withNarrowAmounts(ReportTemplate report)
{
    // Unlike the other variants, this one touches every band kind, not only MasterData.
    for (ReportBand& band : report.bands) {
        for (ReportObject& object : band.objects) {
            if (object.type == ReportObject::Type::Text && object.text.contains(QStringLiteral("Tutari")))
                object.rect.setWidth(3);
        }
    }
    return report;
}

ReportTemplate narrowFigureGrid()
{
    ReportTemplate report;
    // A 58-wide page with margins of 1 leaves 56 to print on. That is the length of the rule added
    // below.
    report.page = {58, 297, QMarginsF(1, 1, 1, 1), true};
    QList<ReportObject> objects;
    for (int i = 0; i < 60; ++i) {
        // Sixty 4-wide boxes form 10 rows of 6, with columns 9 apart and odd rows shifted right by
        // 2. Rows are only 3 apart, so each box overlaps the one below by 1. For example, i=7 sits
        // at x=11, y=3, and the last box, i=59, ends at x=51.
        ReportObject amount =
            reportText({double(i % 6) * 9 + (i / 6 % 2) * 2, double(i / 6) * 3, 4, 4},
                       QStringLiteral("[%1.\"UrunSatisTutari\"]").arg(reportNames::cartLines), 13, false,
                       i % 3 == 0   ? ReportHAlign::Right
                       : i % 3 == 1 ? ReportHAlign::Center
                                    : ReportHAlign::Left);
        amount.format = QStringLiteral("%2.2n");
        objects.append(amount);
    }
    // An empty text box at y=30 overlaps the last row of amounts, which spans y 27 to 31.
    objects.append(reportText({0, 30, 50, 4}, QString()));
    objects.append(reportLine(0, 2, 56));
    ReportBand band = reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 32, objects);
    band.dataSet = reportNames::cartLines;
    report.bands.append(band);
    return report;
}

struct Case
{
    const char* name;
    ReportTemplate report;
    int rows;
    // The expected value, as the first 16 hex characters of the SHA-256 over describe().
    const char* digest;
};

} // namespace

TEST(LayoutUnchanged, EveryBuiltInTemplateAndItsDesignedVariantsPlaceTheSameBoxes)
{
    const QList<Case> cases = {
        {"receipt", receiptReport(), 25, "b440bd9df3a8f737"},
        {"receipt, one line", receiptReport(), 1, "2d03abf310134ea5"},
        {"past receipt", pastReceiptReport(), 25, "47bd793e486fc4f5"},
        {"barcode label", barcodeLabelReport(), 4, "1fd169a8dbf27c3d"},
        {"import label", importLabelReport(), 4, "ded0307c829b0082"},
        {"low stock", lowStockReport(), 70, "b864d57cb2febacc"},
        {"inventory", inventoryReport(), 70, "ce35168b24da2132"},
        {"day summary", daySummaryReport(), 1, "30bd66812dbb616a"},
        {"products", productsReport(), 90, "63e76a925608ed1a"},
        {"customer debts", customerDebtsReport(), 90, "23efac450a241c96"},
        {"customer sales", customerSalesReport(), 70, "c86c2a64c05e1a20"},
        {"shelf label", shelfLabelReport(), 1, "970cda2cfa7da443"},
        {"receipt with page objects", withPageObjects(receiptReport()), 25, "2e6cf2b17a2d9027"},
        {"products with page objects", withPageObjects(productsReport()), 90, "3f24e304b832b543"},
        {"customer sales with page objects", withPageObjects(customerSalesReport()), 70, "806a7fc146d80d5a"},
        {"receipt with fixed name boxes", withFixedNameBoxes(receiptReport()), 25, "06a8c6536511200a"},
        {"inventory with fixed name boxes", withFixedNameBoxes(inventoryReport()), 70, "e4531176407e578b"},
        {"receipt with barcodes", withBarcodeInTheCartBand(receiptReport()), 12, "6704f0889d56fd1b"},
        {"products with barcodes", withBarcodeInTheCartBand(productsReport()), 30, "814635a0518535d6"},
        {"receipt with narrow amounts", withNarrowAmounts(receiptReport()), 12, "61ae1913940cf515"},
        {"narrow figures", narrowFigureGrid(), 6, "25e60b22e7395b45"},
    };
    QStringList table;
    bool same = true;
    for (const Case& c : cases) {
        // Each case gets fresh data with its own row count. The same count always yields the same
        // rows.
        const QString got = digest(c.report, anyData(c.rows));
        // KARVEN_LAYOUT_DUMP=folder writes what was digested, to compare two builds line by line.
        if (qEnvironmentVariableIsSet("KARVEN_LAYOUT_DUMP")) {
            ReportDocument document;
            QString error;
            // Runs the layout a second time only for the dump. Errors are ignored here, and the
            // file is left unwritten if it cannot be opened.
            layoutReport(c.report, anyData(c.rows), reportMoment(), &document, &error);
            // The file is named after the case, spaces and commas included.
            QFile f(qEnvironmentVariable("KARVEN_LAYOUT_DUMP") + QLatin1Char('/') + QLatin1String(c.name));
            if (f.open(QIODevice::WriteOnly))
                f.write(describe(document));
        }
        table.append(QStringLiteral("        %1 \"%2\"").arg(QLatin1String(c.name), got));
        if (got != QLatin1String(c.digest)) {
            same = false;
            // ADD_FAILURE does not stop the loop, so every mismatching case is reported in one
            // run.
            ADD_FAILURE() << c.name << ": " << qPrintable(got) << " (was " << c.digest << ")";
        }
    }
    // When any case differs, prints the whole table of current digests for all cases, not only the
    // failing ones, each line indented eight spaces.
    if (!same)
        std::printf("%s\n", qPrintable(table.join(QLatin1Char('\n'))));
}
