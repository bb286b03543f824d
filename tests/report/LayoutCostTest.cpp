// What a layout costs, counted rather than timed: page objects placed once where they do not change, a fit made once
// for the same text in the same box, a sum's argument evaluated once per row, and a band's objects compared in
// proportion to their number, not to their pairs.
#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/ReportExpression.h"
#include "report/ReportPainter.h"
#include "report/ReportPictures.h"
#include "report/ReportTemplateFile.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <tuple>

using namespace karven;
using namespace karven::test;
using Kind = ReportBand::Kind;

namespace {

QString cartField(const char* field)
{
    return QStringLiteral("%1.\"%2\"").arg(reportNames::cartLines, QLatin1String(field));
}

ReportData cart(int lines)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < lines; ++i)
        rows.append(receiptLine(QStringLiteral("Ürün %1").arg(i), i % 3 + 1, "2.50", i % 2 ? "5" : "7.50"));
    ReportData data;
    data.addDataSet(reportNames::cartLines, rows);
    return data;
}

ReportTemplate roll(QList<ReportObject> cartObjects)
{
    ReportTemplate report;
    report.page = {58, 297, QMarginsF(1, 1, 1, 1), true};
    ReportBand band = reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 5, std::move(cartObjects));
    band.dataSet = reportNames::cartLines;
    report.bands.append(band);
    return report;
}

// How far each object moves under grown ones, each against every other: the rule itself.
QList<double> shiftsOneByOne(const QList<QRectF>& design, const QList<double>& growth)
{
    QList<double> shifts;
    for (qsizetype i = 0; i < design.size(); ++i) {
        double shift = 0;
        for (qsizetype j = 0; j < design.size(); ++j) {
            if (j == i || growth.at(j) <= 0)
                continue;
            const QRectF& above = design.at(j);
            const QRectF& self = design.at(i);
            if (above.left() < self.right() && self.left() < above.right() && self.top() >= above.bottom() - 1e-9)
                shift = std::max(shift, growth.at(j));
        }
        shifts.append(shift);
    }
    return shifts;
}

} // namespace

// A page object whose value does not change is placed once and printed on every page as it is (the picture read
// once); one that shows the page's number is placed for each page.
TEST(LayoutCost, PageObjectsArePlacedAgainOnlyWhereTheirValuesChange)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("logo.png"));
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(picture));

    ReportTemplate report;
    report.page = {58, 10, QMarginsF(1, 1, 1, 1), false};
    ReportObject image;
    image.type = ReportObject::Type::Picture;
    image.rect = QRectF(40, 0, 5, 5);
    image.text = picture;
    report.pageObjects = {image, reportText({0, 0, 20, 3}, QStringLiteral("Sayfa [Page#]")),
                          reportText({20, 0, 20, 3}, QStringLiteral("KARVEN"))};
    for (int i = 0; i < 30; ++i)
        report.bands.append(reportBand(Kind::Footer, QStringLiteral("Footer%1").arg(i), 7));

    const ReportDocument document = laidOut(report, cart(1));
    ASSERT_EQ(document.pages.size(), 30);
    const qint64 firstPicture = document.pages.first().objects.at(0).picture.cacheKey();
    for (int p = 0; p < document.pages.size(); ++p) {
        const QList<PlacedObject>& objects = document.pages.at(p).objects;
        ASSERT_EQ(objects.size(), 3) << p;
        EXPECT_EQ(objects.at(0).picture.cacheKey(), firstPicture) << "page " << p + 1;
        EXPECT_EQ(objects.at(1).text, QStringLiteral("Sayfa %1").arg(p + 1));
        EXPECT_EQ(objects.at(1).lines, QStringList{QStringLiteral("Sayfa %1").arg(p + 1)});
        EXPECT_EQ(objects.at(2).lines, QStringList{QStringLiteral("KARVEN")});
    }
}

// The cart band fits the same long name in the same box on every line once; the lines are the same.
TEST(LayoutCost, TheSameTextInTheSameBoxIsFittedOnce)
{
    ReportObject note = reportText({0, 0, 50, 4}, QString(3000, QChar(u'Ş')));
    note.wordWrap = true;
    note.stretch = true;
    const ReportTemplate report = roll({note});
    const qint64 start = textFitLettersMeasured();
    const ReportDocument one = laidOut(report, cart(1));
    const qint64 forOne = textFitLettersMeasured() - start;
    const ReportDocument forty = laidOut(report, cart(40));
    const qint64 forForty = textFitLettersMeasured() - start - forOne;
    ASSERT_EQ(forty.pages.size(), 1);
    ASSERT_EQ(forty.pages.first().objects.size(), 40);
    for (const PlacedObject& object : forty.pages.first().objects)
        EXPECT_EQ(object.lines, one.pages.first().objects.first().lines);
    EXPECT_GT(forOne, 3000);
    EXPECT_LT(forForty, 2 * forOne);
}

