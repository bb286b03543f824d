#include "report/ReportLayout.h"

#include "report/ReportExpression.h"
#include "report/ReportPictureDecoder.h"
#include "report/ReportPictures.h"

#include "platform/Formats.h"
#include "platform/QuotedText.h"
#include "platform/TextFit.h"

#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>

namespace karven {

using Kind = ReportBand::Kind;

const PlacedObject* ReportPage::findText(const QString& text) const
{
    for (const PlacedObject& object : objects) {
        if (object.object.type == ReportObject::Type::Text && object.text == text)
            return &object;
    }
    return nullptr;
}

QStringList ReportPage::texts() const
{
    QStringList result;
    for (const PlacedObject& object : objects) {
        if (object.object.type == ReportObject::Type::Text)
            result.append(object.text);
    }
    return result;
}

QFont reportQFont(const ReportFont& font)
{
    static const QHash<QString, QString> substitutes{
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial black"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    const QString lower = font.family.toLower();
    QFont result(substitutes.value(lower, font.family));
    result.setPixelSize(std::max(1, font.pixelSize));
    result.setBold(font.bold || lower == QLatin1String("arial black"));
    result.setItalic(font.italic);
    // Unhinted outlines measure the same on the screen, in a PDF and on a printer.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::ForceOutline);
    return result;
}

namespace {

// The height an endless page's objects are clipped at while its end is not known: a kilometre, longer than any roll.
constexpr double endlessPageClip = 1e6;

std::atomic<qint64> pairsCompared{0};

void countPair(WorkMeter* meter)
{
    pairsCompared.fetch_add(1, std::memory_order_relaxed);
    if (meter)
        meter->spend(reportLayoutPairWork);
}

double px(double millimetres)
{
    return millimetres / millimetresPerPixel;
}

bool turned(const ReportObject& object)
{
    return object.rotation == 90 || object.rotation == 270;
}

// Text keeps this far off the sides of its box: framed cells off their lines, and a text off the text of the
// box beside it, so that two figures in neighbouring columns never run together.
double framePadding(const ReportObject& object)
{
    return object.frame != FrameNone ? 2 * millimetresPerPixel : 0.25;
}

// The object's box as its text reads it: width along the lines, height across them.
QSizeF textFrameSize(const ReportObject& object, const QRectF& rect)
{
    const QSizeF size = turned(object) ? rect.size().transposed() : rect.size();
    return QSizeF(std::max(0.0, size.width() - 2 * framePadding(object)), size.height());
}

} // namespace

qint64 reportLayoutPairsCompared()
{
    return pairsCompared.load(std::memory_order_relaxed);
}

// Fits a text object's text into its box: a figure or a caption keeps every character, its font shrinking
// down to the minimum; a name wraps (when the object wraps) or is elided. Where the box's height is not enough and the
// object may grow, or a figure would lose a character, the object grows downwards.
void fitPlacedText(PlacedObject* placed, TextFitter* fitter)
{
    TextFitter own;
    if (!fitter)
        fitter = &own;
    const ReportObject& object = placed->object;
    const QFont font = reportQFont(object.font);
    const QSizeF frame = textFrameSize(object, placed->rect);
    const double oneLine = QFontMetricsF(font).height();
    TextFitRules rules;
    rules.wrap = object.wordWrap;
    // A caption the template writes out shrinks like a figure; text from the data (a name) is elided.
    rules.shrinkText = !object.text.contains(QLatin1Char('['));
    rules.minimumPixelSize = minimumPrintPixelSize;
    rules.keepWords = true;
    constexpr double unlimited = 1e9;
    const double designHeight = std::max(px(frame.height()), oneLine);
    FittedText fitted =
        fitter->fit(placed->text, font, QSizeF(px(frame.width()), object.stretch ? unlimited : designHeight), rules);
    if (fitted.elided && object.wordWrap && !object.stretch) {
        // A name in a box that cannot grow rather shrinks than loses words, down to the smallest size.
        TextFitRules whole = rules;
        whole.shrinkText = true;
        const FittedText smaller = fitter->fit(placed->text, font, QSizeF(px(frame.width()), designHeight), whole);
        if (!smaller.elided && smaller.fits)
            fitted = smaller;
    }
    if (!fitted.fits && !object.stretch) {
        // Rather than lose a figure, the object takes the lines it needs.
        const FittedText grown = fitter->fit(placed->text, font, QSizeF(px(frame.width()), unlimited), rules);
        if (grown.fits || grown.lines.size() > fitted.lines.size())
            fitted = grown;
    }
    placed->lines = fitted.lines;
    placed->object.font.pixelSize = fitted.font.pixelSize();
    // A framed cell that grows keeps its lines off its frame, and off the lines of the row below.
    const double needed = fitted.size.height() * millimetresPerPixel +
                          (object.frame != FrameNone && fitted.lines.size() > 1 ? 2 * framePadding(object) : 0);
    if (needed > frame.height() + 1e-6 && (object.stretch || fitted.lines.size() > 1)) {
        if (turned(object))
            placed->rect.setWidth(needed);
        else
            placed->rect.setHeight(needed);
    }
}

namespace {

// The fitting of a text depends only on the text, its box and its style: a band printed for every row fits the same
// texts in the same boxes again and again, so a fit once made is reused. Bounded, so that a long report does not keep
// every text it printed.
class FitCache
{
public:
    explicit FitCache(WorkMeter* meter) : m_fitter(meter) {}

    WorkMeter* meter() const { return m_fitter.meter(); }

    void fit(PlacedObject* placed)
    {
        const ReportObject& object = placed->object;
        Key key{placed->text,    object.font,    placed->rect.size(),       object.text.contains(QLatin1Char('[')),
                object.wordWrap, object.stretch, object.frame != FrameNone, object.rotation};
        // The text is hashed and compared whether or not it was fitted before.
        if (meter())
            meter()->spend(placed->text.size() + 1);
        const auto found = m_fits.constFind(key);
        if (found != m_fits.cend()) {
            placed->lines = found->lines;
            placed->object.font.pixelSize = found->pixelSize;
            placed->rect.setSize(found->size);
            return;
        }
        fitPlacedText(placed, &m_fitter);
        if (m_fits.size() >= MaximumEntries)
            m_fits.clear();
        m_fits.insert(std::move(key), {placed->lines, placed->object.font.pixelSize, placed->rect.size()});
    }

private:
    static constexpr qsizetype MaximumEntries = 4096;

    TextFitter m_fitter;

    struct Key
    {
        QString text;
        ReportFont font;
        QSizeF size;
        bool fromData = false;
        bool wrap = false;
        bool stretch = false;
        bool framed = false;
        int rotation = 0;

        bool operator==(const Key& other) const
        {
            return text == other.text && font == other.font && size == other.size && fromData == other.fromData &&
                   wrap == other.wrap && stretch == other.stretch && framed == other.framed &&
                   rotation == other.rotation;
        }
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.font.family, key.font.pixelSize, key.font.bold, key.font.italic,
                              key.size.width(), key.size.height(), key.fromData, key.wrap, key.stretch, key.framed,
                              key.rotation);
        }
    };
    struct Fit
    {
        QStringList lines;
        int pixelSize = 0;
        QSizeF size;
    };
    QHash<Key, Fit> m_fits;
};

// Places a barcode's symbol: its bars whole dots of a label printer, as wide as the object's module allows
// within its box and never narrower than the bars that scan; a symbol longer than its box grows past it (from
// its alignment, centred on it where it can) up to the printable extent [low, high] along its bars, and one
// that does not fit there is refused. pageOffset turns the extent's coordinates into the page's, so the bars
// fall on the printer's dots; NaN where it is not known yet.
bool placeBarcode(PlacedObject* placed, double low, double high, double pageOffset, QString* error)
{
    ReportObject& object = placed->object;
    object.barcodeType = placed->barcode.type;
    const bool along = turned(object);
    const double boxStart = along ? placed->rect.top() : placed->rect.left();
    const double space = along ? placed->rect.height() : placed->rect.width();
    const double modules = placed->barcode.width;
    if (modules <= 0 || space <= 0)
        return true;
    const double designModule = object.moduleWidth;
    // The widest bars that fit, found in one step: as many dots as the box takes (one either way where the division
    // rounds), at most the design's and at least the fewest that scan.
    const double designDots =
        std::clamp(std::round(designModule / labelPrinterDot), double(minimumBarcodeDots), double(1 << 20));
    const auto fits = [&](double dots) { return modules * dots * labelPrinterDot <= space + 1e-9; };
    double fitting = std::floor((space + 1e-9) / (modules * labelPrinterDot));
    if (!std::isfinite(fitting) || fitting > designDots)
        fitting = designDots;
    else if (fits(fitting + 1))
        fitting += 1;
    else if (!fits(fitting))
        fitting -= 1;
    const int dots = int(std::clamp(fitting, double(minimumBarcodeDots), designDots));
    object.moduleWidth = dots * labelPrinterDot;
    const double length = modules * object.moduleWidth;
    if (length > high - low + 1e-9) {
        if (error)
            *error = QStringLiteral("Barkod etikete sığmıyor: okunabilmesi için %1 mm genişlik gerekiyor, "
                                    "yazdırılabilir alan %2 mm. Barkod: \"%3\".")
                         .arg(numberText(std::ceil(length * 10 - 1e-6) / 10),
                              numberText(std::floor((high - low) * 10 + 1e-6) / 10), quotedPiece(placed->text));
        return false;
    }
    if (object.moduleWidth < designModule) {
        // The digits under the bars narrow with them.
        const int shrunk = int(std::floor(object.font.pixelSize * object.moduleWidth / designModule));
        object.font.pixelSize = std::min(object.font.pixelSize, std::max(minimumPrintPixelSize, shrunk));
    }
    // Turned by 90 or 180 degrees the symbol reads against the axis: its left end lies at the far end.
    ReportHAlign align = object.hAlign;
    if (object.rotation == 90 || object.rotation == 180)
        align = align == ReportHAlign::Left    ? ReportHAlign::Right
                : align == ReportHAlign::Right ? ReportHAlign::Left
                                               : align;
    const double free = space - length;
    double start = align == ReportHAlign::Center  ? boxStart + free / 2
                   : align == ReportHAlign::Right ? boxStart + free
                                                  : boxStart;
    start = std::clamp(start, low, high - length);
    if (!std::isnan(pageOffset)) {
        const double dot = std::round((start + pageOffset) / labelPrinterDot);
        start = dot * labelPrinterDot - pageOffset;
        if (start < low - 1e-9)
            start += labelPrinterDot;
        else if (start + length > high + 1e-9)
            start -= labelPrinterDot;
    }
    if (along)
        placed->rect = QRectF(placed->rect.left(), start, placed->rect.width(), length);
    else
        placed->rect = QRectF(start, placed->rect.top(), length, placed->rect.height());
    return true;
}

// The boxes of a band that a box may run into, by the tops of their boxes: a box reaches no further down than the
// tallest, so a box looks only at those whose tops lie within that above it. Made once a box first needs it; while
// any box is not finite, every box counted is looked at.
class BoxesByTop
{
public:
    BoxesByTop(const QList<PlacedObject>& placed, const std::function<bool(qsizetype)>& counted)
    {
        for (qsizetype j = 0; j < placed.size(); ++j) {
            if (!counted(j))
                continue;
            m_counted.append(j);
            const QRectF& o = placed.at(j).rect;
            m_plain = m_plain && finite(o);
            m_tallest = std::max(m_tallest, std::abs(o.height()));
            m_byTop.emplace(topOf(o), j);
        }
    }

