// The checks the walks rely on find what they are meant to find: a figure cut by its box on screen, and on
// paper a text out of its box, two texts run together, a figure lost and a barcode printed over.
#include "support/TextFitCheck.h"

#include "platform/ui/TextFitting.h"
#include "report/ReportLayout.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace karven::test {
namespace {

// Sets the size in pixels, not points, so that pixelSize() below reads back the 30 that was set
// rather than -1, and the widths the checks compare do not depend on the screen's dots per inch.
QFont arial(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    return font;
}

TEST(TextFitCheck, FindsAFigureWiderThanItsLabelBoxOrButtonUntilItIsKeptFitted)
{
    QWidget window;
    window.resize(400, 300);
    auto* label = new QLabel(QStringLiteral("1.381.634,65"), &window);
    auto* box = new QLineEdit(QStringLiteral("1249,50"), &window);
    auto* button = new QPushButton(QStringLiteral("9.999,99"), &window);
    auto* name = new QLineEdit(QStringLiteral("ŞEKERSİZ ÇİKOLATALI GOFRET ÜÇLÜ PAKET"), &window);
    int top = 0;
    // Each widget is 80 px wide with a 30 px font and sits 60 px below the one before, so the four
    // never overlap and each figure is too wide for its box.
    for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(box), static_cast<QWidget*>(button),
                       static_cast<QWidget*>(name)}) {
        w->setFont(arial(30));
        w->setGeometry(0, top, 80, 50);
        top += 60;
    }
    label->setObjectName(QStringLiteral("labelToplamTutar"));
    box->setObjectName(QStringLiteral("sEdit1"));
    button->setObjectName(QStringLiteral("fiyat"));
    name->setObjectName(QStringLiteral("urunAdi"));
    window.show();

    // The name in a box scrolls as typed; the three figures do not fit.
    const QStringList before = textFitProblems(&window);
    // ASSERT ends the test here if the count is wrong, so the at() calls below never read past the
    // list. The expected order is the order in which the widgets were created.
    ASSERT_EQ(before.size(), 3) << before.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(before.at(0).startsWith(QStringLiteral("labelToplamTutar: \"1.381.634,65\"")));
    EXPECT_TRUE(before.at(1).startsWith(QStringLiteral("sEdit1: \"1249,50\"")));
    EXPECT_TRUE(before.at(2).startsWith(QStringLiteral("fiyat: \"9.999,99\"")));

    // Fitting is switched on once, here. The checks after it never call it again, so later text
    // changes must be followed by the fitting itself.
    keepTextsFitted(&window);
    EXPECT_TRUE(textFitProblems(&window).isEmpty()) << textFitProblems(&window).join(QLatin1Char('\n')).toStdString();
    EXPECT_LT(label->font().pixelSize(), 30);
    EXPECT_EQ(name->font().pixelSize(), 30);

    // Typing a longer amount shrinks the box further; emptying it gives the font back.
    box->setText(QStringLiteral("99999999,99"));
    // There is no second keepTextsFitted call: the text change alone must have shrunk the box's
    // font again.
    EXPECT_TRUE(textFitProblems(&window).isEmpty());
    box->clear();
    EXPECT_EQ(box->font().pixelSize(), 30);
}

// Builds a placed text whose only line is the whole text at size 13, so it prints neither wrapped
// nor cut. A case that wants a cut line overwrites lines afterwards.
PlacedObject text(const QRectF& rect, const QString& shown, ReportHAlign align = ReportHAlign::Left)
{
    PlacedObject placed;
    placed.object = reportText(rect, shown, 13, false, align);
    placed.rect = rect;
    placed.text = shown;
    placed.lines = {shown};
    return placed;
}

TEST(TextFitCheck, FindsTextsThatDoNotFitOrRunTogetherOnPaper)
{
    struct Case
    {
        const char* what;
        QList<PlacedObject> objects;
        const char* fault;
    };
    // The printed line ends in an ellipsis before the figure is complete, so the printed line and
    // the text differ and the figure is reported as lost.
    PlacedObject elided = text({0, 0, 30, 5}, QStringLiteral("Toplam : 1.234.567,89"));
    elided.lines = {QStringLiteral("Toplam : 1.234.…")};
    // Only type, rect and text are set. The barcode spans x 0–30 and y 10–25, so the price at x
    // 20–50, y 12–20 covers a 10 × 8 part of it.
    PlacedObject barcode;
    barcode.object.type = ReportObject::Type::Barcode;
    barcode.rect = QRectF(0, 10, 30, 15);
    barcode.text = QStringLiteral("8690000000012");
    // In the run-together case, the right-aligned first cell ends at x 20.5 and the second begins
    // at x 20, so the end of Duble lies 0.5 inside its neighbour.
    const Case cases[] = {
        {"a figure wider than its box",
         {text({0, 0, 8, 4}, QStringLiteral("9.999,99"), ReportHAlign::Right)},
         "runs out of its"},
        {"a cut figure", {elided}, "lost the figure"},
        {"two cells run together",
         {text({0, 0, 20.5, 4}, QStringLiteral("Duble"), ReportHAlign::Right),
          text({20, 0, 20, 4}, QStringLiteral("349,90"))},
         "runs into"},
        {"a price over the barcode",
         {barcode, text({20, 12, 30, 8}, QStringLiteral("189,50"))},
         "is printed over the barcode"},
    };
    for (const Case& c : cases) {
        ReportDocument document;
        // Each case gets a fresh 100 × 100 one-page document that holds only its own objects, so
        // no case can raise another case's fault.
        document.pages.append({QSizeF(100, 100), {}, c.objects});
        const QStringList problems = reportFitProblems(document);
        // ASSERT stops at the first case that finds nothing. This also keeps first() from reading
        // an empty list.
        ASSERT_FALSE(problems.isEmpty()) << c.what;
        EXPECT_TRUE(problems.first().contains(QString::fromLatin1(c.fault)))
            << c.what << ": " << problems.first().toStdString();
    }
    // Apart, whole and inside their boxes: nothing to report.
    ReportDocument fine;
    // These are the same two cells as the overlapping case, but they meet exactly at x 20, with
    // Duble left-aligned and the figure right-aligned, so each text keeps away from the shared
    // edge.
    fine.pages.append({QSizeF(100, 100),
                       {},
                       {text({0, 0, 20, 4}, QStringLiteral("Duble")),
                        text({20, 0, 20, 4}, QStringLiteral("349,90"), ReportHAlign::Right)}});
    EXPECT_TRUE(reportFitProblems(fine).isEmpty()) << reportFitProblems(fine).join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace karven::test
