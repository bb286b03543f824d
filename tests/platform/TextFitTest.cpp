#include "platform/TextFit.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace karven {
namespace {

QFont arial(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

double widest(const FittedText& fitted)
{
    const QFontMetricsF metrics(fitted.font);
    double result = 0;
    for (const QString& line : fitted.lines)
        result = std::max(result, metrics.horizontalAdvance(line));
    return result;
}

double widthAt(const QString& text, const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

TEST(TextFit, FiguresAreTextWithDigitsAndNoLetters)
{
    const struct
    {
        const char* text;
        bool figure;
    } cases[] = {{"1.234,50", true},   {"-5,00", true},         {"12.03.2024 10:22:01", true},
                 {"123,456", true},    {"8690000000012", true}, {"2*Ekmek", false},
                 {"Kasiyer 1", false}, {"İndirim", false},      {"", false},
                 {" - ", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isFigureText(QString::fromUtf8(c.text)), c.figure) << c.text;
}

TEST(TextFit, AFigureShrinksToTheLargestSizeThatShowsItWhole)
{
    const QFont font = arial(40, true);
    const QString total = QStringLiteral("1.381.634,65");
    // Room for the total at about 30 pixels.
    const double width = widthAt(total, arial(30, true)) + 1;
    const FittedText fitted = fitText(total, font, QSizeF(width, 100));
    EXPECT_TRUE(fitted.fits);
    EXPECT_FALSE(fitted.elided);
    EXPECT_EQ(fitted.lines, QStringList{total});
    EXPECT_LE(widest(fitted), width);
    EXPECT_LT(fitted.font.pixelSize(), 40);
    EXPECT_GT(widthAt(total, arial(fitted.font.pixelSize() + 1, true)), width);
    EXPECT_TRUE(fitted.font.bold());
}

TEST(TextFit, AFigureThatFitsKeepsItsFont)
{
    const FittedText fitted = fitText(QStringLiteral("0,00"), arial(40), QSizeF(400, 60));
    EXPECT_TRUE(fitted.fits);
    EXPECT_EQ(fitted.font.pixelSize(), 40);
}

TEST(TextFit, AFigureWiderThanTheAreaAtTheMinimumIsNeitherCutNorElided)
{
    const QString amount = QStringLiteral("99.999.999,99");
    const FittedText fitted = fitText(amount, arial(20), QSizeF(20, 40), {.minimumPixelSize = 9});
    EXPECT_FALSE(fitted.fits);
    EXPECT_EQ(fitted.lines, QStringList{amount});
    EXPECT_EQ(fitted.font.pixelSize(), 9);
}

TEST(TextFit, ANameIsElidedAtItsOwnSizeAndKeepsWholeLetters)
{
    const QString name = QStringLiteral("ÇİKOLATALI GOFRET ŞÖLEN 250 G");
    const FittedText fitted = fitText(name, arial(16), QSizeF(120, 30));
    EXPECT_TRUE(fitted.fits);
    EXPECT_TRUE(fitted.elided);
    EXPECT_EQ(fitted.font.pixelSize(), 16);
    ASSERT_EQ(fitted.lines.size(), 1);
    EXPECT_TRUE(fitted.lines.first().endsWith(QChar(0x2026)));
    EXPECT_TRUE(name.startsWith(fitted.lines.first().chopped(1)));
    EXPECT_LE(widest(fitted), 120);
}

TEST(TextFit, WrappedTextBreaksBetweenWordsAndInsideAWordOnlyWhenItIsTooLong)
{
    const QString name = QStringLiteral("Ayçiçek yağı KARADENİZTEREYAĞLIKÖYEKMEĞİ");
    const FittedText fitted = fitText(name, arial(16), QSizeF(110, 400), {.wrap = true});
    EXPECT_TRUE(fitted.fits);
    EXPECT_FALSE(fitted.elided);
    ASSERT_GE(fitted.lines.size(), 3);
    EXPECT_EQ(fitted.lines.at(0), QStringLiteral("Ayçiçek yağı"));
    EXPECT_EQ(fitted.lines.mid(1).join(QString()), QStringLiteral("KARADENİZTEREYAĞLIKÖYEKMEĞİ"));
    EXPECT_LE(widest(fitted), 110);
}

TEST(TextFit, KeepingWordsShrinksTheTextBeforeAWordBreaksAndBreaksOnlyAWordTooWideAtTheMinimum)
{
    TextFitRules rules;
    rules.wrap = true;
    rules.minimumPixelSize = 7;
    rules.keepWords = true;
    const QFont font = arial(11);
    // "Model-018" is wider than the cell at 11 pixels, and fits it at about 9.
    const QString code = QStringLiteral("Model-018");
    const double cell = widthAt(code, arial(9)) + 0.5;
    const FittedText kept = fitText(code, font, QSizeF(cell, 100), rules);
    EXPECT_EQ(kept.lines, QStringList{code});
    EXPECT_EQ(kept.font.pixelSize(), 9);
    // Two words on two lines at their own size rather than one smaller line.
    const FittedText twoWords =
        fitText(QStringLiteral("GÜMÜŞ GRİSİ"), font, QSizeF(widthAt(QStringLiteral("GÜMÜŞ"), font) + 1, 100), rules);
    EXPECT_EQ(twoWords.lines, (QStringList{QStringLiteral("GÜMÜŞ"), QStringLiteral("GRİSİ")}));
    EXPECT_EQ(twoWords.font.pixelSize(), 11);
    // A word wider than the cell even at the minimum breaks between letters, at the text's own size.
    const QString longWord = QStringLiteral("ÇOKUZUNBİRKELİMEÇOKUZUNBİRKELİME");
    const FittedText broken = fitText(longWord, font, QSizeF(widthAt(longWord, arial(7)) / 2, 100), rules);
    EXPECT_GT(broken.lines.size(), 1);
    EXPECT_EQ(broken.lines.join(QString()), longWord);
    EXPECT_EQ(broken.font.pixelSize(), 11);
}

TEST(TextFit, AFigureInsideTextIsNeverBrokenOrElidedAway)
{
    const QFont font = arial(16, true);
    const QString text = QStringLiteral("FİŞ TUTAR : 1.234.567,89");
    // One line of room, narrower than the amount at 16 pixels.
    const double width = widthAt(QStringLiteral("1.234.567,89"), font) - 10;
    const FittedText fitted = fitText(text, font, QSizeF(width, 400), {.wrap = true});
    EXPECT_TRUE(fitted.fits);
    EXPECT_TRUE(fitted.lines.contains(QStringLiteral("1.234.567,89"))) << fitted.lines.join('|').toStdString();
    EXPECT_LT(fitted.font.pixelSize(), 16);
}

TEST(TextFit, ANameAboveAPriceGivesUpLinesButThePriceStaysWhole)
{
    // A quick-sale button: four lines of name would push the price out.
    const QFont font = arial(16, true);
    const QString caption = QStringLiteral("KÖY TEREYAĞI TAM YAĞLI KAHVALTILIK ÖZEL SERİ\r\n9.999,99");
    const double lineSpacing = QFontMetricsF(font).lineSpacing();
    const QSizeF area(110, QFontMetricsF(font).height() + 2 * lineSpacing);
    const FittedText fitted = fitText(caption, font, area, {.wrap = true});
    EXPECT_TRUE(fitted.fits);
    EXPECT_TRUE(fitted.elided);
    EXPECT_EQ(fitted.font.pixelSize(), 16);
    ASSERT_EQ(fitted.lines.size(), 3);
    EXPECT_EQ(fitted.lines.last(), QStringLiteral("9.999,99"));
    EXPECT_TRUE(fitted.lines.at(1).endsWith(QChar(0x2026)));
    EXPECT_LE(fitted.size.height(), area.height());
}

TEST(TextFit, CaptionsMayShrinkBeforeTheyAreElided)
{
    const QFont font = arial(14, true);
    const QString title = QStringLiteral("ŞARKÜTERİ");
    const double width = widthAt(title, arial(12, true)) + 0.5;
    const FittedText shrunk = fitText(title, font, QSizeF(width, 40), {.wrap = true, .shrinkText = true});
    EXPECT_TRUE(shrunk.fits);
    EXPECT_FALSE(shrunk.elided);
    EXPECT_EQ(shrunk.lines, QStringList{title});
    EXPECT_EQ(shrunk.font.pixelSize(), 12);

    // Too short for the line: the caption shrinks until it is whole, dots and all.
    const FittedText lower = fitText(QStringLiteral("İndirim"), font, QSizeF(200, 12), {.shrinkText = true});
    EXPECT_TRUE(lower.fits);
    EXPECT_LE(lower.size.height(), 12);
    EXPECT_EQ(lower.lines, QStringList{QStringLiteral("İndirim")});
}

TEST(TextFit, FiguresInTextAreFoundInOrder)
{
    EXPECT_EQ(figuresIn(QStringLiteral("Kasiyer 1 : Ali\r\n1.234,50")),
              (QStringList{QStringLiteral("1"), QStringLiteral("1.234,50")}));
    EXPECT_TRUE(figuresIn(QStringLiteral("2*Ekmek")).isEmpty());
    // Only a figure that ends its paragraph is the paragraph's value.
    EXPECT_EQ(valueFiguresIn(QStringLiteral("Kasiyer 1 : Ali\nToplam Tutar : 1.234,50")),
              QStringList{QStringLiteral("1.234,50")});
}

TEST(TextFit, ALabelsValueShrinksWithItRatherThanBeingElided)
{
    const QFont font = arial(16, true);
    const QString text = QStringLiteral("Toplam Tutar : 1.381.634,65");
    const double width = widthAt(text, arial(12, true)) + 0.5;
    const FittedText fitted = fitText(text, font, QSizeF(width, 40));
    EXPECT_TRUE(fitted.fits);
    EXPECT_FALSE(fitted.elided);
    EXPECT_EQ(fitted.lines, QStringList{text});
    EXPECT_EQ(fitted.font.pixelSize(), 12);
}

TEST(TextFit, AnElidedNameNeverEndsInsideANumber)
{
    const QFont font = arial(16);
    const QString name = QStringLiteral("GOFRET 2500 GRAM");
    // Room for "GOFRET 25" and the ellipsis, not for the whole number.
    const double width = widthAt(QStringLiteral("GOFRET 25") + QChar(0x2026), font) + 0.5;
    const FittedText fitted = fitText(name, font, QSizeF(width, 30));
    EXPECT_TRUE(fitted.fits);
    EXPECT_EQ(fitted.lines, QStringList{QStringLiteral("GOFRET") + QChar(0x2026)});
}

} // namespace
} // namespace karven

namespace karven {
namespace {

// Turkish letters without a blank, as long as asked.
QString lettersWithoutBlank(int count)
{
    const QString cycle = QStringLiteral("ÇĞİÖŞÜçğıöşü");
    QString text;
    for (int i = 0; i < count; ++i)
        text.append(cycle.at(i % cycle.size()));
    return text;
}

} // namespace

// A word that runs over many lines is broken line by line without measuring the rest of it each time: the letters
// measured grow with the text, not with its square.
TEST(TextFit, AWordOverManyLinesIsMeasuredInProportionToItsLength)
{
    TextFitRules rules;
    rules.wrap = true;
    for (const int length : {4000, 16000}) {
        const QString text = lettersWithoutBlank(length);
        const qint64 before = textFitLettersMeasured();
        const FittedText fitted = fitText(text, arial(13), QSizeF(190, 1e9), rules);
        const qint64 measured = textFitLettersMeasured() - before;
        EXPECT_EQ(fitted.lines.join(QString()), text);
        EXPECT_GT(fitted.lines.size(), length / 40);
        for (const QString& line : fitted.lines)
            EXPECT_LE(widthAt(line, arial(13)), 190.01);
        EXPECT_LT(measured, 40 * qint64(length)) << length << " letters";
    }
}

// A long text in a box of a few lines is wrapped no further than the box shows: the letters measured do not grow
// with the rest of it, and what the rest holds still counts (a figure too wide for the box anywhere in it).
TEST(TextFit, ABoxOfAFewLinesWrapsNoFurtherThanItShows)
{
    TextFitRules rules;
    rules.wrap = true;
    const QFont font = arial(13);
    const QSizeF area(190, 3 * QFontMetricsF(font).lineSpacing());
    qint64 measured[2] = {};
    for (int k = 0; k < 2; ++k) {
        const QString text = lettersWithoutBlank(k == 0 ? 4000 : 40000);
        const qint64 before = textFitLettersMeasured();
        const FittedText fitted = fitText(text, font, area, rules);
        measured[k] = textFitLettersMeasured() - before;
        const FittedText whole = fitText(text, font, QSizeF(190, 1e9), rules);
        ASSERT_EQ(fitted.lines.size(), 3);
        EXPECT_EQ(fitted.lines.mid(0, 2), whole.lines.mid(0, 2));
        EXPECT_TRUE(fitted.lines.at(2).endsWith(QChar(0x2026)));
        EXPECT_TRUE(fitted.elided);
    }
    EXPECT_LT(measured[1], 2 * measured[0]);

    QString words;
    for (int i = 0; i < 400; ++i)
        words += QStringLiteral("kalem ");
    const FittedText withFigure =
        fitText(words + QStringLiteral("1234567890123456789012345678901234567890 defter"), font, area, rules);
    EXPECT_FALSE(withFigure.fits);
    const FittedText withoutFigure = fitText(words + QStringLiteral("defter"), font, area, rules);
    EXPECT_TRUE(withoutFigure.fits);
    EXPECT_EQ(withoutFigure.lines.size(), 3);
}

} // namespace karven

namespace karven {

// A box one or two letters wide measures the same few letters on line after line: fitting a long text there costs what
// its letters cost, within a few times the same text in a box twenty letters wide, not a shaping for every line. Each
// line is still the longest start that the font's own measure fits.
TEST(TextFit, ABoxOneOrTwoLettersWideCostsWhatItsLettersCost)
{
    const QFont font = arial(13);
    const QString text = lettersWithoutBlank(1190);
    // As a growing box of a receipt fits a name: words kept whole when a smaller size allows.
    TextFitRules rules;
    rules.wrap = true;
    rules.keepWords = true;
    rules.minimumPixelSize = 6;
    const double letterWidth = QFontMetricsF(font).averageCharWidth();
    const auto workFor = [&](double width) {
        WorkMeter meter;
        TextFitter(&meter).fit(text, font, QSizeF(width, 1e9), rules);
        return meter.used();
    };
    const qint64 wide = workFor(20 * letterWidth);
    for (const double letters : {1.0, 1.6, 2.4}) {
        const double width = letters * letterWidth;
        const qint64 work = workFor(width);
        EXPECT_LE(work, 3 * wide) << letters << " letters wide";
        const FittedText fitted = fitText(text, font, QSizeF(width, 1e9), rules);
        EXPECT_EQ(fitted.lines.join(QString()), text);
        EXPECT_GT(fitted.lines.size(), text.size() / 4);
        for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
            const QString& line = fitted.lines.at(i);
            EXPECT_TRUE(line.size() == 1 || widthAt(line, fitted.font) <= width + 0.01) << line.toStdString();
            if (i + 1 < fitted.lines.size()) {
                EXPECT_GT(widthAt(line + fitted.lines.at(i + 1).left(1), fitted.font), width + 0.01);
            }
        }
    }
}

} // namespace karven

namespace karven {

// A fitter remembers the lines of the texts it laid out last, and a box fitted again with other rules finds them there:
// a text found there spends what laying it out again would, the short texts measured on the way looked up after it as
// they would be, so the same fitting costs the same units whether the fitter laid it out before or not.
TEST(TextFit, ARememberedLayoutSpendsWhatLayingItOutAgainWould)
{
    const QString text = QStringLiteral("KIRMIZI ELMA YEŞİL ARMUT SARI MUZ MOR ERİK");
    const QFont font = arial(13);
    // Shrinks through a few sizes, words kept whole: each size laid out in short lines.
    TextFitRules rules;
    rules.wrap = true;
    rules.shrinkText = true;
    rules.keepWords = true;
    rules.minimumPixelSize = 7;
    const QSizeF area(8 * QFontMetricsF(font).averageCharWidth(), 3 * QFontMetricsF(font).lineSpacing());

    WorkMeter fresh;
    const FittedText first = TextFitter(&fresh).fit(text, font, area, rules);
    ASSERT_GT(fresh.used(), 0);

    WorkMeter meter;
    TextFitter fitter(&meter);
    QList<qint64> spent;
    for (int i = 0; i < 3; ++i) {
        const qint64 before = meter.used();
        const FittedText again = fitter.fit(text, font, area, rules);
        spent.append(meter.used() - before);
        EXPECT_EQ(again.lines, first.lines);
        EXPECT_EQ(again.font, first.font);
    }
    EXPECT_EQ(spent, QList<qint64>(3, fresh.used()));
}

} // namespace karven