    // The boxes counted that may meet the span from top to bottom, in their order in the band.
    QList<qsizetype> near(double top, double bottom) const
    {
        if (!m_plain || !std::isfinite(top) || !std::isfinite(bottom))
            return m_counted;
        QList<qsizetype> found;
        for (auto it = m_byTop.lower_bound(std::min(top, bottom) - m_tallest - 1e-6);
             it != m_byTop.end() && it->first < std::max(top, bottom); ++it)
            found.append(it->second);
        std::sort(found.begin(), found.end());
        return found;
    }

    // Box j (one counted) went from one place to another.
    void moved(qsizetype j, const QRectF& from, const QRectF& to)
    {
        if (!m_plain)
            return;
        auto [first, last] = m_byTop.equal_range(topOf(from));
        for (auto it = first; it != last; ++it) {
            if (it->second == j) {
                m_byTop.erase(it);
                break;
            }
        }
        m_byTop.emplace(topOf(to), j);
        m_tallest = std::max(m_tallest, std::abs(to.height()));
        m_plain = finite(to);
    }

private:
    static double topOf(const QRectF& rect) { return std::min(rect.top(), rect.bottom()); }
    static bool finite(const QRectF& rect)
    {
        return std::isfinite(rect.top()) && std::isfinite(rect.bottom()) && std::isfinite(rect.left()) &&
               std::isfinite(rect.right());
    }

