#include "ReceiptLayouts.h"

#include "platform/Currency.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"
#include "sale/logic/ReceiptModes.h"
#include "support/CostlyPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace karven::bench {

namespace {

using Kind = ReportBand::Kind;

Currency money(int cents)
{
    return Currency::fromDecimalText(QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100));
}

// Turkish letters without a blank, as long as asked.
QString letters(int count)
{
    const QString cycle = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i)
        text.append(cycle.at(i % cycle.size()));
    return text;
}

QString cartField(const char* field)
{
    return QStringLiteral("%1.\"%2\"").arg(reportNames::cartLines, QLatin1String(field));
}

ReportTemplate receiptRoll()
{
    ReportTemplate report;
    report.name = QStringLiteral("Fis");
    report.page = {58, 297, QMarginsF(1, 1, 1, 1), true};
    return report;
}

ReportBand cartBand(QList<ReportObject> objects)
{
    ReportBand band = reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 5, std::move(objects));
    band.dataSet = reportNames::cartLines;
    return band;
}

// A 58 × 10 mm page, as many footers of a page each and as many page objects (or pageObjects of them).
// With a text in every footer, every page holds its own list of objects.
ReportTemplate pagesTimesPageObjects(int count, bool footerTexts = false, int pageObjects = -1)
{
    ReportTemplate report = receiptRoll();
    report.page = {58, 10, QMarginsF(1, 1, 1, 1), false};
    for (int i = 0; i < (pageObjects < 0 ? count : pageObjects); ++i)
        report.pageObjects.append(reportText({0, 0, 5, 3}, QStringLiteral("x")));
    for (int i = 0; i < count; ++i) {
        report.bands.append(reportBand(Kind::Footer, QString(), 9));
        if (footerTexts)
            report.bands.last().objects.append(reportText({10, 0, 20, 3}, QStringLiteral("[Page#]")));
    }
    return report;
}

ReportTemplate wrapWithoutSpaces(int count)
{
    ReportTemplate report = receiptRoll();
    ReportObject text = reportText({0, 0, 50, 4}, QStringLiteral("[Date]") + letters(count));
    text.wordWrap = true;
    report.bands.append(reportBand(Kind::ReportTitle, QString(), 5, {text}));
    report.bands.append(cartBand({reportText({0, 0, 50, 4}, QStringLiteral("[%1]").arg(cartField("UrunAdi")))}));
    return report;
}

// A report title of 49 990 letters in a box 2 mm wide that grows: a single fitting that took seconds at any sale.
ReportTemplate narrowTitle()
{
    ReportTemplate report = receiptRoll();
    ReportObject text = reportText({0, 0, 2, 4}, letters(49990));
    text.wordWrap = true;
    text.stretch = true;
    report.bands.append(reportBand(Kind::ReportTitle, QString(), 4, {text}));
    report.bands.append(cartBand({reportText({0, 0, 50, 4}, QStringLiteral("[%1]").arg(cartField("UrunAdi")))}));
    return report;
}

// SUM in the cart band over a long sum of the line's amount.
ReportTemplate sumLongArgument(int terms)
{
    QStringList parts;
    for (int i = 0; i < terms; ++i)
        parts.append(cartField("UrunSatisTutari"));
    ReportTemplate report = receiptRoll();
    report.bands.append(
        cartBand({reportText({0, 0, 50, 4}, QStringLiteral("[SUM(%1, MasterData1)]").arg(parts.join(u'+')))}));
    return report;
}

// Boxes in the cart band that each hold a long text: elided, wrapped in a fixed box, or grown with it; the same
// on every line, or another on every line (it starts with the line's number).
ReportTemplate longTextsInManyBoxes(int boxes, int length, bool wrap, bool stretch, bool perLine = false)
{
    QList<ReportObject> objects;
    for (int i = 0; i < boxes; ++i) {
        ReportObject text = reportText({double(i % 4) * 14, double(i / 4) * 4, 14, 4},
                                       (perLine ? QStringLiteral("[Line#]") : QString()) + letters(length));
        text.wordWrap = wrap;
        text.stretch = stretch;
        objects.append(text);
    }
    ReportTemplate report = receiptRoll();
    report.bands.append(cartBand(objects));
    return report;
}

