/*
 * Tests the report layout and expression engine from start to end. Templates built with the test
 * support helpers are laid out over in-memory data sets, and the placed bands and texts are
 * checked for page breaks, grouping, per-group aggregates, value formatting, name matching, money
 * overflow and nesting limits. Failing cases go through layoutReport, evaluateReportExpression or
 * checkReportText, each of which returns false or an invalid value and writes a message that must
 * contain a given text. ExtremeScope and nested build scopes at the edge of the Currency range and
 * deeply nested expressions for the last tests.
 */
#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/ReportExpression.h"

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;
using Kind = ReportBand::Kind;

namespace {

// A small page that holds four data rows, with every kind of band.
ReportTemplate groupedReport()
{
    ReportTemplate report;
    // The page is 100 by 100 mm with 5 mm margins, so content runs from 5 to 95. The 5 mm page
    // footer then takes 90 to 95, which is why the first test expects every other band to end by
    // 90.
    report.page = {100, 100, QMarginsF(5, 5, 5, 5), false};
    report.bands = {
        reportBand(Kind::ReportTitle, QStringLiteral("Title"), 10,
                   {reportText({0, 0, 90, 5}, QStringLiteral("BAŞLIK"))}),
        reportBand(Kind::PageHeader, QStringLiteral("Header"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("SÜTUNLAR"))}),
        reportBand(Kind::GroupHeader, QStringLiteral("GroupHeader1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("Grup: [D.\"Grup\"]"))}),
        reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 10,
                   {reportText({0, 0, 10, 5}, QStringLiteral("[Line#]")),
                    reportText({10, 0, 40, 5}, QStringLiteral("[D.\"Ad\"]")),
                    reportText({50, 0, 40, 5}, QStringLiteral("[<D.\"Miktar\"> * <D.\"Fiyat\">]"))}),
        reportBand(Kind::GroupFooter, QStringLiteral("GroupFooter1"), 5,
                   {reportText({0, 0, 90, 5},
                               QStringLiteral("Grup toplamı [SUM(<D.\"Miktar\"> * <D.\"Fiyat\">, MasterData1)]"))}),
        reportBand(
            Kind::Footer, QStringLiteral("Footer1"), 5,
            {reportText({0, 0, 90, 5}, QStringLiteral("Genel toplam [SUM(<D.\"Miktar\"> * <D.\"Fiyat\">, MasterData1)] "
                                                      "/ [COUNT(MasterData1)] satır"))}),
        reportBand(Kind::PageFooter, QStringLiteral("PageFooter1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("Sayfa [Page#]"))}),
    };
    // These indices follow the order of the bands list above: 2 is the group header, 3 the data
    // band, 4 the group footer and 5 the footer. Reordering that list without updating them sets
    // these fields on the wrong bands.
    report.bands[2].condition = QStringLiteral("D.\"Grup\"");
    report.bands[3].dataSet = QStringLiteral("D");
    report.bands[3].objects[2].format = QStringLiteral("%2.2n");
    // The group footer is tied to its header by the header's band name, so renaming GroupHeader1
    // needs the same change here.
    report.bands[4].group = QStringLiteral("GroupHeader1");
    report.bands[4].objects[0].format = QStringLiteral("%2.2n");
    report.bands[5].objects[0].format = QStringLiteral("%2.2n");
    return report;
}

// Quantity and price are given as decimal strings and turned into money fields, so the sums below
// are exact decimal arithmetic.
QVariantMap row(const char* group, const char* name, const char* quantity, const char* price)
{
    return {{QStringLiteral("Grup"), QString::fromUtf8(group)},
            {QStringLiteral("Ad"), QString::fromUtf8(name)},
            {QStringLiteral("Miktar"), moneyField(quantity)},
            {QStringLiteral("Fiyat"), moneyField(price)}};
}

} // namespace