    std::multimap<double, qsizetype> m_byTop;
    QList<qsizetype> m_counted;
    double m_tallest = 0;
    bool m_plain = true;
};

// Objects that a barcode grown past its box would cover give way: each keeps the part of its box on the wider
// side the barcode leaves free, and its text is fitted there again. designs hold the objects as the template
// gives them, in the same coordinates.
void giveWayToBarcodes(QList<PlacedObject>* placed, const QList<ReportObject>& designs, FitCache* fits)
{
    std::optional<BoxesByTop> boxes;
    for (qsizetype b = 0; b < placed->size(); ++b) {
        const PlacedObject& barcode = placed->at(b);
        if (barcode.object.type != ReportObject::Type::Barcode)
            continue;
        const QRectF bars = barcode.rect;
        const QRectF designBars = designs.at(b).rect;
        const bool along = turned(barcode.object);
        if (!boxes)
            boxes.emplace(*placed, [&](qsizetype j) { return placed->at(j).object.type != ReportObject::Type::Line; });
        for (const qsizetype j : boxes->near(bars.top(), bars.bottom())) {
            PlacedObject& other = (*placed)[j];
            if (j == b || other.object.type == ReportObject::Type::Line)
                continue;
            countPair(fits->meter());
            if (!other.rect.intersects(bars) || designs.at(j).rect.intersects(designBars))
                continue;
            const QRectF r = other.rect;
            QRectF before = r;
            QRectF after = r;
            if (along) {
                before.setBottom(bars.top());
                after.setTop(bars.bottom());
            } else {
                before.setRight(bars.left());
                after.setLeft(bars.right());
            }
            const auto extent = [&](const QRectF& rect) { return along ? rect.height() : rect.width(); };
            QRectF kept = extent(before) >= extent(after) ? before : after;
            if (extent(kept) < 0)
                kept = along ? QRectF(r.left(), bars.bottom(), r.width(), 0)
                             : QRectF(bars.right(), r.top(), 0, r.height());
            other.object = designs.at(j);
            other.rect = kept;
            if (other.object.type == ReportObject::Type::Text)
                fits->fit(&other);
            boxes->moved(j, r, other.rect);
        }
    }
}

QRectF mapFromFrame(const PlacedObject& placed, const QRectF& inFrame)
{
    const QRectF& r = placed.rect;
    const auto map = [&](QPointF p) {
        switch (placed.object.rotation) {
        case 90:
            return QPointF(r.left() + p.y(), r.bottom() - p.x());
        case 180:
            return QPointF(r.right() - p.x(), r.bottom() - p.y());
        case 270:
            return QPointF(r.right() - p.y(), r.top() + p.x());
        default:
            return r.topLeft() + p;
        }
    };
    return QRectF(map(inFrame.topLeft()), map(inFrame.bottomRight())).normalized();
}

} // namespace

QList<ReportTextLine> reportTextLines(const PlacedObject& placed, WorkMeter* meter, double fromTop, double toTop)
{
    QList<ReportTextLine> result;
    const ReportObject& object = placed.object;
    if (object.type != ReportObject::Type::Text || placed.lines.isEmpty())
        return result;
    TextWidths widths(reportQFont(object.font), meter);
    const QFontMetricsF& metrics = widths.metrics();
    const QSizeF frame = textFrameSize(object, placed.rect);
    const double padding = framePadding(object);
    const double lineSpacing = metrics.lineSpacing() * millimetresPerPixel;
    const double lineHeight = metrics.height() * millimetresPerPixel;
    const double block = lineHeight + double(placed.lines.size() - 1) * lineSpacing;
    double top = 0;
    if (object.vAlign == ReportVAlign::Center)
        top = (frame.height() - block) / 2;
    else if (object.vAlign == ReportVAlign::Bottom)
        top = frame.height() - block;
    // Line i lies from top + i * lineSpacing, lineHeight high.
    const qsizetype count = placed.lines.size();
    qsizetype first = 0;
    qsizetype end = count;
    if (lineSpacing > 0) {
        if (fromTop > -std::numeric_limits<double>::infinity())
            first = qsizetype(std::clamp(std::floor((fromTop - top - lineHeight) / lineSpacing), 0.0, double(count)));
        if (toTop < std::numeric_limits<double>::infinity())
            end = qsizetype(std::clamp(std::ceil((toTop - top) / lineSpacing) + 1, double(first), double(count)));
    }
    top += double(first) * lineSpacing;
    for (qsizetype i = first; i < end; ++i) {
        const QString& line = placed.lines.at(i);
        const double width = widths.of(line) * millimetresPerPixel;
        double left = padding;
        if (object.hAlign == ReportHAlign::Center)
            left = padding + (frame.width() - width) / 2;
        else if (object.hAlign == ReportHAlign::Right)
            left = padding + frame.width() - width;
        ReportTextLine placedLine;
        placedLine.text = line;
        placedLine.frameRect = QRectF(left, top, width, lineHeight);
        placedLine.baseline = top + metrics.ascent() * millimetresPerPixel;
        placedLine.pageRect = mapFromFrame(placed, placedLine.frameRect);
        result.append(placedLine);
        top += lineSpacing;
    }
    return result;
}

namespace {

// The two largest values put in, of two different objects.
struct Largest
{
    double first = -HUGE_VAL;
    qsizetype firstObject = -1;
    double second = -HUGE_VAL;
    qsizetype secondObject = -1;

    void add(double value, qsizetype object)
    {
        if (object == firstObject) {
            first = std::max(first, value);
        } else if (object == secondObject) {
            second = std::max(second, value);
            if (second > first) {
                std::swap(first, second);
                std::swap(firstObject, secondObject);
            }
        } else if (value > first) {
            second = first;
            secondObject = firstObject;
            first = value;
            firstObject = object;
        } else if (value > second) {
            second = value;
            secondObject = object;
        }
    }
    void add(const Largest& other)
    {
        if (other.firstObject >= 0)
            add(other.first, other.firstObject);
        if (other.secondObject >= 0)
            add(other.second, other.secondObject);
    }
    // The largest value of an object other than object, or 0.
    double besides(qsizetype object) const
    {
        const double value = firstObject != object ? first : second;
        return (firstObject != object ? firstObject : secondObject) >= 0 ? std::max(0.0, value) : 0.0;
    }
};

// Points across a band, for each an object that grew puts its growth on the points its width covers; a query gives the
// largest growth put on any point of a range, of an object other than the one asking.
class GrowthAcross
{
public:
    explicit GrowthAcross(qsizetype points) : m_points(std::max<qsizetype>(1, points))
    {
        m_put.resize(4 * m_points);
        m_below.resize(4 * m_points);
    }
    void put(qsizetype from, qsizetype to, double growth, qsizetype object)
    {
        put(1, 0, m_points - 1, from, to, growth, object);
    }
    Largest largest(qsizetype from, qsizetype to) const
    {
        Largest result;
        largest(1, 0, m_points - 1, from, to, &result);
        return result;
    }

private:
    void put(qsizetype node, qsizetype low, qsizetype high, qsizetype from, qsizetype to, double growth,
             qsizetype object)
    {
        if (to < low || high < from)
            return;
        m_below[node].add(growth, object);
        if (from <= low && high <= to) {
            m_put[node].add(growth, object);
            return;
        }
        const qsizetype middle = (low + high) / 2;
        put(2 * node, low, middle, from, to, growth, object);
        put(2 * node + 1, middle + 1, high, from, to, growth, object);
    }
    void largest(qsizetype node, qsizetype low, qsizetype high, qsizetype from, qsizetype to, Largest* result) const
    {
        if (to < low || high < from)
            return;
        if (from <= low && high <= to) {
            result->add(m_below.at(node));
            return;
        }
        result->add(m_put.at(node));
        const qsizetype middle = (low + high) / 2;
        largest(2 * node, low, middle, from, to, result);
        largest(2 * node + 1, middle + 1, high, from, to, result);
    }

