#include "platform/TextFit.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace karven {

namespace {

const QChar Ellipsis(0x2026);
// Measuring in floating point leaves crumbs; a line this much wider still fits.
constexpr double Tolerance = 0.01;
// A text grows wider with every letter, so a start of it already too wide tells that the whole is: longer texts
// are first tried by their starts of this many letters and twice that, and so on, never measured whole when a
// start already fails. Wrapping starts from twice the line before instead.
constexpr qsizetype ProbeLetters = 256;

std::atomic<qint64> lettersMeasured{0};

// Thrown inside a fitting once its meter is spent, and caught where the fitting began.
struct WorkLimitReached
{
};

void spendOn(WorkMeter* meter, qint64 units)
{
    if (meter && !meter->spend(units))
        throw WorkLimitReached{};
}

double widthOf(TextWidths& widths, const QString& line)
{
    const double width = widths.of(line);
    if (widths.meter() && widths.meter()->exhausted())
        throw WorkLimitReached{};
    return width;
}

// Whether text, measured whole, is wider than width (with the tolerance); a long text is first tried by its starts.
bool widerThan(TextWidths& widths, QStringView text, double width, qsizetype firstProbe = ProbeLetters)
{
    for (qsizetype probe = std::max<qsizetype>(2, firstProbe); probe < text.size(); probe *= 2) {
        qsizetype length = probe;
        if (text.at(length - 1).isHighSurrogate())
            --length;
        if (widthOf(widths, text.left(length).toString()) > width + Tolerance)
            return true;
    }
    return widthOf(widths, text.toString()) > width + Tolerance;
}

// The longest of the increasing cut positions that next() hands out, up to the first that fails fits(): the cuts
// are taken in runs that double, and the last fitting one is found by a binary search in the run that failed, in
// a few measurements of about the line's length however long the text. Returns -1 when none fits. guess: how many
// cuts are likely to fit (as many as on the line before, none included), tried first, or -1; *fitting: how many did.
template <typename Next, typename Fits>
qsizetype longestFitting(Next next, Fits fits, qsizetype guess = -1, qsizetype* fitting = nullptr)
{
    QList<qsizetype> cuts;
    qsizetype known = 0; // cuts[0, known) fit
    qsizetype failing = -1;
    bool exhausted = false;
    const auto gather = [&](qsizetype want) {
        while (cuts.size() < want && !exhausted) {
            const qsizetype cut = next();
            if (cut < 0)
                exhausted = true;
            else
                cuts.append(cut);
        }
    };
    const auto result = [&](qsizetype count) {
        if (fitting)
            *fitting = count;
        return count > 0 ? cuts.at(count - 1) : qsizetype(-1);
    };
    if (guess >= 0) {
        gather(guess + 1);
        if (cuts.size() >= guess) {
            if (guess > 0 && !fits(cuts.at(guess - 1))) {
                failing = guess - 1;
            } else if (cuts.size() == guess || !fits(cuts.at(guess))) {
                return result(guess);
            } else {
                known = guess + 1;
            }
        }
    }
    for (qsizetype want = std::max<qsizetype>(8, 2 * known); failing < 0;) {
        gather(want);
        if (cuts.size() == known)
            break;
        if (!fits(cuts.last())) {
            failing = cuts.size() - 1;
            break;
        }
        known = cuts.size();
        if (exhausted)
            break;
        want *= 2;
    }
    if (failing < 0)
        return result(known);
    qsizetype low = known - 1;
    qsizetype high = failing - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(cuts.at(middle)))
            low = middle;
        else
            high = middle - 1;
    }
    return result(low + 1);
}

bool isFigureWord(QStringView word)
{
    return isFigureText(word);
}

struct Line
{
    QString text;
    int paragraph = 0;
    bool figure = false; // a figure paragraph: never dropped or elided
};

struct Layout
{
    QList<Line> lines;
    bool wordsFit = true;   // no figure word is wider than the area
    bool brokeWord = false; // a word was broken between letters
};