// SUM in the cart band gives the total on every line, and its argument is evaluated once per row, not once per
// row for every line; an argument that reads the line's number is still evaluated for each line.
TEST(LayoutCost, ASumInTheCartBandEvaluatesEachRowOnce)
{
    struct Case
    {
        QString text;
        QStringList expected; // the first and the last line
        qint64 mostEvaluations;
    };
    const int lines = 40;
    const QList<Case> cases = {
        {QStringLiteral("[SUM(<%1>, MasterData1)]").arg(cartField("UrunSatisTutari")),
         {QStringLiteral("250"), QStringLiteral("250")},
         lines + 1},
        {QStringLiteral("[SUM(<%1> * 2 + 1, MasterData1)] [COUNT(MasterData1)]").arg(cartField("UrunSatisTutari")),
         {QStringLiteral("540 40"), QStringLiteral("540 40")},
         lines + 1},
        // 40 rows times the line's number: line n gives 40n.
        {QStringLiteral("[SUM(<Line#>, MasterData1)]"), {QStringLiteral("40"), QStringLiteral("1600")}, lines * lines},
    };
    for (const Case& c : cases) {
        const qint64 before = reportSumRowsEvaluated();
        const ReportDocument document = laidOut(roll({reportText({0, 0, 50, 4}, c.text)}), cart(lines));
        const qint64 evaluated = reportSumRowsEvaluated() - before;
        ASSERT_EQ(document.pages.size(), 1);
        const QList<PlacedObject>& objects = document.pages.first().objects;
        ASSERT_EQ(objects.size(), lines) << qPrintable(c.text);
        EXPECT_EQ((QStringList{objects.first().text, objects.last().text}), c.expected) << qPrintable(c.text);
        EXPECT_LE(evaluated, c.mostEvaluations) << qPrintable(c.text);
    }
}