    qsizetype m_points;
    QList<Largest> m_put;   // growths put on every point of the node's span
    QList<Largest> m_below; // growths put on any point of the node's span
};

// How far each object moves down: as far as the most that an object above it (its top at or under that one's bottom)
// whose width overlaps its own grew. A sweep from the top down with the growths put on the points across the band, so
// that each object looks up only what lies above it, not every other object.
} // namespace

QList<double> reportShiftsUnderGrowth(const QList<QRectF>& design, const QList<double>& growth, WorkMeter* meter)
{
    const qsizetype count = design.size();
    QList<double> shifts(count, 0.0);
    QList<qsizetype> grown;
    for (qsizetype j = 0; j < count; ++j) {
        if (growth.at(j) > 0)
            grown.append(j);
    }
    if (grown.isEmpty())
        return shifts;
    bool plain = true;
    QList<double> edges;
    for (const QRectF& rect : design) {
        plain = plain && std::isfinite(rect.left()) && std::isfinite(rect.right()) && std::isfinite(rect.top()) &&
                std::isfinite(rect.bottom()) && rect.width() >= 0;
        edges.append(rect.left());
        edges.append(rect.right());
    }
    if (!plain) {
        // Boxes of no sensible width: each against every one that grew.
        for (qsizetype i = 0; i < count; ++i) {
            for (const qsizetype j : std::as_const(grown)) {
                if (j == i)
                    continue;
                countPair(meter);
                const QRectF& above = design.at(j);
                const QRectF& self = design.at(i);
                const bool overlapsHorizontally = above.left() < self.right() && self.left() < above.right();
                if (overlapsHorizontally && self.top() >= above.bottom() - 1e-9)
                    shifts[i] = std::max(shifts.at(i), growth.at(j));
            }
        }
        return shifts;
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // Point 2k is the edge k, point 2k + 1 the space between edges k and k + 1. A box covers the points strictly
    // inside its edges, a box of no width the point of its edge: two boxes overlap when they share a point, except
    // two boxes of no width, so these look only among the growths of boxes with a width.
    const auto point = [&](double x) {
        return 2 * (std::lower_bound(edges.cbegin(), edges.cend(), x) - edges.cbegin());
    };
    const qsizetype points = 2 * edges.size() - 1;
    GrowthAcross any(points);
    GrowthAcross wide(points);
    // Growths are put once the sweep reaches the grown object's bottom (less the tolerance).
    std::sort(grown.begin(), grown.end(),
              [&](qsizetype a, qsizetype b) { return design.at(a).bottom() - 1e-9 < design.at(b).bottom() - 1e-9; });
    QList<qsizetype> order(count);
    for (qsizetype i = 0; i < count; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](qsizetype a, qsizetype b) { return design.at(a).top() < design.at(b).top(); });
    qsizetype next = 0;
    for (const qsizetype i : std::as_const(order)) {
        const QRectF& self = design.at(i);
        for (; next < grown.size() && self.top() >= design.at(grown.at(next)).bottom() - 1e-9; ++next) {
            const qsizetype j = grown.at(next);
            const QRectF& above = design.at(j);
            countPair(meter);
            if (above.width() > 0) {
                any.put(point(above.left()) + 1, point(above.right()) - 1, growth.at(j), j);
                wide.put(point(above.left()) + 1, point(above.right()) - 1, growth.at(j), j);
            } else {
                any.put(point(above.left()), point(above.left()), growth.at(j), j);
            }
        }
        countPair(meter);
        const Largest found = self.width() > 0 ? any.largest(point(self.left()) + 1, point(self.right()) - 1)
                                               : wide.largest(point(self.left()), point(self.left()));
        shifts[i] = found.besides(i);
    }
    return shifts;
}

namespace {

// The width of a text object's widest printed line. Lines a fit was reused for are the same list, so their widths
// are measured once, not again for every row that prints them.
class WidestLines
{
public:
    double of(const PlacedObject& placed, WorkMeter* meter)
    {
        Key key{placed.lines, placed.object.font};
        const auto found = m_widths.constFind(key);
        if (found != m_widths.cend())
            return found.value();
        double widest = 0;
        for (const ReportTextLine& line : reportTextLines(placed, meter))
            widest = std::max(widest, line.frameRect.width());
        if (m_widths.size() >= MaximumEntries)
            m_widths.clear();
        m_widths.insert(std::move(key), widest);
        return widest;
    }

private:
    static constexpr qsizetype MaximumEntries = 4096;

    // The list itself is kept, so that its storage, by which it is known, is not taken by another list.
    struct Key
    {
        QStringList lines;
        ReportFont font;

        bool operator==(const Key& other) const
        {
            return lines.constData() == other.lines.constData() && lines.size() == other.lines.size() &&
                   font == other.font;
        }
        friend size_t qHash(const Key& key, size_t seed = 0)
        {
            return qHashMulti(seed, quintptr(key.lines.constData()), key.lines.size(), key.font.family,
                              key.font.pixelSize, key.font.bold, key.font.italic);
        }
    };
    QHash<Key, double> m_widths;
};

class Layouter
{
public:
    Layouter(const ReportTemplate& report, const ReportData& data, const QDateTime& now,
             const ReportPageTaker& takePage, const std::function<bool()>& keepGoing)
        : m_report(report), m_takePage(takePage), m_keepGoing(keepGoing), m_fits(&m_meter)
    {
        m_scope.data = &data;
        m_scope.now = now;
        m_scope.sums = newReportSumCache();
        m_scope.meter = &m_meter;
        if (m_keepGoing)
            m_scope.keepGoing = [this] { return this->keepGoing(); };
    }

    bool run(QString* error, ReportLayoutWork* work)
    {
        collectBands();
        // The budget grows with the rows the report is laid out over.
        if (m_master)
            m_masterRows = m_scope.data->dataSet(m_master->dataSet);
        m_meter = ReportMeter(m_report, reportLayoutBudget(m_masterRows ? m_masterRows->rows.size() : 0));
        const bool done = runWithin(error);
        if (work) {
            work->used = m_meter.used();
            work->budget = m_meter.budget();
            work->overBudget = m_meter.exhausted() || m_meter.picturesOverAllowance();
            work->rows = m_rowsLaidOut;
            work->pictures = m_meter.pictureWork();
        }
        return done;
    }

private:
    bool runWithin(QString* error)
    {
        startPage(true);
        if (m_master) {
            if (!m_masterRows) {
                fail(QStringLiteral("Raporun \"%1\" adlı veri kümesi verilmedi.").arg(quotedPiece(m_master->dataSet)));
                return finish(error);
            }
            for (int row = 0; row < m_masterRows->rows.size(); ++row)
                m_allRows.append(row);
        }
        setAggregates(m_allRows, AllRows);
        placeAll(Kind::ReportTitle);
        placeAll(Kind::PageHeader);
        if (m_master)
            runMaster();
        setAggregates(m_allRows, AllRows);
        placeAll(Kind::Footer);
        finishPage();
        return finish(error);
    }