// The greedy lines of one paragraph that is not a figure: breaks after blanks; a word wider than the area
// breaks between letters, unless it is a figure.
// lineLimit: once the paragraph has more lines than this, the rest is not laid out: only whether a word of it would
// break, or a figure of it not fit, is found, word by word. 0: no limit.
void wrapParagraph(const QString& paragraph, int index, TextWidths& widths, double width, Layout* layout,
                   qsizetype lineLimit = 0)
{
    qsizetype probe = ProbeLetters;
    const auto fitsWidth = [&](QStringView s) { return !widerThan(widths, s, width, probe); };
    const qsizetype n = paragraph.size();
    // The blank after a word (or the end), remembered: a long word broken over many lines is looked through once.
    qsizetype scannedFrom = 0;
    qsizetype blank = -1;
    const auto wordEndFrom = [&](qsizetype at) {
        if (at < scannedFrom || at > blank) {
            scannedFrom = at;
            blank = at;
            while (blank < n && paragraph.at(blank) != QLatin1Char(' '))
                ++blank;
        }
        return std::max(at, blank);
    };
    // Cuts between letters that fitted on the line broken before (-1 before the first): a long word's lines hold about
    // as many, in a box one letter wide none.
    qsizetype brokenCuts = -1;
    // Letter boundaries of the whole paragraph, found once.
    std::optional<QTextBoundaryFinder> graphemes;
    qsizetype start = 0;
    // As many whole graphemes from start as fit, at least one; whole: every cut up to wordEnd fits (or there is none
    // to try).
    const auto breakInside = [&](qsizetype wordEnd, bool* whole) {
        if (!graphemes) {
            graphemes.emplace(QTextBoundaryFinder::Grapheme, paragraph);
            spendOn(widths.meter(), paragraph.size());
        }
        graphemes->setPosition(start);
        qsizetype cut = graphemes->toNextBoundary();
        const bool tried = cut > 0 && cut < wordEnd;
        const qsizetype longest = longestFitting(
            [&] {
                const qsizetype next = graphemes->toNextBoundary();
                return next > 0 && next <= wordEnd ? next : qsizetype(-1);
            },
            [&](qsizetype next) { return fitsWidth(QStringView(paragraph).mid(start, next - start)); }, brokenCuts,
            &brokenCuts);
        *whole = !tried || longest == wordEnd;
        if (longest > cut)
            cut = longest;
        if (cut <= start)
            cut = wordEnd;
        return cut;
    };
    const auto breakLine = [&](qsizetype cut) {
        layout->brokeWord = true;
        layout->lines.append({paragraph.mid(start, cut - start), index, false});
        probe = 2 * (cut - start) + 8;
        start = cut;
    };
    bool first = true;
    bool inWord = false; // the line before broke a word: this one goes on with it
    // The words from start on, as the lines would take them: a word wider than the area alone breaks, a figure
    // does not fit.
    const auto restOfWords = [&] {
        qsizetype at = start;
        bool skip = !first;
        while (at < n && !(layout->brokeWord && !layout->wordsFit)) {
            if (skip) {
                while (at < n && paragraph.at(at) == QLatin1Char(' '))
                    ++at;
                if (at >= n)
                    break;
            }
            skip = true;
            const qsizetype wordEnd = wordEndFrom(at);
            const QStringView word = QStringView(paragraph).mid(at, wordEnd - at);
            const bool figure = isFigureWord(word);
            if ((figure ? layout->wordsFit : !layout->brokeWord) && widerThan(widths, word, width, probe)) {
                if (figure)
                    layout->wordsFit = false;
                else
                    layout->brokeWord = true;
            }
            at = wordEnd;
        }
    };
    while (start < n) {
        if (lineLimit > 0 && layout->lines.size() > lineLimit) {
            restOfWords();
            return;
        }
        if (!first) {
            while (start < n && paragraph.at(start) == QLatin1Char(' '))
                ++start;
            if (start >= n)
                break;
        }
        first = false;
        if (std::exchange(inWord, false)) {
            // Where a start of the rest of the word is already too wide, so is the rest with the words after it:
            // the line breaks inside the word again, without measuring the rest.
            const qsizetype wordEnd = wordEndFrom(start);
            bool whole = true;
            if (!isFigureWord(QStringView(paragraph).mid(start, wordEnd - start))) {
                const qsizetype cut = breakInside(wordEnd, &whole);
                if (!whole) {
                    breakLine(cut);
                    first = true;
                    inWord = true;
                    continue;
                }
            }
        }
        // Ends of words from start on; the longest run of words that fits is the line.
        qsizetype end = -1;
        qsizetype i = start;
        while (i < n && paragraph.at(i) == QLatin1Char(' '))
            ++i;
        while (i < n) {
            i = wordEndFrom(i);
            if (!fitsWidth(QStringView(paragraph).mid(start, i - start)))
                break;
            end = i;
            while (i < n && paragraph.at(i) == QLatin1Char(' '))
                ++i;
        }
        if (end > start) {
            layout->lines.append({paragraph.mid(start, end - start), index, false});
            probe = std::max(ProbeLetters, 2 * (end - start));
            start = end;
            continue;
        }
        // The first word alone is too wide.
        qsizetype wordStart = start;
        while (wordStart < n && paragraph.at(wordStart) == QLatin1Char(' '))
            ++wordStart;
        const qsizetype wordEnd = wordEndFrom(wordStart);
        const QStringView word = QStringView(paragraph).mid(wordStart, wordEnd - wordStart);
        if (isFigureWord(word)) {
            layout->lines.append({paragraph.mid(start, wordEnd - start), index, false});
            layout->wordsFit = false;
            start = wordEnd;
            continue;
        }
        // Between letters.
        bool whole = false;
        breakLine(breakInside(wordEnd, &whole));
        first = true; // the rest of the word goes on without skipping
        inWord = true;
    }
}