// An average per group, SUM(x / COUNT(band)): a row's value depends on how many rows the count sees, so the group
// footer's values are not the report footer's.
TEST(LayoutCost, ASumsArgumentThatCountsIsNotReusedAcrossScopes)
{
    ReportTemplate report;
    report.page = {100, 297, QMarginsF(5, 5, 5, 5), true};
    const QString average = QStringLiteral("[SUM(<D.\"X\"> / COUNT(MasterData1), MasterData1)]");
    report.bands = {
        reportBand(Kind::GroupHeader, QStringLiteral("GroupHeader1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("Grup [D.\"G\"]"))}),
        reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("[D.\"X\"]"))}),
        reportBand(Kind::GroupFooter, QStringLiteral("GroupFooter1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("Grup ortalaması ") + average)}),
        reportBand(Kind::Footer, QStringLiteral("Footer1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("Genel ortalama ") + average)}),
    };
    report.bands[0].condition = QStringLiteral("D.\"G\"");
    report.bands[1].dataSet = QStringLiteral("D");
    report.bands[2].group = QStringLiteral("GroupHeader1");
    // Groups of one, two and three rows, each averaging 12; all six average 12 too.
    QList<QVariantMap> rows;
    const std::pair<const char*, const char*> values[] = {{"A", "12"}, {"B", "6"}, {"B", "18"},
                                                          {"C", "3"},  {"C", "9"}, {"C", "24"}};
    for (const auto& [group, x] : values)
        rows.append({{QStringLiteral("G"), QString::fromLatin1(group)}, {QStringLiteral("X"), moneyField(x)}});
    ReportData data;
    data.addDataSet(QStringLiteral("D"), rows);

    const QStringList texts = allTexts(laidOut(report, data));
    EXPECT_EQ(texts.filter(QStringLiteral("Grup ortalaması")), QStringList(3, QStringLiteral("Grup ortalaması 12")));
    EXPECT_EQ(texts.filter(QStringLiteral("Genel ortalama")), QStringList{QStringLiteral("Genel ortalama 12")})
        << texts.join(u'|').toStdString();
}

// A page object shown by a condition on the page's number is decided again on every page: not once on the first.
TEST(LayoutCost, APageObjectShownByThePagesNumberIsDecidedOnEveryPage)
{
    ReportTemplate report;
    report.page = {58, 10, QMarginsF(1, 1, 1, 1), false};
    ReportObject fromSecond = reportText({0, 0, 30, 3}, QStringLiteral("DEVAMI"));
    fromSecond.visibleIf = QStringLiteral("Page# - 1");
    report.pageObjects = {fromSecond};
    for (int i = 0; i < 5; ++i)
        report.bands.append(reportBand(Kind::Footer, QStringLiteral("Footer%1").arg(i), 7));

    const ReportDocument document = laidOut(report, cart(1));
    ASSERT_EQ(document.pages.size(), 5);
    for (int p = 0; p < document.pages.size(); ++p)
        EXPECT_EQ(document.pages.at(p).texts(), p == 0 ? QStringList() : QStringList{QStringLiteral("DEVAMI")})
            << "page " << p + 1;
}

// The fit of a text is reused only for a box that fits it the same way: the same text in a box of the same size but
// with a frame, wrapping or growing is fitted for that box, as it would be alone.
TEST(LayoutCost, TheSameTextInABoxOfAnotherKindIsFittedForThatBox)
{
    const QString caption = QStringLiteral("KIRMIZI ELMA");
    const ReportFont font;
    const double captionWidth = QFontMetricsF(reportQFont(font)).horizontalAdvance(caption) * millimetresPerPixel;
    // Wide enough for the caption within the padding of a box without a frame, not within a frame's.
    ReportObject plain = reportText({0, 0, captionWidth + 0.8, 4}, caption);
    ReportObject framed = plain;
    framed.frame = FrameLeft | FrameTop | FrameRight | FrameBottom;
    const QString sentence = QStringLiteral("KIRMIZI ELMA YEŞİL ARMUT SARI MUZ MOR ERİK");
    // Three lines at its size, two when smaller.
    ReportObject line = reportText({0, 0, 40, 10}, sentence);
    ReportObject wrapped = line;
    wrapped.wordWrap = true;
    ReportObject grown = wrapped;
    grown.stretch = true;

    // Each as it is fitted alone.
    const auto alone = [](const ReportObject& object) {
        const ReportDocument document = laidOut(roll({object}), cart(1));
        return document.pages.isEmpty() || document.pages.first().objects.isEmpty()
                   ? PlacedObject()
                   : document.pages.first().objects.first();
    };
    const auto fitOf = [](const PlacedObject& placed) {
        return std::make_tuple(placed.lines, placed.object.font.pixelSize, placed.rect.size());
    };
    const QList<std::pair<ReportObject, ReportObject>> pairs = {{plain, framed}, {framed, plain},  {line, wrapped},
                                                                {wrapped, line}, {wrapped, grown}, {grown, wrapped}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(second.text.toStdString() + (second.frame ? " framed" : "") + (second.wordWrap ? " wrapped" : "") +
                     (second.stretch ? " stretched" : ""));
        ASSERT_NE(fitOf(alone(first)), fitOf(alone(second))) << "the two boxes fit the text alike";
        ReportObject below = second;
        below.rect.moveTop(20);
        const ReportDocument document = laidOut(roll({first, below}), cart(1));
        ASSERT_EQ(document.pages.size(), 1);
        ASSERT_EQ(document.pages.first().objects.size(), 2);
        EXPECT_EQ(fitOf(document.pages.first().objects.at(1)), fitOf(alone(second)));
    }
}

// The shift of every object under grown ones, on random bands with shared edges, boxes of no width or height and
// boxes in columns, is the rule's.
TEST(LayoutCost, ObjectsUnderGrownOnesShiftAsTheRuleSays)
{
    QRandomGenerator random(47);
    for (int round = 0; round < 300; ++round) {
        const int count = 1 + int(random.bounded(40));
        QList<QRectF> design;
        QList<double> growth;
        for (int i = 0; i < count; ++i) {
            // Coarse positions, so that edges and tops meet often.
            const double left = random.bounded(8) * 2.5;
            const double width = random.bounded(4) == 0 ? 0 : random.bounded(1, 5) * 2.5;
            const double top = random.bounded(10) * 1.5;
            const double height = random.bounded(4) == 0 ? 0 : random.bounded(1, 4) * 1.5;
            design.append(QRectF(left, top, width, height));
            growth.append(random.bounded(3) == 0 ? random.bounded(1, 20) * 0.25 : 0);
        }
        ASSERT_EQ(reportShiftsUnderGrowth(design, growth), shiftsOneByOne(design, growth)) << "round " << round;
    }
}

// A cart band of many boxes in rows and columns, the first of each row a name that grows: the lines print as
// before, and the objects are compared in proportion to their number, not to their pairs.
TEST(LayoutCost, ABandOfManyBoxesIsNotComparedPairByPair)
{
    QList<ReportObject> objects;
    const int boxes = 800;
    for (int i = 0; i < boxes; ++i) {
        const bool name = i % 8 == 0;
        ReportObject text = reportText({double(i % 8) * 7, double(i / 8) * 4, 7, 4},
                                       QStringLiteral("[%1]").arg(cartField(name ? "UrunAdi" : "BirimAdedi")), 11);
        text.wordWrap = name;
        text.stretch = name;
        objects.append(text);
    }
    const qint64 before = reportLayoutPairsCompared();
    const ReportDocument document = laidOut(roll(objects), cart(2));
    const qint64 compared = reportLayoutPairsCompared() - before;
    ASSERT_EQ(document.pages.size(), 1);
    const QList<PlacedObject>& placed = document.pages.first().objects;
    ASSERT_EQ(placed.size(), 2 * boxes);
    // "Ürün 0" takes more lines than its 4 mm: its row grows with it, and the rows below move down by as much.
    const double grown = placed.at(0).rect.height() - 4;
    EXPECT_GT(grown, 0);
    EXPECT_NEAR(placed.at(1).rect.height(), 4 + grown, 1e-6);
    EXPECT_NEAR(placed.at(8).rect.top(), placed.at(0).rect.top() + 4 + grown, 1e-6);
    EXPECT_NEAR(placed.at(9).rect.top(), placed.at(1).rect.top() + 4 + grown, 1e-6);
    EXPECT_LT(compared, 2 * 20 * qint64(boxes));
}

// Amounts in boxes too narrow for them take the room they need, each going below what is in its way: only the boxes
// near it are looked at, not every other box of the band.
TEST(LayoutCost, FiguresTakingRoomLookOnlyAtTheBoxesNearThem)
{
    QList<ReportObject> objects;
    const int boxes = 600;
    for (int i = 0; i < boxes; ++i) {
        ReportObject amount = reportText({double(i % 10) * 3.2, double(i / 10) * 4, 3, 4},
                                         QStringLiteral("[%1]").arg(cartField("UrunSatisTutari")), 13);
        amount.format = QStringLiteral("%2.2n");
        objects.append(amount);
    }
    const qint64 before = reportLayoutPairsCompared();
    const ReportDocument document = laidOut(roll(objects), cart(1));
    const qint64 compared = reportLayoutPairsCompared() - before;
    ASSERT_EQ(document.pages.size(), 1);
    const QList<PlacedObject>& placed = document.pages.first().objects;
    ASSERT_EQ(placed.size(), boxes);
    // "7,50" is wider than 3 mm: the first box widens to the right, into the second, and goes below it.
    EXPECT_GT(placed.at(0).rect.width(), 3);
    EXPECT_NEAR(placed.at(0).rect.top(), 1 + 4, 1e-9);
    EXPECT_LT(compared, 40 * qint64(boxes));
}

// Barcodes that grow past their boxes over the texts beside them: each text gives way, and a barcode looks only at
// the boxes near it, not at every box of the band.
TEST(LayoutCost, TextsGiveWayToTheBarcodesNearThemOnly)
{
    QList<ReportObject> objects;
    const int pairs = 150;
    for (int i = 0; i < pairs; ++i) {
        ReportObject code;
        code.type = ReportObject::Type::Barcode;
        code.rect = QRectF(0, i * 10.0, 6, 8);
        code.text = QStringLiteral("[Line#]1234567890");
        objects.append(code);
        objects.append(reportText({6, i * 10.0, 50, 4}, QStringLiteral("[%1]").arg(cartField("UrunAdi"))));
    }
    const qint64 before = reportLayoutPairsCompared();
    const ReportDocument document = laidOut(roll(objects), cart(1));
    const qint64 compared = reportLayoutPairsCompared() - before;
    ASSERT_EQ(document.pages.size(), 1);
    const QList<PlacedObject>& placed = document.pages.first().objects;
    ASSERT_EQ(placed.size(), 2 * pairs);
    for (int i = 0; i < pairs; ++i) {
        EXPECT_GT(placed.at(2 * i).rect.width(), 6) << i;
        EXPECT_GE(placed.at(2 * i + 1).rect.left(), placed.at(2 * i).rect.right() - 1e-9) << i;
    }
    EXPECT_LT(compared, 20 * qint64(pairs));
}

namespace {

// A refusal for too much work, naming what in the template spent most.
QString overBudgetText(const QString& costliest)
{
    return QStringLiteral("Şablon bu veri için çok fazla iş gerektiriyor; en çok işi %1 istiyor. Daha sade bir şablon "
                          "kullanın.")
        .arg(costliest);
}

ReportTemplate fixture(const char* file)
{
    ReportTemplate report;
    QString error;
    EXPECT_TRUE(loadReportTemplate(QStringLiteral(KARVEN_TEMPLATE_FIXTURES "/") + QLatin1String(file), &report, &error))
        << file << ": " << error.toStdString();
    return report;
}

struct Spent
{
    bool done = false;
    QString error;
    ReportLayoutWork work;
    ReportDocument document;
};

Spent layOutCounted(const ReportTemplate& report, const ReportData& data)
{
    Spent spent;
    spent.done = layoutReport(report, data, reportMoment(), &spent.document, &spent.error, &spent.work);
    return spent;
}

// Rows with a group key that changes every ten rows, and an amount per row.
ReportData groupedCart(int lines)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < lines; ++i) {
        QVariantMap row = receiptLine(QStringLiteral("Ürün %1").arg(i), 1, "1", "1");
        row.insert(QStringLiteral("Grup"), i / 10);
        row.insert(QStringLiteral("UrunSatisTutari"), moneyField(i % 2 ? "2.50" : "1"));
        rows.append(row);
    }
    ReportData data;
    data.addDataSet(reportNames::cartLines, rows);
    return data;
}

} // namespace