    struct Group
    {
        const ReportBand* header = nullptr;
        QList<const ReportBand*> footers;
        QString key;
        QList<int> rows;
        qint64 rowsId = -1;
    };

    // The id of the list of every row (see ReportScope::Rows::id); each group's list takes the next.
    static constexpr qint64 AllRows = 0;

    bool finish(QString* error)
    {
        if (m_meter.exhausted())
            m_error = overBudgetText();
        if (error)
            *error = m_stopped ? QString() : m_error; // a sum stopped within says why, which nobody needs to see
        return m_error.isEmpty() && !m_stopped;
    }

    // What the data is is said by the caller ("100 satırlık örnek bir satışla", "bu satışta"); this names what in the
    // template costs the work.
    QString overBudgetText() const
    {
        const QString costliest = m_meter.costliestPart();
        if (costliest.isEmpty())
            return QStringLiteral("Şablon bu veri için çok fazla iş gerektiriyor; daha sade bir şablon kullanın.");
        return QStringLiteral("Şablon bu veri için çok fazla iş gerektiriyor; en çok işi %1 istiyor. Daha sade bir "
                              "şablon kullanın.")
            .arg(costliest);
    }

    bool keepGoing()
    {
        if (m_stopped || !m_keepGoing)
            return !m_stopped;
        if (!m_keepGoing())
            m_stopped = true;
        return !m_stopped;
    }

    void fail(const QString& message)
    {
        // Whatever step ran out of the budget, the layout says that it did.
        if (m_meter.exhausted())
            m_error = overBudgetText();
        else if (m_error.isEmpty())
            m_error = message;
    }

    // Spends on the meter; false (the layout failed) once the budget is spent. Every step spends on the same meter
    // (the fitting, the expressions, the pictures), and spend(0) asks whether they spent it.
    bool spend(qint64 units)
    {
        if (m_meter.spend(units) && m_error.isEmpty())
            return true;
        fail(QString());
        return false;
    }

    // The index of a band of the template, or -1.
    qsizetype bandIndex(const ReportBand& band) const
    {
        const qsizetype at = &band - m_report.bands.constData();
        return at >= 0 && at < m_report.bands.size() ? at : -1;
    }

