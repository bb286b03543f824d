#pragma once

#include "platform/WorkMeter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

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

// What measuring a line costs besides its letters, in letters: a line is shaped whole, however short.
inline constexpr qint64 textFitMeasureWork = 150;
// What a letter shaped costs, in letters looked through.
inline constexpr qint64 textFitShapedLetterWork = 4;
// A text this long or shorter is shaped once by a TextWidths and then looked up, for its letters and this much more.
inline constexpr qsizetype textWidthsShortLetters = 16;
inline constexpr qint64 textWidthsLookupWork = 12;
// What a fitting costs besides its measurements, and each size it tries, in letters.
inline constexpr qint64 textFitCallWork = 1500;
inline constexpr qint64 textFitAttemptWork = 100;

// The widths of texts in one font, in pixels. A box one or two letters wide measures the same few letters on line
// after line: a short text is shaped once and then looked up, so such a box costs what its letters cost, not a
// shaping per line. Widths are exactly what QFontMetricsF gives. Each letter looked up spends one unit on the meter
// and each letter shaped textFitShapedLetterWork, each shaping textFitMeasureWork more and each look-up
// textWidthsLookupWork more. What a text costs depends on the texts measured before it by the same TextWidths, never
// on anything else.
class TextWidths
{
public:
    explicit TextWidths(const QFont& font, WorkMeter* meter = nullptr);
    double of(const QString& text);
    const QFontMetricsF& metrics() const { return m_metrics; }
    WorkMeter* meter() const { return m_meter; }

private:
    QFontMetricsF m_metrics;
    QHash<QString, double> m_short;
    WorkMeter* m_meter = nullptr;
};

// Fits texts as fitText does, spending on a meter: once the meter is spent, a fitting stops where it stands and gives
// at once what it has (the caller, whose budget is spent, drops it). A fitting tries a text at a few sizes, and a box
// may be fitted again with other rules at the same sizes: the lines of the last texts laid out are remembered, and a
// text found there costs what laying it out again would, so the units never depend on what was fitted before.
class TextFitter
{
public:
    explicit TextFitter(WorkMeter* meter = nullptr);
    ~TextFitter();
    TextFitter(const TextFitter&) = delete;
    TextFitter& operator=(const TextFitter&) = delete;

    FittedText fit(const QString& text, const QFont& font, QSizeF area, const TextFitRules& rules = {});
    WorkMeter* meter() const { return m_meter; }

    struct Remembered;

private:
    WorkMeter* m_meter;
    QList<std::shared_ptr<Remembered>> m_remembered;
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

// The font's size in pixels; a size given in points counts at 96 dots per inch.
int fontPixelSize(const QFont& font);

// The figures in text, in order: whole figure paragraphs and the words that are figures.
QStringList figuresIn(const QString& text);
// The figures that are the values of text, which must always show: whole figure paragraphs and a figure that
// ends a paragraph ("Toplam Tutar : 1.234,50"). A figure inside a name ("Gofret 250 G") may go with the rest
// of the name when it is elided, but is never cut.
QStringList valueFiguresIn(const QString& text);

} // namespace karven