// Many boxes in the cart band, in rows and columns, the first of each row a name that grows.
ReportTemplate manyBoxes(int count)
{
    QList<ReportObject> objects;
    for (int i = 0; i < count; ++i) {
        const bool name = i % 8 == 0;
        ReportObject text = reportText({double(i % 8) * 7, double(i / 8) * 4, 7, 4},
                                       name ? QStringLiteral("[%1]").arg(cartField("UrunAdi"))
                                            : QStringLiteral("[%1]").arg(cartField("UrunSatisTutari")),
                                       11);
        text.wordWrap = name;
        text.stretch = name;
        objects.append(text);
    }
    ReportTemplate report = receiptRoll();
    report.bands.append(cartBand(objects));
    return report;
}

// Barcodes that grow past their boxes over texts beside them, and figures that take more room than their box.
ReportTemplate barcodesBesideTexts(int pairs)
{
    QList<ReportObject> objects;
    for (int i = 0; i < pairs; ++i) {
        ReportObject code;
        code.type = ReportObject::Type::Barcode;
        code.rect = QRectF(0, i * 10.0, 6, 8);
        code.text = QStringLiteral("[Line#]1234567890");
        code.hAlign = ReportHAlign::Left;
        objects.append(code);
        objects.append(reportText({6, i * 10.0, 50, 4}, QStringLiteral("[%1]").arg(cartField("UrunAdi"))));
        objects.append(
            reportText({6, i * 10.0 + 4, 4, 4}, QStringLiteral("[%1]").arg(cartField("UrunSatisTutari")), 13));
    }
    ReportTemplate report = receiptRoll();
    report.bands.append(cartBand(objects));
    return report;
}

// Amounts in boxes too narrow for them even at the smallest size: each takes the room it needs, going below its
// neighbours.
ReportTemplate narrowFigures(int count)
{
    QList<ReportObject> objects;
    for (int i = 0; i < count; ++i) {
        ReportObject amount = reportText({double(i % 10) * 5.6, double(i / 10) * 4, 3, 4},
                                         QStringLiteral("[%1]").arg(cartField("UrunSatisTutari")), 13);
        amount.format = QStringLiteral("%2.2n");
        objects.append(amount);
    }
    ReportTemplate report = receiptRoll();
    report.bands.append(cartBand(objects));
    return report;
}

// A damaged sample the shop was handed, as the till loads it (the copies the tests keep).
ReportTemplate sample(const char* file)
{
    ReportTemplate report;
    QString error;
    if (!loadReportTemplate(QStringLiteral(KARVEN_TEMPLATE_FIXTURES "/") + QLatin1String(file), &report, &error))
        qFatal("%s: %s", file, qPrintable(error));
    return report;
}

// Picture files the templates below name, made once for the run.
QString pictureFile(const char* name, QSize size, QColor colour)
{
    static QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QLatin1String(name));
    if (!QFileInfo::exists(path)) {
        QImage image(size, size.width() > 1000 ? QImage::Format_Mono : QImage::Format_RGB32);
        image.fill(colour);
        if (!image.save(path))
            qFatal("picture %s not written", name);
    }
    return path;
}

ReportObject pictureObject(QRectF rect, const QString& file)
{
    ReportObject picture;
    picture.type = ReportObject::Type::Picture;
    picture.rect = rect;
    picture.text = file;
    return picture;
}

// One picture object in the cart band naming a one-colour PNG of 5 600 × 5 600 pixels.
ReportTemplate pictureInTheCartBand()
{
    ReportTemplate report = receiptRoll();
    report.bands.append(
        cartBand({pictureObject({0, 0, 10, 4}, pictureFile("buyuk.png", QSize(5600, 5600), Qt::color0))}));
    return report;
}