TEST(ReportLayout, GroupsBreakPagesRepeatThePageHeaderAndSumPerGroup)
{
    ReportData data;
    // "A" comes back after "B": a group is a run of equal keys, so that makes three groups.
    data.addDataSet(QStringLiteral("d"),
                    {row("A", "a1", "2", "10"), row("A", "a2", "1", "0.5"), row("A", "a3", "3", "1.25"),
                     row("B", "b1", "1", "1000"), row("B", "b2", "2", "0.125"), row("A", "a4", "1.5", "2")});
    const ReportDocument document = laidOut(groupedReport(), data);
    ASSERT_GE(document.pages.size(), 2);

    for (qsizetype p = 0; p < document.pages.size(); ++p) {
        const ReportPage& page = document.pages.at(p);
        // The page header opens every page (after the title on the first), the page footer closes it.
        const qsizetype headerIndex = p == 0 ? 1 : 0;
        ASSERT_GT(page.bands.size(), headerIndex);
        EXPECT_EQ(page.bands.at(headerIndex).kind, Kind::PageHeader) << "page " << p + 1;
        EXPECT_EQ(page.bands.last().kind, Kind::PageFooter);
        // The page footer sits at the bottom of the printable area: 100 mm page minus the 5 mm
        // bottom margin gives 95.
        EXPECT_DOUBLE_EQ(page.bands.last().rect.bottom(), 95);
        EXPECT_NE(page.findText(QStringLiteral("Sayfa %1").arg(p + 1)), nullptr);
        for (const PlacedBand& band : page.bands) {
            if (band.kind != Kind::PageFooter) {
                // 90 is 95 minus the 5 mm page footer; the 1e-9 allows for floating-point error in
                // the summed band heights.
                EXPECT_LE(band.rect.bottom(), 90 + 1e-9) << band.name.toStdString() << " on page " << p + 1;
            }
        }
    }
    EXPECT_EQ(document.pages.first().bands.first().kind, Kind::ReportTitle);

    const QStringList texts = allTexts(document);
    // A header is printed for each run of equal keys, so the keys A, B, A in data order give three
    // headers.
    EXPECT_EQ(texts.filter(QStringLiteral("Grup: ")),
              (QStringList{QStringLiteral("Grup: A"), QStringLiteral("Grup: B"), QStringLiteral("Grup: A")}));
    // 2×10 + 1×0,5 + 3×1,25 = 24,25; 1000 + 0,25; 3; all together 1.027,50 over six rows.
    EXPECT_EQ(texts.filter(QStringLiteral("Grup toplamı")),
              (QStringList{QStringLiteral("Grup toplamı 24,25"), QStringLiteral("Grup toplamı 1.000,25"),
                           QStringLiteral("Grup toplamı 3,00")}));
    // The count prints as 6,00 because the footer object's %2.2n format applies to every value in
    // its text, not only to the sum.
    EXPECT_TRUE(texts.contains(QStringLiteral("Genel toplam 1.027,50 / 6,00 satır")));
    // Row numbers restart under every group heading.
    QStringList lineNumbers;
    for (const ReportPage& page : document.pages) {
        for (const PlacedObject& object : page.objects) {
            if (object.object.text == QLatin1String("[Line#]"))
                lineNumbers.append(object.text);
        }
    }
    // A has three rows, B two, and the last A run one, so the numbering goes 1 to 3, 1 to 2, then
    // 1.
    EXPECT_EQ(lineNumbers, (QStringList{"1", "2", "3", "1", "2", "1"}));
}