// The costly templates a shop was handed, all accepted by the loader: each is refused by the meter with its reason,
// stopping as soon as the budget is spent, or laid out within it; the same units on every run, whatever the thread
// fitted before.
TEST(LayoutCost, CostlyTemplatesAreRefusedByTheMeterOrLaidOutWithinIt)
{
    struct Case
    {
        const char* file; // a sample, or null for the title below
        int lines;
        bool refused;
    };
    // A report title of 49 990 letters in a box 2 mm wide: a single fitting that would take seconds.
    ReportTemplate title = roll({reportText({0, 0, 50, 4}, QStringLiteral("[%1]").arg(cartField("UrunAdi")))});
    ReportObject narrow = reportText({0, 0, 2, 4}, QString(49990, QChar(u'Ş')));
    narrow.wordWrap = true;
    narrow.stretch = true;
    title.bands.prepend(reportBand(Kind::ReportTitle, QStringLiteral("ReportTitle1"), 4, {narrow}));
    const Case cases[] = {
        {"sum-loops-in-visibleif.sablon", 100, true},
        {"sum-100-contexts.sablon", 100, false},
        {"sum-100-contexts.sablon", 1000, false},
        {"narrow-grown-1190-per-line.sablon", 100, true},
        {"groups-x-narrow-grown.sablon", 1, true},
        {"pageobjects-pagenum-narrow.sablon", 100, true},
        {nullptr, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "title") + " at " + std::to_string(c.lines) + " lines");
        const ReportTemplate report = c.file ? fixture(c.file) : title;
        const Spent first = layOutCounted(report, cart(c.lines));
        EXPECT_EQ(first.work.budget, reportLayoutBudget(c.lines));
        EXPECT_EQ(first.work.overBudget, c.refused) << first.work.used;
        if (c.refused) {
            EXPECT_FALSE(first.done);
            EXPECT_TRUE(first.error.startsWith(QStringLiteral("Şablon bu veri için çok fazla iş gerektiriyor; en çok "
                                                              "işi ")))
                << first.error.toStdString();
            // Stopped at the step that spent the budget (a fitting, or keeping and painting one object), not at the
            // end of the layout.
            EXPECT_LT(first.work.used, first.work.budget + first.work.budget / 10);
        } else {
            EXPECT_TRUE(first.done) << first.error.toStdString();
            EXPECT_LE(first.work.used, first.work.budget);
        }
        laidOut(roll({reportText({0, 0, 3, 4}, QStringLiteral("Başka bir metin [Line#]"))}), cart(3));
        EXPECT_EQ(layOutCounted(report, cart(c.lines)).work.used, first.work.used);
    }
}