// A costly picture file made once for the run by write (see tests/support/CostlyPictures.h).
QString costlyPictureFile(const char* name, bool (*write)(const QString&))
{
    const QString path = QFileInfo(pictureFile("logo.png", QSize(240, 240), Qt::darkRed)).dir().filePath(name);
    if (!QFileInfo::exists(path) && !write(path))
        qFatal("picture %s not written", name);
    return path;
}

// The report title prints one picture 50 × 20 mm.
ReportTemplate pictureInTheTitle(const QString& file)
{
    ReportTemplate report = receiptReport();
    for (ReportBand& band : report.bands) {
        if (band.kind == Kind::ReportTitle)
            band.objects.append(pictureObject({0, 0, 50, 20}, file));
    }
    return report;
}

// Under every cart line a picture of 1 400 × 1 400 pixels, a file of its own for each line (p1.png … p1000.png).
ReportTemplate pictureFilePerLine()
{
    const QString first = pictureFile("p1.png", QSize(1400, 1400), Qt::darkBlue);
    const QDir folder = QFileInfo(first).dir();
    for (int line = 2; line <= 1000; ++line) {
        const QString copy = folder.filePath(QStringLiteral("p%1.png").arg(line));
        if (!QFileInfo::exists(copy) && !QFile::copy(first, copy))
            qFatal("picture p%d.png not written", line);
    }
    ReportTemplate report = receiptRoll();
    report.bands.append(cartBand({reportText({0, 0, 40, 4}, QStringLiteral("[%1]").arg(cartField("UrunAdi"))),
                                  pictureObject({0, 4, 50, 4}, folder.filePath(QStringLiteral("p[Line#].png")))}));
    return report;
}

// As many different pictures of 1 400 × 1 400 pixels as a 100-line sale's budget allows, each in a box 56 × 20 mm of
// the report title: the costliest picture shape within it.
ReportTemplate manyPicturesInTheTitle(int count)
{
    ReportTemplate report = receiptReport();
    const QString first = pictureFile("p1.png", QSize(1400, 1400), Qt::darkBlue);
    const QDir folder = QFileInfo(first).dir();
    for (ReportBand& band : report.bands) {
        if (band.kind != Kind::ReportTitle)
            continue;
        for (int i = 0; i < count; ++i) {
            const QString file = folder.filePath(QStringLiteral("t%1.png").arg(i));
            if (!QFileInfo::exists(file) && !QFile::copy(first, file))
                qFatal("picture t%d.png not written", i);
            band.objects.append(pictureObject({0, 0, 56, 20}, file));
        }
    }
    return report;
}

// A text of the line's number and as many letters without a blank in a box of the given width that grows, in the
// cart band, laid out for every line. In a box 2 mm wide every letter is a line of its own; at 40 mm each line is
// broken inside the word by measuring longer and longer starts. The two shapes whose work takes longest for each unit
// of the meter: as many letters as the budget of a 100-line sale allows are the worst shapes within it.
ReportTemplate grownPerLine(int count, double width)
{
    ReportObject text = reportText({0, 0, width, 4}, QStringLiteral("[Line#]") + letters(count));
    text.wordWrap = true;
    text.stretch = true;
    ReportTemplate report = receiptRoll();
    report.bands.append(cartBand({text}));
    return report;
}

// Code 128 barcodes of 15 letters (their first the line's number) in the cart band, each on a row of its own across the
// 58 mm roll, as a label-like receipt prints them: painting their bars is the work.
ReportTemplate barcodesPerLine(int count)
{
    QList<ReportObject> objects;
    for (int i = 0; i < count; ++i) {
        ReportObject code;
        code.type = ReportObject::Type::Barcode;
        code.rect = QRectF(0, i * 4.0, 56, 4);
        code.text = QStringLiteral("[Line#]EFGHIJKLMNO");
        code.barcodeType = BarcodeType::Code128;
        code.moduleWidth = 0.27;
        code.showText = false;
        objects.append(code);
    }
    ReportTemplate report = receiptRoll();
    report.bands.append(cartBand(objects));
    return report;
}