// A sum in a group's header runs over that group's rows alone, like the one in its footer; the title's and the
// summary's over every row. Each list of rows is summed once and kept, so a header keyed as the whole list would
// print the first group's sum for every later one and for the summary.
TEST(ReportLayout, SumInAGroupHeaderCoversItsGroup)
{
    ReportTemplate report;
    // A 200 mm page holds all fourteen texts, so allTexts returns them in print order on one page.
    report.page = {100, 200, QMarginsF(5, 5, 5, 5), false};
    // One sum expression is reused in every band, so only where the band stands decides which rows
    // it covers.
    const QString sum = QStringLiteral("[SUM(<D.\"Tutar\">, MasterData1)]");
    report.bands = {
        reportBand(Kind::ReportTitle, QStringLiteral("Title"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("Baştan toplam ") + sum)}),
        reportBand(Kind::GroupHeader, QStringLiteral("GroupHeader1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("Grup [D.\"Grup\"] toplam ") + sum +
                                                  QStringLiteral(" / [COUNT(MasterData1)]"))}),
        reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("[D.\"Ad\"]"))}),
        reportBand(Kind::GroupFooter, QStringLiteral("GroupFooter1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("Grup [D.\"Grup\"] altı ") + sum)}),
        reportBand(Kind::Footer, QStringLiteral("Footer1"), 5,
                   {reportText({0, 0, 90, 5}, QStringLiteral("Genel toplam ") + sum)}),
    };
    // The indices follow the bands list above: 1 the group header, 2 the data band, 3 the group
    // footer.
    report.bands[1].condition = QStringLiteral("D.\"Grup\"");
    report.bands[2].dataSet = QStringLiteral("D");
    report.bands[3].group = QStringLiteral("GroupHeader1");
    auto row = [](const char* group, const char* name, const char* amount) {
        return QVariantMap{{QStringLiteral("Grup"), QString::fromUtf8(group)},
                           {QStringLiteral("Ad"), QString::fromUtf8(name)},
                           {QStringLiteral("Tutar"), moneyField(amount)}};
    };
    ReportData data;
    data.addDataSet(QStringLiteral("D"), {row("A", "a1", "5"), row("A", "a2", "7"), row("B", "b1", "20"),
                                          row("B", "b2", "3"), row("B", "b3", "1"), row("C", "c1", "4")});
    const ReportDocument document = laidOut(report, data);
    // A is 5 + 7 = 12 over 2 rows, B is 20 + 3 + 1 = 24 over 3, C is 4 over 1, and all rows
    // together give 40. No format is set, so whole amounts print without decimals.
    const QStringList expected{QStringLiteral("Baştan toplam 40"),
                               QStringLiteral("Grup A toplam 12 / 2"),
                               QStringLiteral("a1"),
                               QStringLiteral("a2"),
                               QStringLiteral("Grup A altı 12"),
                               QStringLiteral("Grup B toplam 24 / 3"),
                               QStringLiteral("b1"),
                               QStringLiteral("b2"),
                               QStringLiteral("b3"),
                               QStringLiteral("Grup B altı 24"),
                               QStringLiteral("Grup C toplam 4 / 1"),
                               QStringLiteral("c1"),
                               QStringLiteral("Grup C altı 4"),
                               QStringLiteral("Genel toplam 40")};
    EXPECT_EQ(allTexts(document), expected);
}

TEST(ReportLayout, EmptyDataPrintsTitleAndFooterWithZeroSums)
{
    ReportData data;
    // An empty but present data set. The title and footer still print, and sums and counts come
    // out as zero rather than as errors.
    data.addDataSet(QStringLiteral("D"), {});
    const ReportDocument document = laidOut(groupedReport(), data);
    ASSERT_EQ(document.pages.size(), 1);
    EXPECT_NE(document.pages.first().findText(QStringLiteral("BAŞLIK")), nullptr);
    // COUNT of no rows is 0, shown as 0,00 through the footer's %2.2n format.
    EXPECT_NE(document.pages.first().findText(QStringLiteral("Genel toplam 0,00 / 0,00 satır")), nullptr);
}

TEST(ReportLayout, MissingDataSetOrBrokenExpressionIsAnError)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Each case pairs a text with the part of the error message it must produce. The cases cover
    // an unknown data set, an unknown function, division by zero, an unknown name, an unknown data
    // band, a truncated expression and a SUM nested in a SUM.
    for (const Case& c : {Case{"[X.\"A\"]", "veri kümesi yok: \"X\""}, Case{"[FOO(1)]", "işlev tanınmıyor: \"FOO\""},
                          Case{"[1 / 0]", "sıfıra bölme"}, Case{"[Bilinmeyen]", "ad tanınmıyor: \"Bilinmeyen\""},
                          Case{"[SUM(1, Yok)]", "veri bandı yok: \"Yok\""}, Case{"[1 +]", "ifade eksik"},
                          Case{"[SUM(SUM(1, Yok), Yok)]", "SUM içinde SUM kullanılamaz"}}) {
        ReportTemplate report;
        // A single page object and empty ReportData are enough, because each expression fails
        // before any band is laid out.
        report.pageObjects = {reportText({0, 0, 10, 5}, QString::fromUtf8(c.text))};
        ReportDocument document;
        QString error;
        // layoutReport reports failure through its return value and fills the error string.
        EXPECT_FALSE(layoutReport(report, ReportData(), reportMoment(), &document, &error)) << c.text;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << c.text << ": " << error.toStdString();
    }
}