// Sums of many arguments (more than any cache of them would hold) printed on every line, in every group's footer and
// in the report's footer give the right figures, and visit each row once for each list of rows they run over (the
// whole list, each group), not every row again for every line.
TEST(LayoutCost, SumsVisitEachRowOnceForEachListOfRows)
{
    const int lines = 200;
    const int arguments = 70;
    QStringList sums;
    for (int k = 1; k <= arguments; ++k)
        sums.append(QStringLiteral("[SUM(<%1> * %2, MasterData1)]").arg(cartField("UrunSatisTutari")).arg(k));
    const QString text = sums.join(u' ');
    ReportTemplate report = roll({reportText({0, 0, 50, 4}, text)});
    ReportBand header = reportBand(Kind::GroupHeader, QStringLiteral("GroupHeader1"), 4);
    header.condition = cartField("Grup");
    ReportBand footer = reportBand(Kind::GroupFooter, QStringLiteral("GroupFooter1"), 4,
                                   {reportText({0, 0, 50, 4}, QStringLiteral("G ") + text)});
    footer.group = header.name;
    report.bands.append(header);
    report.bands.append(footer);
    report.bands.append(reportBand(Kind::Footer, QStringLiteral("Footer1"), 4,
                                   {reportText({0, 0, 50, 4}, QStringLiteral("T ") + text)}));

    const qint64 before = reportAggregateRowsVisited();
    const Spent spent = layOutCounted(report, groupedCart(lines));
    const qint64 visited = reportAggregateRowsVisited() - before;
    ASSERT_TRUE(spent.done) << spent.error.toStdString();
    // A group of ten rows holds five of 1 and five of 2,50: 17,5; the whole list twenty times as much.
    const auto figures = [&](const QString& prefix, const char* total) {
        QStringList expected;
        for (int k = 1; k <= arguments; ++k)
            expected.append(reportValueText(
                QVariant::fromValue(
                    Currency::fromDecimalText(QLatin1String(total)).multipliedBy(Currency::fromUnits(k))),
                {}));
        return prefix + expected.join(u' ');
    };
    const QStringList texts = allTexts(spent.document);
    EXPECT_EQ(texts.count(figures(QString(), "17.5")), lines);
    EXPECT_EQ(texts.count(figures(QStringLiteral("G "), "17.5")), lines / 10);
    EXPECT_EQ(texts.count(figures(QStringLiteral("T "), "350")), 1);
    EXPECT_LE(visited, qint64(arguments) * 2 * lines);
}