    void collectBands()
    {
        for (const ReportBand& band : m_report.bands) {
            if (band.kind == Kind::MasterData && !m_master)
                m_master = &band;
            else if (band.kind == Kind::GroupHeader)
                m_groups.append({&band, {}, {}, {}});
        }
        for (const ReportBand& band : m_report.bands) {
            if (band.kind != Kind::GroupFooter)
                continue;
            auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) {
                return g.header->name.compare(band.group, Qt::CaseInsensitive) == 0;
            });
            if (it == m_groups.end())
                fail(QStringLiteral("\"%1\" grup altlığının grubu şablonda yok: \"%2\".")
                         .arg(quotedPiece(band.name), quotedPiece(band.group)));
            else
                it->footers.append(&band);
        }
    }

    QString masterKey() const { return m_master->dataSet.toLower(); }

    void setAggregates(const QList<int>& rows, qint64 id)
    {
        if (m_master)
            m_scope.aggregates.insert(m_master->name.toLower(), {m_master->dataSet, rows, id});
    }

    // Rows of the master data set, grouped: each row opens the groups whose key changes at it.
    void runMaster()
    {
        const QList<int>& rows = m_allRows;
        // Keys of every group level for every row, and the row ranges of each group run.
        QList<QStringList> keys;
        for (int row : rows) {
            if (!spend(reportLayoutRowWork) || (row % AskEveryRows == AskEveryRows - 1 && !keepGoing()))
                return;
            m_scope.currentRows.insert(masterKey(), row);
            QStringList rowKeys;
            for (const Group& group : m_groups) {
                const WorkBooking booking(&m_meter, m_meter.bandAccount(bandIndex(*group.header)));
                QString problem;
                rowKeys.append(
                    reportValueText(evaluateReportExpression(group.header->condition, m_scope, &problem), {}));
                if (!problem.isEmpty())
                    fail(problem);
            }
            keys.append(rowKeys);
        }
        if (!m_error.isEmpty())
            return;
        const int levels = int(m_groups.size());
        auto groupRows = [&](int start, int level) {
            QList<int> result;
            for (int i = start; i < rows.size(); ++i) {
                if (i > start && firstChangedLevel(keys, i) <= level)
                    break;
                result.append(rows.at(i));
            }
            return result;
        };
        int line = 0;
        for (int i = 0; i < rows.size() && m_error.isEmpty() && !m_stopped; ++i) {
            const int changed = i == 0 ? 0 : firstChangedLevel(keys, i);
            if (i > 0 && changed < levels)
                closeGroups(changed);
            for (int level = changed; level < levels; ++level) {
                Group& group = m_groups[level];
                group.key = keys.at(i).at(level);
                group.rows = groupRows(i, level);
                group.rowsId = ++m_lastRowsId;
                m_scope.currentRows.insert(masterKey(), rows.at(i));
                setAggregates(group.rows, group.rowsId);
                placeBand(*group.header);
                line = 0;
            }
            m_scope.currentRows.insert(masterKey(), rows.at(i));
            m_scope.line = ++line;
            if (levels > 0)
                setAggregates(m_groups.last().rows, m_groups.last().rowsId);
            else
                setAggregates(m_allRows, AllRows);
            placeBand(*m_master);
            ++m_rowsLaidOut;
        }
        if (!rows.isEmpty())
            closeGroups(0);
    }

    static int firstChangedLevel(const QList<QStringList>& keys, int i)
    {
        const QStringList& now = keys.at(i);
        const QStringList& before = keys.at(i - 1);
        for (int level = 0; level < now.size(); ++level) {
            if (now.at(level) != before.at(level))
                return level;
        }
        return int(now.size());
    }

    // Prints the footers of the groups from the innermost down to level.
    void closeGroups(int level)
    {
        for (int l = int(m_groups.size()) - 1; l >= level; --l) {
            const Group& group = m_groups.at(l);
            if (group.rows.isEmpty())
                continue;
            m_scope.currentRows.insert(masterKey(), group.rows.last());
            setAggregates(group.rows, group.rowsId);
            for (const ReportBand* footer : group.footers)
                placeBand(*footer);
        }
    }

    void placeAll(Kind kind)
    {
        for (const ReportBand& band : m_report.bands) {
            if (band.kind == kind)
                placeBand(band);
        }
    }

    double pageFooterHeight() const
    {
        double height = 0;
        for (const ReportBand& band : m_report.bands) {
            if (band.kind == Kind::PageFooter)
                height += band.spaceBefore + band.height;
        }
        return height;
    }

    double printableBottom() const { return m_report.page.height - m_report.page.margins.bottom(); }

    void startPage(bool first)
    {
        m_page = ReportPage();
        m_page.size = QSizeF(m_report.page.width, m_report.page.height);
        m_scope.page = ++m_pageCount;
        spend(reportLayoutPageWork);
        m_y = m_report.page.margins.top();
        m_pageHasContent = false;
        if (!first)
            placeAll(Kind::PageHeader);
    }

    void finishPage()
    {
        ReportPage& page = m_page;
        const double footerTop = m_report.page.endless ? m_y : printableBottom() - pageFooterHeight();
        m_y = std::max(m_y, footerTop);
        placeAll(Kind::PageFooter);
        if (m_report.page.endless)
            page.size.setHeight(m_y + m_report.page.margins.bottom());
        // Page objects lie under the bands.
        const QList<PlacedObject> under = placedPageObjects();
        {
            // Each is put on every page, changed or not.
            const WorkBooking booking(&m_meter, m_meter.bandAccount(-1));
            spend(qint64(under.size()) * reportLayoutObjectWork);
        }
        if (!under.isEmpty())
            page.objects = under + page.objects;
        // The page is painted white at its size now known (an endless page ends here), and its page objects are kept
        // and painted on it; the bands' objects were paid for as they were kept.
        if (m_error.isEmpty() && !m_meter.exhausted()) {
            spend(reportPagePaintWork(page.size));
            spendKept(under, m_pageObjectAccounts, page.size);
        }
        // A finished page goes at once: a long report never holds more than the page being filled.
        if (spend(0) && !m_stopped) {
            if (!m_takePage(page))
                m_stopped = true;
        }
    }

    // Spends what keeping placed objects on the page and painting them costs, one object at a time, each on its own
    // account: a page may hold many, and a layout out of work stops at the first it cannot pay for.
    bool spendKept(const QList<PlacedObject>& objects, const QList<int>& accounts, QSizeF page)
    {
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const WorkBooking booking(&m_meter, i < accounts.size() ? accounts.at(i) : 0);
            if (!spend(reportPaintWork(objects.at(i), page)) || m_stopped)
                return false;
        }
        return true;
    }

    // The page objects of the page being finished. Each is placed again only when what its expressions give has
    // changed since the page before (a page number, a field of the current row); the rest keep their places, and
    // where nothing changed the whole set is the one of the page before.
    QList<PlacedObject> placedPageObjects()
    {
        const QPointF origin(m_report.page.margins.left(), m_report.page.margins.top());
        if (m_pageObjectsSeen.isEmpty())
            m_pageObjectsSeen.resize(m_report.pageObjects.size());
        bool changed = m_pageObjectsPlaced.isEmpty() && !m_report.pageObjects.isEmpty();
        for (qsizetype i = 0; i < m_report.pageObjects.size(); ++i) {
            // Looked at again on every page, whether or not it changed.
            if (!spend(reportLayoutObjectWork))
                break;
            const ReportObject& object = m_report.pageObjects.at(i);
            PageObjectSeen& seen = m_pageObjectsSeen[i];
            const bool fixed = object.visibleIf.trimmed().isEmpty() &&
                               (object.type == ReportObject::Type::Line || !object.text.contains(QLatin1Char('[')));
            if (fixed && seen.valid)
                continue;
            QString problem;
            bool shown = false;
            {
                const WorkBooking booking(&m_meter, m_meter.conditionAccount(-1, i));
                shown = reportConditionHolds(object.visibleIf, m_scope, &problem);
            }
            QString text;
            if (problem.isEmpty() && shown && object.type != ReportObject::Type::Line)
                text =
                    expandReportText(object.text, object.type == ReportObject::Type::Text ? object.format : QString(),
                                     m_scope, &problem);
            if (!problem.isEmpty()) {
                fail(problem);
                seen.valid = false;
                seen.placed.reset();
                changed = true;
                continue;
            }
            if (seen.valid && seen.shown == shown && seen.text == text)
                continue;
            seen.valid = true;
            seen.shown = shown;
            seen.text = text;
            QList<PlacedObject> placed;
            const WorkBooking booking(&m_meter, m_meter.objectAccount(-1, i));
            placeObject(object, origin, &placed, false, m_meter.conditionAccount(-1, i));
            seen.placed.reset();
            if (!placed.isEmpty())
                seen.placed = placed.first();
            changed = true;
        }
        if (changed) {
            QList<PlacedObject> pageObjects;
            QList<ReportObject> designs;
            m_pageObjectAccounts.clear();
            for (qsizetype i = 0; i < m_report.pageObjects.size(); ++i) {
                if (!m_pageObjectsSeen.at(i).placed)
                    continue;
                m_pageObjectAccounts.append(m_meter.objectAccount(-1, i));
                pageObjects.append(*m_pageObjectsSeen.at(i).placed);
                designs.append(m_report.pageObjects.at(i));
                designs.last().rect.translate(origin);
            }
            giveWayToBarcodes(&pageObjects, designs, &m_fits);
            m_pageObjectsPlaced = pageObjects;
        }
        return m_pageObjectsPlaced;
    }

    void placeBand(const ReportBand& band)
    {
        const qsizetype index = bandIndex(band);
        const WorkBooking booking(&m_meter, m_meter.bandAccount(index));
        if (!spend(reportLayoutBandWork) || m_stopped)
            return;
        QString problem;
        if (!reportConditionHolds(band.visibleIf, m_scope, &problem)) {
            if (!problem.isEmpty())
                fail(problem);
            return;
        }
        QList<PlacedObject> objects;
        QList<int> accounts;
        double height = layoutObjects(band, &objects, &accounts);
        const bool isPageBand = band.kind == Kind::PageHeader || band.kind == Kind::PageFooter;
        const double limit = printableBottom() - pageFooterHeight();
        if (!m_report.page.endless && !isPageBand && m_pageHasContent &&
            m_y + band.spaceBefore + height > limit + 1e-9) {
            finishPage();
            startPage(false);
            objects.clear();
            accounts.clear();
            height = layoutObjects(band, &objects, &accounts); // [Page#] has changed
        }
        const double top = m_y + band.spaceBefore;
        const QPointF origin(m_report.page.margins.left(), top);
        for (PlacedObject& object : objects)
            object.rect.translate(origin);
        // Keeping and painting the objects is paid as they are kept, so that a page that runs long (a receipt's
        // endless page) never holds more than the budget pays for. An endless page's end is not known yet: its
        // objects are taken whole.
        ReportPage& page = m_page;
        const QSizeF clip = m_report.page.endless ? QSizeF(page.size.width(), endlessPageClip) : page.size;
        if (!spendKept(objects, accounts, clip))
            return;
        page.objects.append(std::move(objects));
        const double width = m_report.page.width - m_report.page.margins.left() - m_report.page.margins.right();
        page.bands.append({band.kind, band.name, QRectF(m_report.page.margins.left(), top, width, height)});
        m_y = top + height;
        if (!isPageBand)
            m_pageHasContent = true;
    }

    // Evaluates and measures a band's objects at the band's origin; returns the band's height.
    // accounts: the meter's account of each object placed.
    double layoutObjects(const ReportBand& band, QList<PlacedObject>* out, QList<int>* accounts)
    {
        const qsizetype index = bandIndex(band);
        QList<PlacedObject> placed;
        QList<ReportObject> designs;
        QList<QRectF> design;
        placed.reserve(band.objects.size());
        designs.reserve(band.objects.size());
        design.reserve(band.objects.size());
        for (qsizetype i = 0; i < band.objects.size(); ++i) {
            const ReportObject& object = band.objects.at(i);
            const int account = m_meter.objectAccount(index, i);
            const qsizetype before = placed.size();
            {
                const WorkBooking booking(&m_meter, account);
                placeObject(object, QPointF(), &placed, true, m_meter.conditionAccount(index, i));
            }
            if (placed.size() == before)
                continue;
            designs.append(object);
            design.append(object.rect);
            accounts->append(account);
        }
        giveWayToBarcodes(&placed, designs, &m_fits);
        makeRoomForFigures(&placed);
        growRowsTogether(&placed, design, &m_meter);
        spend(0);
        QList<double> growth;
        for (qsizetype i = 0; i < placed.size(); ++i)
            growth.append(placed.at(i).rect.bottom() - design.at(i).bottom());
        // Objects under one that grew move down with it.
        const QList<double> shifts = reportShiftsUnderGrowth(design, growth, &m_meter);
        double bandGrowth = 0;
        for (qsizetype i = 0; i < placed.size(); ++i) {
            placed[i].rect.translate(0, shifts.at(i));
            bandGrowth = std::max(bandGrowth, placed.at(i).rect.bottom() - design.at(i).bottom());
        }
        *out = std::move(placed);
        return band.height + bandGrowth;
    }

    // Texts of one row (the template puts them at the same top with the same height) keep one height: when one
    // grows, the others grow with it, so that the frames of a row's cells line up.
    static void growRowsTogether(QList<PlacedObject>* placed, const QList<QRectF>& design, WorkMeter* meter)
    {
        const auto cell = [&](qsizetype i) {
            const PlacedObject& object = placed->at(i);
            return object.object.type == ReportObject::Type::Text && object.object.rotation == 0 &&
                   std::abs(object.rect.top() - design.at(i).top()) < 1e-9;
        };
        // Cells of one top and height share the tallest; the cells are sorted by top and height, and each set of
        // them looks up only the sets whose top and height lie within the tolerance of its own.
        struct Set
        {
            double top = 0;
            double height = 0;
            double tallest = 0;
        };
        QList<qsizetype> cells;
        for (qsizetype i = 0; i < placed->size(); ++i) {
            if (cell(i))
                cells.append(i);
        }
        const auto before = [](double top, double height, double otherTop, double otherHeight) {
            return top != otherTop ? top < otherTop : height < otherHeight;
        };
        std::sort(cells.begin(), cells.end(), [&](qsizetype a, qsizetype b) {
            return before(design.at(a).top(), design.at(a).height(), design.at(b).top(), design.at(b).height());
        });
        QList<Set> sets;
        QList<qsizetype> setOf(placed->size(), -1);
        for (const qsizetype i : std::as_const(cells)) {
            const QRectF& d = design.at(i);
            if (sets.isEmpty() || sets.last().top != d.top() || sets.last().height != d.height())
                sets.append({d.top(), d.height(), 0});
            sets.last().tallest = std::max(sets.last().tallest, placed->at(i).rect.height());
            setOf[i] = sets.size() - 1;
        }
        const auto firstNotBefore = [&](double top, double height) {
            return std::partition_point(sets.cbegin(), sets.cend(),
                                        [&](const Set& set) { return before(set.top, set.height, top, height); });
        };
        QList<double> tallest(sets.size(), 0);
        for (qsizetype k = 0; k < sets.size(); ++k) {
            const Set& self = sets.at(k);
            double most = 0;
            // Every top within the tolerance, and within it every height within the tolerance.
            auto top = firstNotBefore(self.top - 2e-9, -HUGE_VAL);
            while (top != sets.cend() && top->top < self.top + 2e-9) {
                const double t = top->top;
                for (auto set = firstNotBefore(t, self.height - 2e-9);
                     set != sets.cend() && set->top == t && set->height < self.height + 2e-9; ++set) {
                    countPair(meter);
                    if (std::abs(set->top - self.top) < 1e-9 && std::abs(set->height - self.height) < 1e-9)
                        most = std::max(most, set->tallest);
                }
                top = firstNotBefore(t, HUGE_VAL);
            }
            tallest[k] = most;
        }
        for (qsizetype i = 0; i < placed->size(); ++i) {
            if (setOf.at(i) >= 0)
                (*placed)[i].rect.setHeight(std::max(placed->at(i).rect.height(), tallest.at(setOf.at(i))));
        }
    }

    // A figure still wider than its box at the smallest size takes the width it needs, from the side its
    // alignment leaves free; where that runs into a neighbour it goes below the neighbour, and the band grows.
    void makeRoomForFigures(QList<PlacedObject>* placed)
    {
        const double bandWidth = m_report.page.width - m_report.page.margins.left() - m_report.page.margins.right();
        const auto inTheWay = [&](qsizetype j) {
            const PlacedObject& other = placed->at(j);
            return other.object.type != ReportObject::Type::Line &&
                   !(other.object.type == ReportObject::Type::Text && other.text.isEmpty());
        };
        std::optional<BoxesByTop> boxes;
        for (qsizetype i = 0; i < placed->size(); ++i) {
            PlacedObject& object = (*placed)[i];
            if (object.object.type != ReportObject::Type::Text || object.object.rotation != 0)
                continue;
            const double needed = m_widest.of(object, &m_meter) + 2 * framePadding(object.object);
            if (needed <= object.rect.width() + 1e-6)
                continue;
            QRectF rect = object.rect;
            if (object.object.hAlign == ReportHAlign::Right)
                rect.setLeft(rect.right() - needed);
            else if (object.object.hAlign == ReportHAlign::Center)
                rect.adjust(-(needed - rect.width()) / 2, 0, (needed - rect.width()) / 2, 0);
            else
                rect.setWidth(needed);
            if (rect.left() < 0)
                rect.moveLeft(0);
            if (rect.right() > bandWidth)
                rect.moveRight(std::max(bandWidth, needed));
            double top = rect.top();
            const auto lookAt = [&](qsizetype j) {
                countPair(&m_meter);
                const QRectF& o = placed->at(j).rect;
                const bool across = o.left() < rect.right() && rect.left() < o.right();
                const bool beside = o.top() < rect.bottom() && rect.top() < o.bottom();
                if (across && beside)
                    top = std::max(top, o.bottom());
            };
            if (!boxes)
                boxes.emplace(*placed, inTheWay);
            for (const qsizetype j : boxes->near(rect.top(), rect.bottom())) {
                if (j != i)
                    lookAt(j);
            }
            rect.moveTop(top);
            if (inTheWay(i))
                boxes->moved(i, object.rect, rect);
            object.rect = rect;
        }
    }

    // conditionAccount: where the work of the object's visibility condition is booked.
    void placeObject(const ReportObject& object, QPointF origin, QList<PlacedObject>* out, bool inBand,
                     int conditionAccount)
    {
        if (!spend(reportLayoutObjectWork))
            return;
        QString problem;
        bool shown = false;
        {
            const WorkBooking booking(&m_meter, conditionAccount);
            shown = reportConditionHolds(object.visibleIf, m_scope, &problem);
        }
        if (!shown) {
            if (!problem.isEmpty())
                fail(problem);
            return;
        }
        PlacedObject placed;
        placed.object = object;
        placed.rect = object.rect.translated(origin);
        switch (object.type) {
        case ReportObject::Type::Line:
            break;
        case ReportObject::Type::Text:
            placed.text = expandReportText(object.text, object.format, m_scope, &problem);
            if (problem.isEmpty() && spend(0))
                m_fits.fit(&placed);
            break;
        case ReportObject::Type::Picture:
            placed.text = expandReportText(object.text, {}, m_scope, &problem);
            if (!placed.text.isEmpty() && problem.isEmpty())
                placed.picture = picture(placed.text, placed.rect.size(), &problem);
            break;
        case ReportObject::Type::Barcode:
            placed.text = expandReportText(object.text, {}, m_scope, &problem);
            if (!placed.text.isEmpty() && problem.isEmpty() &&
                spend(qint64(placed.text.size()) * reportLayoutBarcodeLetterWork)) {
                if (encodeBarcode(object.barcodeType, placed.text, &placed.barcode, &problem)) {
                    // Band objects lie at the band's origin until the band is placed; page objects where they print.
                    const QMarginsF& margins = m_report.page.margins;
                    const bool onPage = !inBand;
                    double low = 0;
                    double high = 0;
                    double offset = 0;
                    if (turned(object)) {
                        low = onPage ? margins.top() : 0;
                        high = low + m_report.page.height - margins.top() - margins.bottom();
                        offset = onPage ? 0 : std::nan("");
                    } else {
                        low = onPage ? margins.left() : 0;
                        high = low + m_report.page.width - margins.left() - margins.right();
                        offset = onPage ? 0 : margins.left();
                    }
                    placeBarcode(&placed, low, high, offset, &problem);
                }
            }
            break;
        }
        if (!problem.isEmpty()) {
            fail(problem);
            return;
        }
        if (!spend(0))
            return;
        out->append(std::move(placed));
    }

    // A picture file as the report prints it, at the size of its box: decoded beside the window and kept between
    // layouts by the file's content, shared by every place that prints it; one not decoded yet prints as nothing. A
    // layout pays for each picture file the same whether it is ready or not, and for its pixels once they are known,
    // from the pictures' own allowance.
    QImage picture(const QString& file, QSizeF box, QString* problem)
    {
        const QString path =
            file.startsWith(u':') ? file : QDir::current().absoluteFilePath(QDir::fromNativeSeparators(file));
        const QSize dots = reportPictureDots(box);
        const QString key = QStringLiteral("%1 %2 %3").arg(dots.width()).arg(dots.height()).arg(path);
        const auto found = m_pictures.constFind(key);
        if (found != m_pictures.cend())
            return found.value();
        QImage image;
        if (reportPictureFileExists(path) && spendOnPictures(reportPictureWork, file, problem)) {
            ReportPicture decoded = reportPicture(path, file, dots, m_meter.picturePixelsLeft());
            m_meter.holdPicturePixels(decoded.pixels);
            if (!decoded.refusal.isEmpty())
                *problem = decoded.refusal;
            else if (spendOnPictures(reportPicturePixelsWork(decoded.image), file, problem))
                image = std::move(decoded.image);
        }
        m_pictures.insert(key, image);
        return image;
    }

    // Spends on the meter for the picture file, as spend does; once the pictures' own allowance is spent, problem
    // says so, naming it.
    bool spendOnPictures(qint64 units, const QString& file, QString* problem)
    {
        if (m_meter.spendOnPictures(units) && m_error.isEmpty())
            return true;
        if (!m_meter.exhausted() && m_meter.picturesOverAllowance())
            *problem = reportPicturesOverAllowance(file);
        else
            fail(QString());
        return false;
    }

    // Rows between two questions to keepGoing in a step that goes over every row.
    static constexpr int AskEveryRows = 1024;

    const ReportTemplate& m_report;
    const ReportPageTaker& m_takePage;
    const std::function<bool()>& m_keepGoing;
    ReportScope m_scope;
    const ReportBand* m_master = nullptr;
    const ReportDataSet* m_masterRows = nullptr;
    QList<int> m_allRows;
    QList<Group> m_groups;
    ReportPage m_page;
    int m_pageCount = 0;
    qint64 m_rowsLaidOut = 0;
    bool m_stopped = false;
    ReportMeter m_meter;
    FitCache m_fits;
    WidestLines m_widest;
    QList<int> m_pageObjectAccounts; // the meter's account of each page object placed
    qint64 m_lastRowsId = AllRows;
    QHash<QString, QImage> m_pictures;
    // A page object as it was placed on the page before, with what its expressions gave there.
    struct PageObjectSeen
    {
        bool valid = false;
        bool shown = false;
        QString text;
        std::optional<PlacedObject> placed;
    };
    QList<PageObjectSeen> m_pageObjectsSeen;
    QList<PlacedObject> m_pageObjectsPlaced;
    double m_y = 0;
    bool m_pageHasContent = false;
    QString m_error;
};

} // namespace

bool layoutReportPages(const ReportTemplate& report, const ReportData& data, const QDateTime& now,
                       const ReportPageTaker& takePage, QString* error, const std::function<bool()>& keepGoing,
                       ReportLayoutWork* work)
{
    Layouter layouter(report, data, now, takePage, keepGoing);
    return layouter.run(error, work);
}

bool layoutReport(const ReportTemplate& report, const ReportData& data, const QDateTime& now, ReportDocument* document,
                  QString* error, ReportLayoutWork* work)
{
    QList<ReportPage> pages;
    const bool done = layoutReportPages(
        report, data, now,
        [&](ReportPage& page) {
            pages.append(std::move(page));
            return true;
        },
        error, {}, work);
    if (done)
        document->pages = pages;
    return done;
}

} // namespace karven