// Short texts in the cart band, ten boxes to a row across the roll, each with the line's number: fitting them, keeping
// their lines and drawing their letters is the work.
ReportTemplate shortTextsPerLine(int count)
{
    QList<ReportObject> objects;
    for (int i = 0; i < count; ++i)
        objects.append(reportText({(i % 10) * 5.6, (i / 10) * 3.0, 5.6, 3}, QStringLiteral("[Line#]x%1").arg(i)));
    ReportTemplate report = receiptRoll();
    report.bands.append(cartBand(objects));
    return report;
}

// Empty boxes in the cart band, each framed on every side with a thick line, shadowed and filled: painting them is
// the work.
ReportTemplate framedBoxesPerLine(int count)
{
    QList<ReportObject> objects;
    for (int i = 0; i < count; ++i) {
        ReportObject box = reportText({(i % 30) * 1.8, (i / 30) * 0.5, 1.8, 0.5}, QString());
        box.frame = FrameLeft | FrameTop | FrameRight | FrameBottom;
        box.frameWidth = 2;
        box.shadow = 1;
        box.fill = QColor(Qt::gray);
        objects.append(box);
    }
    ReportTemplate report = receiptRoll();
    report.bands.append(cartBand(objects));
    return report;
}

// The built-in receipt as a shop dresses it up: a logo, a few sums, a group total by product name and a wrapped note.
ReportTemplate ordinaryDesign()
{
    ReportTemplate report = receiptReport();
    for (ReportBand& band : report.bands) {
        if (band.kind == Kind::ReportTitle)
            band.objects.append(pictureObject({0, 0, 12, 12}, pictureFile("logo.png", QSize(240, 240), Qt::darkRed)));
    }
    ReportBand header = reportBand(Kind::GroupHeader, QStringLiteral("GroupHeader1"), 4,
                                   {reportText({0, 0, 50, 4}, QStringLiteral("[%1]").arg(cartField("UrunAdi")))});
    header.condition = cartField("UrunAdi");
    ReportBand footer = reportBand(
        Kind::GroupFooter, QStringLiteral("GroupFooter1"), 4,
        {reportText({0, 0, 50, 4}, QStringLiteral("Ara toplam: [SUM(<%1>, MasterData1)] ([COUNT(MasterData1)] satır)")
                                       .arg(cartField("UrunSatisTutari")))});
    footer.group = header.name;
    const QString words =
        QStringLiteral("Bizi tercih ettiğiniz için teşekkür ederiz; değişim için fişinizi saklayınız. ");
    ReportObject note = reportText({0, 8, 56, 4}, words.repeated(4));
    note.wordWrap = true;
    note.stretch = true;
    ReportBand sums = reportBand(
        Kind::Footer, QStringLiteral("Toplamlar"), 12,
        {reportText({0, 0, 56, 4}, QStringLiteral("Adet: [SUM(<%1>, MasterData1)]  Kalem: [COUNT(MasterData1)]")
                                       .arg(cartField("BirimAdedi"))),
         reportText({0, 4, 56, 4}, QStringLiteral("Ortalama: [SUM(<%1>, MasterData1) / COUNT(MasterData1)]")
                                       .arg(cartField("UrunSatisTutari"))),
         note});
    qsizetype master = 0;
    while (report.bands.at(master).kind != Kind::MasterData)
        ++master;
    report.bands.insert(master, header);
    report.bands.insert(master + 2, footer);
    report.bands.append(sums);
    return report;
}

} // namespace

// The most of each a line holds within the budget of a 1 000-line sale (a 100-line one allows a little more).
constexpr int mostBarcodesPerLine = 8;
constexpr int mostFramedBoxesPerLine = 50;
constexpr int mostShortTextsPerLine = 30;
constexpr int mostNarrowLetters = 80;
constexpr int mostWrappedLetters = 500;