Layout layOut(const QStringList& paragraphs, TextWidths& widths, double width, bool wrap, qsizetype lineLimit)
{
    Layout layout;
    for (int p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs.at(p);
        if (isFigureText(paragraph) || !wrap || paragraph.trimmed().isEmpty()) {
            layout.lines.append({paragraph, p, isFigureText(paragraph)});
            continue;
        }
        wrapParagraph(paragraph, p, widths, width, &layout, paragraphs.size() == 1 ? lineLimit : 0);
    }
    return layout;
}

} // namespace

// The lines of a text laid out, with the widths measured on the way and what they cost.
struct TextFitter::Remembered
{
    QStringList paragraphs;
    QFont font;
    double width = 0;
    bool wrap = false;
    qsizetype lineLimit = 0;
    Layout layout;
    TextWidths widths; // as the layout left them: the short texts it shaped are looked up after it
    qint64 work = 0;
};

namespace {

using RememberedLayouts = QList<std::shared_ptr<TextFitter::Remembered>>;

// The lines of the last texts a fitter laid out: fitting tries a text at a few sizes, and fitting one box may try it
// again with other rules at the same sizes; each size's lines are found once. widths must be fresh.
Layout layOutRemembered(RememberedLayouts& remembered, const QStringList& paragraphs, const QFont& font,
                        TextWidths& widths, double width, bool wrap, qsizetype lineLimit)
{
    for (const std::shared_ptr<TextFitter::Remembered>& r : std::as_const(remembered)) {
        if (r->width == width && r->wrap == wrap && r->lineLimit == lineLimit && r->font == font &&
            r->paragraphs == paragraphs) {
            // Spent as if laid out again, the widths left as the layout leaves them: the units a text costs never
            // depend on what was fitted before.
            widths = r->widths;
            spendOn(widths.meter(), r->work);
            return r->layout;
        }
    }
    WorkMeter* meter = widths.meter();
    const qint64 before = meter ? meter->used() : 0;
    Layout layout = layOut(paragraphs, widths, width, wrap, lineLimit);
    if (remembered.size() >= 8)
        remembered.removeFirst();
    remembered.append(std::make_shared<TextFitter::Remembered>(TextFitter::Remembered{
        paragraphs, font, width, wrap, lineLimit, layout, widths, meter ? meter->used() - before : 0}));
    return layout;
}

// The longest start of text that fits with "…" after it, shortened by whole letters; never ending inside a
// figure, which goes whole or not at all.
QString elideLine(const QString& text, TextWidths& widths, double width)
{
    const auto fits = [&](qsizetype length) { return !widerThan(widths, text.left(length) + Ellipsis, width); };
    QString kept = text;
    if (!kept.isEmpty() && !fits(text.size())) {
        // A start grows wider with every letter: the longest start that fits, found over the letter boundaries in
        // runs that double and a binary search in the last, in a few measurements however long the text.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        spendOn(widths.meter(), text.size());
        const qsizetype longest = longestFitting(
            [&] {
                const qsizetype next = graphemes.toNextBoundary();
                return next > 0 && next < text.size() ? next : qsizetype(-1);
            },
            fits);
        kept.truncate(std::max<qsizetype>(0, longest));
    }
    if (kept.size() < text.size() && !kept.isEmpty() && text.at(kept.size()) != QLatin1Char(' ')) {
        const qsizetype wordStart = kept.lastIndexOf(QLatin1Char(' ')) + 1;
        qsizetype wordEnd = text.indexOf(QLatin1Char(' '), wordStart);
        if (wordEnd < 0)
            wordEnd = text.size();
        if (isFigureWord(QStringView(text).mid(wordStart, wordEnd - wordStart)))
            kept.truncate(wordStart);
    }
    return kept.trimmed() + Ellipsis;
}

// How many lines the area's height holds, at least one.
int linesInside(TextWidths& widths, QSizeF area)
{
    const double lines =
        std::floor((area.height() - widths.metrics().height()) / widths.metrics().lineSpacing() + Tolerance);
    return std::max(1, int(std::clamp(lines, -1.0, 1e9)) + 1);
}

// Shortens names until the lines fit the area: lines of names that do not fit the height are dropped from the
// bottom and the last one kept ends with "…"; a name line wider than the area is elided.
QStringList elide(const QList<Line>& full, TextWidths& widths, QSizeF area, bool* elided)
{
    const int maxLines = linesInside(widths, area);
    QList<Line> lines = full;
    QList<bool> cut(lines.size(), false);
    while (lines.size() > maxLines) {
        // The last line of a name that has more than one line, else the last line of any name.
        qsizetype drop = -1;
        for (qsizetype i = lines.size() - 1; i > 0 && drop < 0; --i) {
            if (!lines.at(i).figure && lines.at(i - 1).paragraph == lines.at(i).paragraph)
                drop = i;
        }
        for (qsizetype i = lines.size() - 1; i >= 0 && drop < 0; --i) {
            if (!lines.at(i).figure)
                drop = i;
        }
        if (drop < 0)
            break;
        const int paragraph = lines.at(drop).paragraph;
        lines.removeAt(drop);
        cut.removeAt(drop);
        *elided = true;
        // The line before it, when of the same name, now ends that name.
        if (drop > 0 && lines.at(drop - 1).paragraph == paragraph)
            cut[drop - 1] = true;
    }
    QStringList result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString text = lines.at(i).text;
        if (lines.at(i).figure) {
            result.append(text);
            continue;
        }
        if (cut.at(i)) {
            text = elideLine(text, widths, area.width());
        } else if (widerThan(widths, text, area.width())) {
            text = elideLine(text, widths, area.width());
            *elided = true;
        }
        result.append(text);
    }
    return result;
}