TEST(ReportValues, NumbersDatesAndTextsPrintAsTheShopReadsThem)
{
    struct Case
    {
        QVariant value;
        const char* format;
        const char* expected;
    };
    // With %2.2n, numbers get dot thousands separators, a comma decimal and two places; 0.005
    // rounds up to 0,01. Numeric strings in either notation are read as numbers, other text passes
    // through, and an empty QVariant gives an empty string. Without a format, money prints only
    // the decimals it needs, a string stays as written, and a date prints as day.month.year.
    const QList<Case> cases{
        {moneyField("1234567.8"), "%2.2n", "1.234.567,80"},
        {moneyField("-0.5"), "%2.2n", "-0,50"},
        {moneyField("0.005"), "%2.2n", "0,01"},
        {12, "%2.2n", "12,00"},
        {QStringLiteral("12.5"), "%2.2n", "12,50"},
        {QStringLiteral("1.234,5"), "%2.2n", "1.234,50"},
        {QStringLiteral("Ekmek"), "%2.2n", "Ekmek"},
        {QVariant(), "%2.2n", ""},
        {moneyField("2"), "", "2"},
        {moneyField("1.25"), "", "1,25"},
        {QStringLiteral("12.5"), "", "12.5"},
        {QDate(2024, 3, 9), "", "09.03.2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reportValueText(c.value, QString::fromLatin1(c.format)), QString::fromUtf8(c.expected)) << c.expected;
}

TEST(ReportExpressions, NamesMatchWithoutLetterCaseAndArithmeticIsExact)
{
    ReportData data;
    // The data set, field and variable names are written here in one letter case and looked up
    // below in another, which must still match.
    data.addDataSet(QStringLiteral("frxDBDatasetUreticiler"),
                    {{{QStringLiteral("UreticiAdi"), QStringLiteral("DÜKKAN")}}});
    data.addDataSet(QStringLiteral("D"),
                    {{{QStringLiteral("A"), moneyField("0.1")}, {QStringLiteral("B"), moneyField("3")}}});
    data.setVariable(QStringLiteral("Indirim"), moneyField("2.5"));
    ReportScope scope;
    scope.data = &data;
    scope.now = reportMoment();
    QString error;
    EXPECT_EQ(
        expandReportText(QStringLiteral("[frxDBDatasetureticiler.\"ureticiadi\"] [Date] [Time]"), {}, scope, &error),
        QStringLiteral("DÜKKAN 09.03.2024 14:05:30"));
    // 0.1 × 3 + (1 − 0.7) is exactly 0.6 and prints as 0,6; binary floating point would leave a
    // trailing error.
    EXPECT_EQ(expandReportText(QStringLiteral("[<D.\"A\"> * <D.\"B\"> + (1 - 0.7)]"), {}, scope, &error),
              QStringLiteral("0,6"));
    EXPECT_EQ(expandReportText(QStringLiteral("[indirim]"), QStringLiteral("%2.2n"), scope, &error),
              QStringLiteral("2,50"));
    // A quoted string plus a number joins them as text.
    EXPECT_EQ(expandReportText(QStringLiteral("['Fiş ' + D.\"B\"]"), {}, scope, &error), QStringLiteral("Fiş 3"));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // A condition on a variable holds for a nonzero amount and fails once the same variable is set
    // to zero.
    EXPECT_TRUE(reportConditionHolds(QStringLiteral("Indirim"), scope, &error));
    data.setVariable(QStringLiteral("Indirim"), moneyField("0"));
    EXPECT_FALSE(reportConditionHolds(QStringLiteral("Indirim"), scope, &error));
}

namespace {

// A scope with the largest and the smallest amount as variables, and two rows of the largest to sum.
struct ExtremeScope
{
    ExtremeScope()
    {
        // Currency::fromRaw takes the raw scaled integer, so these are the largest and smallest
        // amounts a Currency can hold.
        const QVariant largest = QVariant::fromValue(Currency::fromRaw(std::numeric_limits<qint64>::max()));
        data.setVariable(QStringLiteral("EnBuyuk"), largest);
        data.setVariable(QStringLiteral("EnKucuk"),
                         QVariant::fromValue(Currency::fromRaw(std::numeric_limits<qint64>::min())));
        // Two rows each holding the largest amount, so summing the column over both rows
        // overflows.
        data.addDataSet(QStringLiteral("D"), {{{QStringLiteral("A"), largest}}, {{QStringLiteral("A"), largest}}});
        scope.data = &data;
        scope.now = reportMoment();
        // The aggregate is keyed in lower case, covers rows 0 and 1 of data set D, and is what
        // SUM(…, MasterData1) resolves to.
        scope.aggregates.insert(QStringLiteral("masterdata1"), {QStringLiteral("D"), {0, 1}});
    }
    ReportData data;
    ReportScope scope;
};

QString nested(const QString& open, const QString& inner, const QString& close, int levels)
{
    // For example, nested("(", "1", ")", 2) gives "((1))".
    return open.repeated(levels) + inner + close.repeated(levels);
}

} // namespace

TEST(ReportExpressions, AResultBeyondTheMoneyRangeIsTheExpressionsOwnError)
{
    ExtremeScope extreme;
    // Each expression leaves the range at some step. Negating the smallest amount overflows
    // because its magnitude is one raw unit more than the largest. Dividing by 0.5 doubles. In
    // (EnBuyuk + 1) * 0 the overflow is in the inner step even though the product would be zero.
    for (const char* expression :
         {"99999999999999 * 99999999999999", "EnBuyuk + 1", "1 + EnBuyuk", "-EnBuyuk - 1", "EnKucuk - 1",
          "EnBuyuk / 0.5", "-EnKucuk", "2 * -EnKucuk", "SUM(<D.\"A\">, MasterData1)", "SUM(D.\"A\" * 2, MasterData1)",
          "(EnBuyuk + 1) * 0"}) {
        SCOPED_TRACE(expression);
        QString error;
        const QVariant value = evaluateReportExpression(QString::fromUtf8(expression), extreme.scope, &error);
        EXPECT_FALSE(value.isValid());
        // The message is exact and repeats the expression inside square brackets.
        EXPECT_EQ(error, QStringLiteral("Şablondaki bir ifade hatalı: sonuç, programın hesaplayabileceği en büyük "
                                        "tutarı aşıyor. İfade: \"[%1]\".")
                             .arg(QString::fromUtf8(expression)));
    }
    // Up to the edge of the range the arithmetic stays exact.
    QString error;
    // Each step stays in range: the largest minus one, then plus one back to the largest.
    EXPECT_EQ(reportNumber(evaluateReportExpression(QStringLiteral("EnBuyuk - 1 + 1"), extreme.scope, &error)),
              Currency::fromRaw(std::numeric_limits<qint64>::max()));
    // -EnBuyuk is one raw unit above the smallest amount, and subtracting 0.0001 lands exactly on
    // it, so 0.0001 is one raw unit here.
    EXPECT_EQ(reportNumber(evaluateReportExpression(QStringLiteral("-EnBuyuk - 0.0001"), extreme.scope, &error)),
              Currency::fromRaw(std::numeric_limits<qint64>::min()));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST(ReportExpressions, TheLayoutSaysAnOverflowInsteadOfThrowingIt)
{
    for (const char* text : {"[99999999999999 * 99999999999999]", "Tutar: [EnBuyuk + 1] TL"}) {
        SCOPED_TRACE(text);
        // A fresh ExtremeScope per case, so each layout starts from its own data.
        ExtremeScope extreme;
        ReportTemplate report;
        report.pageObjects = {reportText({0, 0, 50, 5}, QString::fromUtf8(text))};
        ReportDocument document;
        QString error;
        EXPECT_FALSE(layoutReport(report, extreme.data, reportMoment(), &document, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("ifade hatalı: sonuç, programın hesaplayabileceği en büyük tutarı "
                                                  "aşıyor.")))
            << error.toStdString();
        // On this failure the document is left with no pages at all.
        EXPECT_TRUE(document.pages.isEmpty());
    }
}

TEST(ReportExpressions, NestingIsBoundedAtTheSameDepthForEveryKindOfLevel)
{
    const int limit = reportExpressionMaximumDepth;
    struct Case
    {
        const char* kind;
        // The literal 1 counts as one level, so make(levels) wraps it in levels − 1 further
        // levels.
        QString (*make)(int levels); // an expression of 1 nested this many levels deep
    };
    const Case cases[] = {
        {"brackets",
         [](int levels) { return nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), levels - 1); }},
        {"signs", [](int levels) { return QStringLiteral("-").repeated(levels - 1) + QStringLiteral("1"); }},
        {"signs and brackets",
         [](int levels) {
             // Each "-(" adds two levels and leftover levels are filled with single signs. For
             // example, levels = 256 gives 127 pairs and one extra "-", and levels = 257 gives 128
             // pairs and none.
             const int pairs = (levels - 1) / 2;
             return QStringLiteral("-(").repeated(pairs) + QStringLiteral("-").repeated(levels - 1 - 2 * pairs) +
                    QStringLiteral("1") + QStringLiteral(")").repeated(pairs);
         }},
        {"a sum's argument",
         [](int levels) {
             // SUM takes a level of its own, so its argument gets levels − 2 brackets around the
             // 1.
             return QStringLiteral("SUM(") +
                    nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), levels - 2) +
                    QStringLiteral(", MasterData1)");
         }},
    };
    ReportData data;
    data.addDataSet(QStringLiteral("D"), {{}});
    ReportScope scope;
    scope.data = &data;
    // The aggregate covers the single empty row of D, so a SUM of 1 over it is 1.
    scope.aggregates.insert(QStringLiteral("masterdata1"), {QStringLiteral("D"), {0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Just under the limit: evaluated and checked as any expression.
        const QString under = c.make(limit);
        QString error;
        const QVariant value = evaluateReportExpression(under, scope, &error);
        EXPECT_TRUE(error.isEmpty()) << error.left(300).toStdString();
        // Every form evaluates to 1 or −1, depending on how many signs it has, and its raw value
        // therefore equals Currency::Scale.
        EXPECT_EQ(std::abs(reportNumber(value).raw()), Currency::Scale);
        EXPECT_TRUE(checkReportText(QLatin1Char('[') + under + QLatin1Char(']'), &error));

        // Beyond it: refused, evaluated or only checked, with a short message that names the text.
        const QString over = c.make(limit + 1);
        EXPECT_FALSE(evaluateReportExpression(over, scope, &error).isValid());
        EXPECT_TRUE(error.contains(QStringLiteral("iç içe en çok 256 düzey olabilir"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("İfade: \"[") + over.left(20))) << error.toStdString();
        // The message names only the start of the text, so it stays short however deep the
        // expression goes.
        EXPECT_LT(error.size(), 200);
        error.clear();
        // checkReportText finds the over-deep expression even inside surrounding text and gives
        // the same depth message.
        EXPECT_FALSE(checkReportText(QStringLiteral("Toplam [") + over + QLatin1Char(']'), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("iç içe en çok 256 düzey olabilir"))) << error.toStdString();
    }
}

TEST(ReportExpressions, DeepNestingFarBeyondTheLimitIsRefusedWithoutExhaustingTheStack)
{
    // 20 000 levels overflowed the stack before the limit.
    for (const QString& expression : {nested(QStringLiteral("("), QStringLiteral("1"), QStringLiteral(")"), 20000),
                                      QStringLiteral("-").repeated(100000) + QStringLiteral("1"),
                                      nested(QStringLiteral("-("), QStringLiteral("1"), QStringLiteral(")"), 20000)}) {
        QString error;
        // Far past the limit, the check still fails with the depth message instead of recursing
        // through every level.
        EXPECT_FALSE(checkReportText(QLatin1Char('[') + expression + QLatin1Char(']'), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("iç içe en çok"))) << error.left(300).toStdString();
    }
}