QList<ReceiptLayout> receiptLayouts()
{
    return {
        // Every sample of the costly accepted templates, an ordinary design and the worst shape within the budget.
        {QStringLiteral("Meter/BuiltinReceipt"), receiptReport()},
        {QStringLiteral("Meter/OrdinaryDesign"), ordinaryDesign()},
        {QStringLiteral("Meter/SumLoopsInVisibleIf"), sample("sum-loops-in-visibleif.sablon")},
        {QStringLiteral("Meter/Sum100Contexts"), sample("sum-100-contexts.sablon")},
        {QStringLiteral("Meter/NarrowGrown1190PerLine"), sample("narrow-grown-1190-per-line.sablon")},
        {QStringLiteral("Meter/GroupsXNarrowGrown"), sample("groups-x-narrow-grown.sablon")},
        {QStringLiteral("Meter/PageObjectsPageNumNarrow"), sample("pageobjects-pagenum-narrow.sablon")},
        {QStringLiteral("Meter/Picture5600InTheCartBand"), pictureInTheCartBand()},
        {QStringLiteral("Meter/PictureEmptyScansJpegInTheTitle"),
         pictureInTheTitle(costlyPictureFile(
             "scans.jpg", [](const QString& path) { return test::writeEmptyScansJpeg(path, 2048, 30000); }))},
        {QStringLiteral("Meter/PictureRunOnGifInTheTitle"),
         pictureInTheTitle(costlyPictureFile(
             "runon.gif", [](const QString& path) { return test::writeRunOnGif(path, 1700 * 1024); }))},
        {QStringLiteral("Meter/PicturePaddedPgmInTheTitle"),
         pictureInTheTitle(costlyPictureFile(
             "title.pgm", [](const QString& path) { return test::writePaddedPgm(path, 60 * 1024 * 1024); }))},
        {QStringLiteral("Meter/PictureFilePerLine"), pictureFilePerLine()},
        {QStringLiteral("Meter/WorstWithinBudgetPictures8InTheTitle"), manyPicturesInTheTitle(8)},
        {QStringLiteral("Meter/LongTextReceipt"), sample("long-text-receipt.sablon")},
        {QStringLiteral("Meter/WrapNoSpace50000"), sample("wrap-nospace-50000.sablon")},
        {QStringLiteral("Meter/Title49990In2mm"), narrowTitle()},
        {QStringLiteral("Meter/WorstWithinBudgetNarrow%1PerLine").arg(mostNarrowLetters),
         grownPerLine(mostNarrowLetters, 2)},
        {QStringLiteral("Meter/WorstWithinBudgetWrapped%1PerLine").arg(mostWrappedLetters),
         grownPerLine(mostWrappedLetters, 40)},
        // Painting: the samples (refused), and the most barcodes and framed boxes a line the budget takes.
        {QStringLiteral("Meter/Barcodes140PerLine58mm"), sample("barcodes-140-per-line-58mm.sablon")},
        {QStringLiteral("Meter/Framed600PerLine"), sample("framed-600-per-line.sablon")},
        {QStringLiteral("Meter/WithinBudgetBarcodes%1PerLine").arg(mostBarcodesPerLine),
         barcodesPerLine(mostBarcodesPerLine)},
        {QStringLiteral("Meter/WithinBudgetFramed%1PerLine").arg(mostFramedBoxesPerLine),
         framedBoxesPerLine(mostFramedBoxesPerLine)},
        {QStringLiteral("Meter/WithinBudgetShortTexts%1PerLine").arg(mostShortTextsPerLine),
         shortTextsPerLine(mostShortTextsPerLine)},
        {QStringLiteral("BuiltinReceipt"), receiptReport()},
        {QStringLiteral("PagesTimesPageObjects1000"), pagesTimesPageObjects(1000)},
        {QStringLiteral("PagesTimesPageObjects2000"), pagesTimesPageObjects(2000)},
        {QStringLiteral("PagesTimesPageObjects1000FooterTexts"), pagesTimesPageObjects(1000, true)},
        {QStringLiteral("WrapWithoutSpaces50000"), wrapWithoutSpaces(50000)},
        {QStringLiteral("SumLongArgument1000Terms"), sumLongArgument(1000)},
        {QStringLiteral("LongTexts37x50000Elided"), longTextsInManyBoxes(37, 50000, false, false)},
        {QStringLiteral("LongTexts37x50000Wrapped"), longTextsInManyBoxes(37, 50000, true, false)},
        {QStringLiteral("LongTexts37x50000Grown"), longTextsInManyBoxes(37, 50000, true, true)},
        {QStringLiteral("LongTexts37x50000ElidedPerLine"), longTextsInManyBoxes(37, 50000, false, false, true)},
        {QStringLiteral("LongTexts37x50000WrappedPerLine"), longTextsInManyBoxes(37, 50000, true, false, true)},
        {QStringLiteral("ManyBoxes2000InTheCartBand"), manyBoxes(2000)},
        {QStringLiteral("Barcodes200BesideTexts"), barcodesBesideTexts(200)},
        {QStringLiteral("NarrowFigures1000"), narrowFigures(1000)},
        // The same shapes at the most the loader accepts (100 bands, 300 objects in a band, 1 000 in all,
        // 100 000 letters, 50 000 in one text, 1 200 in the objects' texts of a band laid out for every line): the
        // cases above beyond it are refused before any layout.
        {QStringLiteral("Accepted/PagesTimesPageObjects100x300FooterTexts"), pagesTimesPageObjects(100, true, 300)},
        {QStringLiteral("Accepted/WrapWithoutSpaces49990"), wrapWithoutSpaces(49990)},
        {QStringLiteral("Accepted/SumLongArgument23Terms"), sumLongArgument(23)},
        {QStringLiteral("Accepted/LongText1x1190GrownPerLine"), longTextsInManyBoxes(1, 1190, true, true, true)},
        {QStringLiteral("Accepted/LongTexts24x40WrappedPerLine"), longTextsInManyBoxes(24, 40, true, false, true)},
        {QStringLiteral("Accepted/ManyBoxes23InTheCartBand"), manyBoxes(23)},
        {QStringLiteral("Accepted/Barcodes10BesideTexts"), barcodesBesideTexts(10)},
        {QStringLiteral("Accepted/NarrowFigures23"), narrowFigures(23)},
    };
}