bool figuresKept(const QStringList& figures, const QStringList& lines)
{
    const QString shown = lines.join(QLatin1Char('\n'));
    qsizetype from = 0;
    for (const QString& figure : figures) {
        const qsizetype at = shown.indexOf(figure, from);
        if (at < 0)
            return false;
        from = at + figure.size();
    }
    return true;
}

struct Attempt
{
    FittedText fitted;
    bool whole = false;     // nothing elided
    bool required = false;  // every figure whole and inside the area
    bool brokeWord = false; // a word was broken between letters
};

Attempt attempt(RememberedLayouts& remembered, WorkMeter* meter, const QStringList& paragraphs,
                const QStringList& figures, const QFont& font, QSizeF area, bool wrap, bool shrinkText)
{
    TextWidths widths(font, meter);
    spendOn(meter, textFitAttemptWork);
    // More lines than the area holds are elided from the bottom whatever they say: the wrapping stops one line
    // past them, and only finds whether the rest would break a word or not fit a figure.
    const Layout layout =
        layOutRemembered(remembered, paragraphs, font, widths, area.width(), wrap, linesInside(widths, area));
    Attempt a;
    a.brokeWord = layout.brokeWord;
    a.fitted.font = font;
    a.fitted.lineSpacing = widths.metrics().lineSpacing();
    bool elided = false;
    QStringList lines;
    for (const Line& line : layout.lines)
        lines.append(line.text);
    const auto height = [&](qsizetype count) {
        return count <= 0 ? 0.0 : widths.metrics().height() + double(count - 1) * widths.metrics().lineSpacing();
    };
    const auto inside = [&](const QStringList& shown) {
        for (const QString& line : shown) {
            if (widerThan(widths, line, area.width()))
                return false;
        }
        return height(shown.size()) <= area.height() + Tolerance;
    };
    if (layout.wordsFit && inside(lines) && !(shrinkText && layout.brokeWord)) {
        a.whole = true;
        a.required = true;
    } else {
        lines = elide(layout.lines, widths, area, &elided);
        a.required = layout.wordsFit && inside(lines) && figuresKept(figures, lines);
    }
    a.fitted.lines = lines;
    a.fitted.elided = elided;
    double widest = 0;
    for (const QString& line : std::as_const(lines))
        widest = std::max(widest, widthOf(widths, line));
    a.fitted.size = QSizeF(widest, height(lines.size()));
    a.fitted.fits = a.required;
    return a;
}

QFont withPixelSize(const QFont& font, int pixels)
{
    QFont result = font;
    result.setPixelSize(std::max(1, pixels));
    return result;
}

} // namespace

bool isFigureText(QStringView text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isLetter())
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