// A picture of 5 600 × 5 600 pixels printed on every line is decoded once for the layout at the size it prints in
// its box (10 × 4 mm at the printer's resolution), shared by every place that prints it, and paid for once from the
// pictures' own allowance: the picture and the pixels it keeps.
TEST(LayoutCost, APictureIsDecodedOncePerLayoutAtItsPrintedSizeAndPaidFor)
{
    clearReportPictureCache();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("buyuk.png"));
    QImage big(5600, 5600, QImage::Format_Mono);
    big.fill(0);
    ASSERT_TRUE(big.save(file));
    ReportObject picture;
    picture.type = ReportObject::Type::Picture;
    picture.rect = QRectF(0, 0, 10, 4);
    picture.text = file;
    const int lines = 10;
    const qint64 decoders = reportPictureDecoderStarts();
    prepareReportPictures(roll({picture}), {cart(lines)});
    const Spent spent = layOutCounted(roll({picture}), cart(lines));
    ASSERT_TRUE(spent.done) << spent.error.toStdString();
    EXPECT_EQ(reportPictureDecoderStarts() - decoders, 1);
    ASSERT_EQ(spent.document.pages.size(), 1);
    const QList<PlacedObject>& placed = spent.document.pages.first().objects;
    ASSERT_EQ(placed.size(), lines);
    for (const PlacedObject& object : placed) {
        EXPECT_EQ(object.picture.size(), QSize(32, 32));
        EXPECT_EQ(object.picture.cacheKey(), placed.first().picture.cacheKey());
    }
    EXPECT_EQ(spent.work.pictures, reportPictureWork + 32 * 32 * reportPicturePixelWork);
    EXPECT_LT(spent.work.used, 100'000);
    clearReportPictureCache();
}

namespace {

qint64 unitsFor(const ReportTemplate& report, int lines)
{
    const Spent spent = layOutCounted(report, cart(lines));
    EXPECT_TRUE(spent.done) << spent.error.toStdString();
    return spent.work.used;
}

// What a cart band of the object spends for each line more than the same band with an empty text in its place.
qint64 unitsPerLineBeyondAnEmptyBox(const ReportObject& object)
{
    const ReportTemplate report = roll({object});
    const ReportTemplate empty = roll({reportText(object.rect, QString())});
    return ((unitsFor(report, 20) - unitsFor(report, 10)) - (unitsFor(empty, 20) - unitsFor(empty, 10))) / 10;
}

} // namespace

