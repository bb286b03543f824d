// How the report engine fits a text into its box: a figure shrinks and, below the smallest size, takes the
// room it needs under its neighbours; a caption shrinks; a name wraps or is elided; nothing is cut.
#include "ReportTestSupport.h"
#include "support/TextFitCheck.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace karven::test {
namespace {

using Kind = ReportBand::Kind;
const QChar Ellipsis(0x2026);

// One data row of one band on an A4 page (margins of 10 mm), with a line under the band's objects and a
// footer band after it.
ReportDocument oneRow(const QList<ReportObject>& objects, const QVariantMap& values)
{
    ReportTemplate report;
    double bottom = 0;
    for (const ReportObject& object : objects)
        bottom = std::max(bottom, object.rect.bottom());
    ReportBand band = reportBand(Kind::MasterData, QStringLiteral("MasterData1"), bottom + 6, objects);
    band.objects.append(reportText({0, bottom + 1, 50, 4}, QStringLiteral("ALTTAKİ SATIR")));
    band.dataSet = QStringLiteral("D");
    report.bands = {band, reportBand(Kind::Footer, QStringLiteral("Footer1"), 5,
                                     {reportText({0, 0, 50, 4}, QStringLiteral("SON"))})};
    ReportData data;
    data.addDataSet(QStringLiteral("D"), {values});
    return laidOut(report, data);
}

const PlacedObject& placed(const ReportDocument& document, const QString& text)
{
    static const PlacedObject none;
    const PlacedObject* found = document.pages.isEmpty() ? nullptr : document.pages.first().findText(text);
    EXPECT_NE(found, nullptr) << text.toStdString();
    return found ? *found : none;
}

double lineWidth(const PlacedObject& object, const QString& line)
{
    return QFontMetricsF(reportQFont(object.object.font)).horizontalAdvance(line) * millimetresPerPixel;
}

ReportObject money(QRectF rect, int pixels)
{
    ReportObject object = reportText(rect, QStringLiteral("[D.\"Tutar\"]"), pixels, false, ReportHAlign::Right);
    object.format = QStringLiteral("%2.2n");
    return object;
}

TEST(ReportFit, AFigureShrinksUntilItFitsItsBox)
{
    const ReportDocument document =
        oneRow({money({30, 0, 8, 3.7}, 11)}, {{QStringLiteral("Tutar"), moneyField("9999.99")}});
    const PlacedObject& amount = placed(document, QStringLiteral("9.999,99"));
    EXPECT_LT(amount.object.font.pixelSize, 11);
    EXPECT_GE(amount.object.font.pixelSize, minimumPrintPixelSize);
    EXPECT_EQ(amount.lines, QStringList{QStringLiteral("9.999,99")});
    EXPECT_LE(lineWidth(amount, amount.lines.first()), 8);
    EXPECT_EQ(amount.rect, QRectF(10 + 30, 10, 8, 3.7)); // the box itself stays
    EXPECT_TRUE(reportFitProblems(document).isEmpty());
}

TEST(ReportFit, AFigureTooWideAtTheSmallestSizeGoesUnderItsNeighbourAndTheBandGrows)
{
    const QList<ReportObject> objects{reportText({0, 0, 25, 4}, QStringLiteral("[D.\"Ad\"]")),
                                      money({25, 0, 5, 4}, 11)};
    const ReportDocument document = oneRow(objects, {{QStringLiteral("Ad"), QStringLiteral("ÇİKOLATA")},
                                                     {QStringLiteral("Tutar"), moneyField("99999999.99")}});
    const PlacedObject& name = placed(document, QStringLiteral("ÇİKOLATA"));
    const PlacedObject& amount = placed(document, QStringLiteral("99.999.999,99"));
    EXPECT_EQ(amount.object.font.pixelSize, minimumPrintPixelSize);
    EXPECT_EQ(amount.lines, QStringList{QStringLiteral("99.999.999,99")});
    // Right-aligned, it keeps its right edge and takes room to the left, below the name it would cover.
    EXPECT_NEAR(amount.rect.right(), 10 + 30, 1e-9);
    EXPECT_GT(amount.rect.width(), 5);
    EXPECT_GE(amount.rect.top(), name.rect.bottom() - 1e-9);
    // What stood under the row, and the next band, moved down by as much.
    const double growth = amount.rect.bottom() - (10 + 4);
    EXPECT_NEAR(placed(document, QStringLiteral("ALTTAKİ SATIR")).rect.top(), 10 + 5 + growth, 1e-9);
    EXPECT_NEAR(placed(document, QStringLiteral("SON")).rect.top(), 10 + 10 + growth, 1e-9);
    EXPECT_TRUE(reportFitProblems(document).isEmpty()) << reportFitProblems(document).join('\n').toStdString();
}

TEST(ReportFit, ACaptionShrinksANameIsElidedOrWrappedAndAValueIsNeverLeftOut)
{
    const QString longName = QStringLiteral("ŞEKERSİZ ÇİKOLATALI GOFRET ÜÇLÜ PAKET İĞDE AROMALI");
    ReportObject wrapped = reportText({0, 20, 30, 4}, QStringLiteral("[D.\"Ad\"]"));
    wrapped.wordWrap = true;
    wrapped.stretch = true;
    ReportObject total = reportText({50, 20, 25, 4}, QStringLiteral("FİŞ TUTAR : [D.\"Tutar\"]"));
    total.format = QStringLiteral("%2.2n");
    total.wordWrap = true;
    const ReportDocument document =
        oneRow({reportText({0, 0, 18, 4}, QStringLiteral("Toplam Tutar :")),
                reportText({20, 0, 30, 4}, QStringLiteral("[D.\"Ad\"]")), wrapped, total},
               {{QStringLiteral("Ad"), longName}, {QStringLiteral("Tutar"), moneyField("1234567.89")}});
    ASSERT_EQ(document.pages.size(), 1);
    const ReportPage& page = document.pages.first();

    const PlacedObject& caption = placed(document, QStringLiteral("Toplam Tutar :"));
    EXPECT_LT(caption.object.font.pixelSize, 13);
    EXPECT_EQ(caption.lines, QStringList{QStringLiteral("Toplam Tutar :")});
    EXPECT_EQ(caption.rect.width(), 18);

    QList<const PlacedObject*> names;
    for (const PlacedObject& object : page.objects) {
        if (object.text == longName)
            names.append(&object);
    }
    ASSERT_EQ(names.size(), 2);
    // One line: elided at its own size, whole letters before the ellipsis.
    EXPECT_EQ(names.at(0)->object.font.pixelSize, 13);
    ASSERT_EQ(names.at(0)->lines.size(), 1);
    EXPECT_TRUE(names.at(0)->lines.first().endsWith(Ellipsis));
    EXPECT_TRUE(longName.startsWith(names.at(0)->lines.first().chopped(1)));
    // Wrapping and growing: every word on one of its lines.
    EXPECT_GT(names.at(1)->lines.size(), 1);
    EXPECT_EQ(names.at(1)->lines.join(QLatin1Char(' ')), longName);
    EXPECT_GT(names.at(1)->rect.height(), 4);

    // Too long for its one line, the total takes a second line rather than lose its amount.
    const PlacedObject& sum = placed(document, QStringLiteral("FİŞ TUTAR : 1.234.567,89"));
    EXPECT_TRUE(sum.lines.join(QLatin1Char(' ')).contains(QStringLiteral("1.234.567,89")));
    EXPECT_TRUE(reportFitProblems(document).isEmpty()) << reportFitProblems(document).join('\n').toStdString();
}

} // namespace
} // namespace karven::test