TextWidths::TextWidths(const QFont& font, WorkMeter* meter) : m_metrics(font), m_meter(meter) {}

double TextWidths::of(const QString& text)
{
    lettersMeasured.fetch_add(text.size(), std::memory_order_relaxed);
    const qint64 shaping = textFitMeasureWork + text.size() * textFitShapedLetterWork;
    if (text.size() > textWidthsShortLetters) {
        if (m_meter)
            m_meter->spend(shaping);
        return m_metrics.horizontalAdvance(text);
    }
    const auto found = m_short.constFind(text);
    if (found != m_short.cend()) {
        if (m_meter)
            m_meter->spend(text.size() + textWidthsLookupWork);
        return found.value();
    }
    if (m_meter)
        m_meter->spend(shaping);
    // Bounded by the letters a box can be given; a text of every letter there is starts over.
    if (m_short.size() >= 4096)
        m_short.clear();
    const double width = m_metrics.horizontalAdvance(text);
    m_short.insert(text, width);
    return width;
}

qint64 textFitLettersMeasured()
{
    return lettersMeasured.load(std::memory_order_relaxed);
}

int fontPixelSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return std::max(1, int(std::lround(font.pointSizeF() * 96.0 / 72.0)));
}

namespace {

// Figure paragraphs, and of the other paragraphs every figure word or only the one that ends them.
QStringList figures(const QString& text, bool everyWord)
{
    QStringList found;
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
        if (isFigureText(paragraph)) {
            found.append(paragraph);
            continue;
        }
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = everyWord ? 0 : words.size() - 1; i >= 0 && i < words.size(); ++i) {
            if (isFigureWord(words.at(i)))
                found.append(words.at(i));
        }
    }
    return found;
}

} // namespace

QStringList valueFiguresIn(const QString& text)
{
    return figures(text, false);
}

QStringList figuresIn(const QString& text)
{
    return figures(text, true);
}

namespace {

FittedText fitWithinLimit(RememberedLayouts& remembered, WorkMeter* meter, const QString& text, const QFont& font,
                          QSizeF area, const TextFitRules& rules);

} // namespace

TextFitter::TextFitter(WorkMeter* meter) : m_meter(meter) {}

TextFitter::~TextFitter() = default;

FittedText TextFitter::fit(const QString& text, const QFont& font, QSizeF area, const TextFitRules& rules)
{
    try {
        return fitWithinLimit(m_remembered, m_meter, text, font, area, rules);
    } catch (const WorkLimitReached&) {
        // The caller has stopped; what it is given does not matter, only that it is given at once.
        FittedText stopped;
        stopped.font = font;
        return stopped;
    }
}

FittedText fitText(const QString& text, const QFont& font, QSizeF area, const TextFitRules& rules)
{
    return TextFitter().fit(text, font, area, rules);
}

namespace {

FittedText fitWithinLimit(RememberedLayouts& remembered, WorkMeter* meter, const QString& text, const QFont& font,
                          QSizeF area, const TextFitRules& rules)
{
    spendOn(meter, textFitCallWork + text.size());
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    const QStringList paragraphs = plain.split(QLatin1Char('\n'));
    const QStringList figures = valueFiguresIn(plain);
    const int designSize = fontPixelSize(font);
    const int smallest = std::min(designSize, std::max(1, rules.minimumPixelSize));

    // Good enough at a size: everything shown, or (names may be elided) every figure whole and inside.
    const auto good = [&](const Attempt& a) {
        return (a.whole || (a.required && !rules.shrinkText)) && !(rules.keepWords && a.brokeWord);
    };
    const auto at = [&](int size) {
        return attempt(remembered, meter, paragraphs, figures, withPixelSize(font, size), area, rules.wrap,
                       rules.shrinkText);
    };

    const Attempt best = at(designSize);
    if (good(best) || designSize == smallest)
        return best.fitted;
    // The largest size that is good enough; a smaller size never needs more room.
    int low = smallest;
    int high = designSize - 1;
    Attempt found = at(low);
    if (!good(found)) {
        if (rules.keepWords && found.brokeWord) {
            // A word too wide even at the smallest size: it breaks, and the text keeps its size.
            TextFitRules breaking = rules;
            breaking.keepWords = false;
            return fitWithinLimit(remembered, meter, text, font, area, breaking);
        }
        // Nothing is good enough: at the smallest size show what is required, names elided.
        return found.fitted;
    }
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        Attempt a = at(middle);
        if (good(a)) {
            low = middle;
            found = std::move(a);
        } else {
            high = middle - 1;
        }
    }
    return found.fitted;
}

} // namespace

} // namespace karven