ReportData receiptSale(int lines)
{
    const QStringList names = {QStringLiteral("Ekmek"), QStringLiteral("Süt 1 L"),
                               QStringLiteral("Çikolatalı Gofret 250 G Fındıklı Büyük Boy Aile Paketi"),
                               QStringLiteral("Yumurta 30 lu"), QStringLiteral("İçim Ayran 200 ml")};
    // As the till hands a posted sale to its receipt.
    Sale sale;
    sale.header.SatisNo = 4321;
    sale.header.ToplamTutar = money(12345);
    for (int i = 0; i < lines; ++i) {
        const int price = 125 + (i * 3719) % 90000;
        const int quantity = i % 3 + 1;
        SaleLine line;
        line.SatisNo = sale.header.SatisNo;
        line.UrunAdi = names.at(i % names.size());
        line.BirimAdedi = Currency::fromUnits(quantity);
        line.BirimSatisFiyati = money(price);
        line.UrunSatisTutari = money(price * quantity);
        sale.lines.append(line);
    }
    ShopInfo shop;
    shop.UreticiAdi = QStringLiteral("ŞEN BAKKAL");
    shop.Notlar = QStringLiteral("Yine bekleriz");
    shop.Adres = QStringLiteral("Atatürk Cad. No 5");
    return receiptData(sale, shop, {QStringLiteral("Yönetici : Ali"), QStringLiteral("Ödeme Türü : NAKIT"), QString()});
}

} // namespace karven::bench