// What painting a page costs is spent with its layout, for every line that prints it: each bar of a barcode, each side
// of a frame and a shadow's and a fill's fills, each line of a text kept on the page (a fit reused for every line is
// still kept and drawn on every line).
TEST(LayoutCost, PaintingWhatAPagePrintsIsSpentWithTheLayoutOnEveryLine)
{
    ReportObject barcode;
    barcode.type = ReportObject::Type::Barcode;
    barcode.rect = QRectF(0, 0, 56, 4);
    barcode.text = QStringLiteral("[Line#]EFGHIJKLMNO");
    barcode.barcodeType = BarcodeType::Code128;
    barcode.moduleWidth = 0.27;
    barcode.showText = false;
    BarcodeSymbol symbol;
    QString error;
    ASSERT_TRUE(encodeBarcode(BarcodeType::Code128, QStringLiteral("10EFGHIJKLMNO"), &symbol, &error));

    ReportObject framed = reportText({0, 0, 2, 1}, QString());
    framed.frame = FrameLeft | FrameTop | FrameRight | FrameBottom;
    framed.shadow = 1;
    framed.fill = QColor(Qt::gray);

    // Forty short lines in a box tall enough for them: the same fit on every line.
    QStringList paragraphs;
    for (int i = 0; i < 40; ++i)
        paragraphs.append(QStringLiteral("ab"));
    const ReportObject lines = reportText({0, 0, 20, 200}, paragraphs.join(u'\n'));
    // Forty lines that hold no letter: each is still kept on the page, but none is drawn.
    const ReportObject emptyLines = reportText({0, 0, 20, 200}, QString(39, u'\n'));

    constexpr qint64 any = std::numeric_limits<qint64>::max();
    const struct
    {
        const char* what;
        ReportObject object;
        qint64 least;
        qint64 most;
    } cases[] = {
        {"barcode", barcode, qint64(symbol.bars.size()) * reportPaintBarWork, any},
        {"framed box", framed, 4 * reportPaintStrokeWork + 3 * reportPaintFillWork, any},
        {"forty lines", lines, 40 * (reportLayoutKeptLineWork + reportPaintLineWork), any},
        // Beyond the empty box's one line: 39 more kept, and the fit found again for its 39 letters.
        {"forty empty lines", emptyLines, 39 * reportLayoutKeptLineWork,
         39 * reportLayoutKeptLineWork + reportPaintLineWork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 units = unitsPerLineBeyondAnEmptyBox(c.object);
        EXPECT_GE(units, c.least);
        EXPECT_LT(units, c.most);
    }
}

// A printer's driver paints a long receipt a strip at a time: a tall text draws in each strip only the lines that
// reach into it, found in one step, and the strips together give the same picture as painting it whole (no line lost
// where two strips meet). A 49 990-line title once drew every line in every strip: 31 s for one receipt's image.
TEST(LayoutCost, ATallTextPaintedInStripsDrawsOnlyEachStripsLines)
{
    QStringList paragraphs;
    for (int i = 0; i < 300; ++i)
        paragraphs.append(QStringLiteral("Satır %1 ÇĞİÖŞÜ gjpqy").arg(i));
    ReportObject tall = reportText({2, 3, 50, 4}, paragraphs.join(u'\n'));
    tall.stretch = true;
    ReportTemplate report = roll({});
    report.bands.prepend(reportBand(Kind::ReportTitle, QStringLiteral("ReportTitle1"), 4, {tall}));
    const ReportDocument document = laidOut(report, cart(1));
    ASSERT_EQ(document.pages.size(), 1);
    const PlacedObject* placed = document.pages.first().findText(tall.text);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(placed->lines.size(), 300);

    // Asked for a stretch of the frame, the lines that reach into it and at most one more on each side.
    const QList<ReportTextLine> all = reportTextLines(*placed);
    const QList<ReportTextLine> some = reportTextLines(*placed, nullptr, 100, 130);
    qsizetype reaching = 0;
    for (const ReportTextLine& line : all)
        reaching += line.frameRect.bottom() >= 100 && line.frameRect.top() <= 130 ? 1 : 0;
    ASSERT_GT(reaching, 0);
    EXPECT_LE(some.size(), reaching + 2);
    for (const ReportTextLine& line : all) {
        if (line.frameRect.bottom() < 100 || line.frameRect.top() > 130)
            continue;
        EXPECT_TRUE(std::any_of(some.begin(), some.end(), [&](const ReportTextLine& shown) {
            return shown.text == line.text && shown.frameRect == line.frameRect;
        })) << line.text.toStdString();
    }

    // Painted whole, and in strips of an odd height, each strip clipped to itself.
    const QSize size(int(std::ceil((placed->rect.right() + 2) / millimetresPerPixel)),
                     int(std::ceil((placed->rect.bottom() + 2) / millimetresPerPixel)));
    QImage whole(size, QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        QPainter painter(&whole);
        paintReportObject(painter, *placed);
    }
    QImage strips(size, QImage::Format_RGB32);
    strips.fill(Qt::white);
    for (int top = 0; top < size.height(); top += 37) {
        QPainter painter(&strips);
        painter.setClipRect(QRect(0, top, size.width(), 37));
        paintReportObject(painter, *placed);
    }
    EXPECT_TRUE(strips == whole);
}

// A receipt's endless page ends only with the sale, but what its objects cost to keep and paint is paid as each is
// kept: a long sale whose lines print more than the budget pays for is refused where the budget runs out, not after
// the page has gathered every line (a 1 000-line sale once held hundreds of thousands of objects before it was
// refused).
TEST(LayoutCost, AnEndlessPageIsRefusedAsSoonAsWhatItKeepsOutrunsTheBudget)
{
    // Sixty short lines, fitted once and reused on every row for their letters: cheap to lay out, costly to paint.
    QStringList paragraphs;
    for (int i = 0; i < 60; ++i)
        paragraphs.append(QStringLiteral("ab"));
    const ReportObject lines = reportText({0, 0, 20, 300}, paragraphs.join(u'\n'));
    const ReportTemplate report = roll({lines, lines, lines, lines, lines, lines});
    ASSERT_TRUE(report.page.endless);
    ASSERT_GT(6 * unitsPerLineBeyondAnEmptyBox(lines), 2 * reportLayoutWorkPerRow);

    const Spent spent = layOutCounted(report, cart(2000));
    EXPECT_FALSE(spent.done);
    EXPECT_TRUE(spent.work.overBudget) << spent.error.toStdString();
    // Each line costs more than twice what a line brings to the budget: it runs out before half the rows.
    EXPECT_LT(spent.work.rows, 1000);
}

// Laid out on a thread that never laid anything out (cold), and twice in a row on one that did (warm), with nothing
// between them, a template spends the same units: what a layout spends never depends on what was fitted before it.
TEST(LayoutCost, ALayoutSpendsTheSameUnitsColdAndWarm)
{
    // A caption wrapped into short lines (each shaped once, then looked up) that shrinks, a name from the data that
    // grows, an amount in a box too narrow for it.
    ReportObject caption = reportText({0, 0, 12, 6}, QStringLiteral("KIRMIZI ELMA YEŞİL ARMUT SARI MUZ MOR ERİK"));
    caption.wordWrap = true;
    ReportObject name = reportText({12, 0, 20, 4}, QStringLiteral("[%1]").arg(cartField("UrunAdi")));
    name.wordWrap = true;
    name.stretch = true;
    ReportObject amount = reportText({32, 0, 4, 4}, QStringLiteral("[%1]").arg(cartField("UrunSatisTutari")), 13);
    const ReportTemplate shapes = roll({caption, name, amount});
    // The same caption on every line: the texts a layout fits last are the ones the next fits first.
    const ReportTemplate captionOnly = roll({caption});
    const struct
    {
        const char* what;
        ReportTemplate report;
        int lines;
    } cases[] = {
        {"a caption", captionOnly, 30},
        {"captions and names", shapes, 30},
        {"sum-100-contexts.sablon", fixture("sum-100-contexts.sablon"), 100},
        {"narrow-grown-1190-per-line.sablon", fixture("narrow-grown-1190-per-line.sablon"), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Spent cold;
        std::thread([&] { cold = layOutCounted(c.report, cart(c.lines)); }).join();
        const Spent warm = layOutCounted(c.report, cart(c.lines));
        const Spent again = layOutCounted(c.report, cart(c.lines));
        ASSERT_GT(cold.work.used, 0);
        EXPECT_EQ(warm.work.used, cold.work.used);
        EXPECT_EQ(again.work.used, warm.work.used);
        EXPECT_EQ(again.done, cold.done);
        EXPECT_EQ(again.error, cold.error);
    }
}

// A template refused for its work is told what in it costs the work: the one object that spent most of it (or its
// visibility condition, when that spent most of the object's work), or the band whose many objects did; the refusal
// never counts the data's lines (the caller says what it was tried on).
TEST(LayoutCost, ARefusalNamesThePartOfTheTemplateThatSpentMost)
{
    ReportObject note = reportText({10, 0, 2, 4}, QStringLiteral("[Line#]") + QString(1180, QChar(u'Ş')));
    note.name = QStringLiteral("UzunNot");
    note.wordWrap = true;
    note.stretch = true;
    const ReportTemplate oneCostlyObject =
        roll({reportText({0, 0, 10, 4}, QStringLiteral("[%1]").arg(cartField("UrunAdi"))), note});

    QList<ReportObject> boxes;
    for (int i = 0; i < 300; ++i) {
        ReportObject box = reportText({(i % 30) * 1.8, (i / 30) * 0.5, 1.8, 0.5}, QString());
        box.frame = FrameLeft | FrameTop | FrameRight | FrameBottom;
        box.frameWidth = 2;
        box.shadow = 1;
        box.fill = QColor(Qt::gray);
        boxes.append(box);
    }
    const ReportTemplate manyBoxes = roll(boxes);

    // No data band: a label's page laid out for one label.
    ReportTemplate label;
    label.page = {40, 30, QMarginsF(1, 1, 1, 1), false};
    ReportObject long_ = reportText({0, 0, 2, 4}, QString(49990, QChar(u'Ş')));
    long_.wordWrap = true;
    long_.stretch = true;
    label.bands.append(reportBand(Kind::ReportTitle, QStringLiteral("Etiket"), 30, {long_}));

    const struct
    {
        const char* what;
        ReportTemplate report;
        int lines;
        QString costliest;
    } cases[] = {
        {"one costly object", oneCostlyObject, 100, QStringLiteral("\"MasterData1\" bandındaki \"UzunNot\" nesnesi")},
        {"many boxes", manyBoxes, 100, QStringLiteral("\"MasterData1\" bandı")},
        {"a label", label, 0, QStringLiteral("\"Etiket\" bandındaki \"%1…\" metni").arg(QString(60, QChar(u'Ş')))},
        // A field that prints little, shown by a condition that sums every line again for each line.
        {"a field's visibility condition", fixture("sum-loops-in-visibleif.sablon"), 100,
         QStringLiteral("\"M\" bandındaki \"[frxDBDatasetGeciciSatilanUrunler.\"UrunSatisTutari\"]\" metninin "
                        "görünürlük koşulu \"%1SUM(1,…\"")
             .arg(QStringLiteral("SUM(1,M)+").repeated(6))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Spent spent = layOutCounted(c.report, cart(c.lines));
        EXPECT_TRUE(spent.work.overBudget);
        EXPECT_EQ(spent.error.toStdString(), overBudgetText(c.costliest).toStdString());
    }
}

// A barcode's narrowest bar is found in one step, however wide the template asks for it: as wide as the box takes, in
// whole dots. The loader refuses bars wider than a printer prints.
TEST(LayoutCost, ABarcodesBarsAreFoundInOneStepAndBoundedWhenLoaded)
{
    for (const char* width : {"3e7", "2.6e8", "10.5"}) {
        SCOPED_TRACE(width);
        const QByteArray json =
            QByteArray(R"({"karvenSablon": 1, "page": {"width": 58, "height": 50}, "pageObjects": [)"
                       R"({"type": "barcode", "left": 0, "top": 0, "width": 50, "height": 8, )"
                       R"("text": "1234", "moduleWidth": )") +
            width + "}]}";
        ReportTemplate report;
        QString error;
        EXPECT_FALSE(reportTemplateFromJson(json, &report, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("bir barkodun çubuk genişliği"))) << error.toStdString();
    }
    // Made in code rather than loaded: the bars take the box, as the widest bars the loader takes do.
    const auto placed = [](double moduleWidth) {
        ReportObject code;
        code.type = ReportObject::Type::Barcode;
        code.rect = QRectF(0, 0, 50, 8);
        code.text = QStringLiteral("[Line#]234");
        code.barcodeType = BarcodeType::Code128;
        code.moduleWidth = moduleWidth;
        const Spent spent = layOutCounted(roll({code}), cart(8));
        EXPECT_TRUE(spent.done) << spent.error.toStdString();
        return spent.document.pages.value(0).objects.value(7);
    };
    const PlacedObject widest = placed(reportTemplateMaximumModuleWidth);
    EXPECT_GT(widest.object.moduleWidth, 0.5);
    for (const double moduleWidth : {3e7, 2.6e8, 1e300}) {
        const PlacedObject huge = placed(moduleWidth);
        EXPECT_EQ(huge.object.moduleWidth, widest.object.moduleWidth) << moduleWidth;
        EXPECT_EQ(huge.rect, widest.rect) << moduleWidth;
    }
}
