#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace karven {

// A figure is text that must never lose a character: money, a quantity, a number, a barcode's digits, a
// date or a time. It holds a digit and no letter.
bool isFigureText(QStringView text);

struct TextFitRules
{
    // Text that is not a figure may take further lines, broken between words (inside a word only when that
    // word alone is wider than the area). Figures never break.
    bool wrap = false;
    // Text that is not a figure may shrink too before it is elided (captions, titles); otherwise only what
    // carries a figure shrinks and names are wrapped or elided at the font's own size.
    bool shrinkText = false;
    // The smallest size, in pixels, that a shrink goes down to; a font already smaller is never shrunk.
    int minimumPixelSize = 9;
    // Wrapped text shrinks rather than break a word between letters; only a word wider than the area at the
    // smallest size still breaks, at the font's own size.
    bool keepWords = false;
};

struct FittedText
{
    QFont font;             // the given font, or the same font smaller
    QStringList lines;      // as drawn, top to bottom; an elided name ends with "…"
    double lineSpacing = 0; // from the top of one line to the top of the next, in pixels
    QSizeF size;            // the widest line and the height of all lines, in pixels
    bool fits = false;      // every line lies inside the area and every figure is whole
    bool elided = false;    // a name was shortened to "…" or lost lines
};

// Fits text ("\n" separates paragraphs; "\r" is dropped) into an area of the given size in pixels, with the
// font or the same font smaller: a paragraph that is a figure stays on one line and shrinks until it fits,
// down to the minimum; other text wraps (when the rules allow), then is elided with "…" at a letter
// boundary, never through a figure and never past the figure a paragraph ends with. At the minimum size whatever still
// does not fit is returned as it is, with fits false, so the caller can make room (a band that grows) or report it.
FittedText fitText(const QString& text, const QFont& font, QSizeF area, const TextFitRules& rules = {});

// The letters measured by every fitting so far, in every thread: tests read it to see that fitting costs in
// proportion to the text, however the text breaks.
qint64 textFitLettersMeasured();

// What measuring a line costs besides its letters, in letters: a line is shaped whole, however short.
inline constexpr qint64 textFitMeasureWork = 150;
// What a letter shaped costs, in letters looked through.
inline constexpr qint64 textFitShapedLetterWork = 4;
// A text this long or shorter is shaped once by a TextWidths and then looked up, for its letters and this much more.
inline constexpr qsizetype textWidthsShortLetters = 16;
inline constexpr qint64 textWidthsLookupWork = 12;

// The widths of texts in one font, in pixels. A box one or two letters wide measures the same few letters on line
// after line: a short text is shaped once and then looked up, so such a box costs what its letters cost, not a
// shaping per line. Widths are exactly what QFontMetricsF gives.
class TextWidths
{
public:
    explicit TextWidths(const QFont& font);
    double of(const QString& text);
    const QFontMetricsF& metrics() const { return m_metrics; }
    // Each letter looked up counts one and each letter shaped textFitShapedLetterWork, each shaping
    // textFitMeasureWork more and each look-up textWidthsLookupWork more.
    qint64 work() const { return m_work; }

private:
    QFontMetricsF m_metrics;
    QHash<QString, double> m_short;
    qint64 m_work = 0;
};
// What a fitting costs besides its measurements, and each size it tries, in letters.
inline constexpr qint64 textFitCallWork = 1500;
inline constexpr qint64 textFitAttemptWork = 100;

// The work of every fitting of this thread so far: each letter measured or looked through counts one, each
// measurement textFitMeasureWork more. The same text fitted the same way counts the same whatever was fitted before,
// so a caller that reads it before and after a fitting learns what that fitting cost.
qint64 textFitWorkInThisThread();

// While one lives, a fitting of this thread stops as soon as textFitWorkInThisThread() passes most: the caller that
// set it (a layout whose budget is spent) drops what the fitting gives then. The limit before it comes back after it.
class TextFitWorkLimit
{
public:
    explicit TextFitWorkLimit(qint64 most);
    ~TextFitWorkLimit();
    TextFitWorkLimit(const TextFitWorkLimit&) = delete;
    TextFitWorkLimit& operator=(const TextFitWorkLimit&) = delete;
    void set(qint64 most);

private:
    qint64 m_before;
};

// The font's size in pixels; a size given in points counts at 96 dots per inch.
int fontPixelSize(const QFont& font);

// The figures in text, in order: whole figure paragraphs and the words that are figures.
QStringList figuresIn(const QString& text);
// The figures that are the values of text, which must always show: whole figure paragraphs and a figure that
// ends a paragraph ("Toplam Tutar : 1.234,50"). A figure inside a name ("Gofret 250 G") may go with the rest
// of the name when it is elided, but is never cut.
QStringList valueFiguresIn(const QString& text);

} // namespace karven
