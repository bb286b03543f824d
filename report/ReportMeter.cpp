/*
 * Prices a report layout in units of work: the budget from the count of master rows, the cost of
 * painting each placed object and a blank page, and the meter that books spending to one account
 * per band, object and visibility condition. Painting is priced by the dots an area covers at a
 * label printer's 203 dpi, clipped to the page, plus a fixed price per fill, stroke, line, letter
 * or bar. The constructor numbers the accounts in a fixed order and the three account lookups
 * compute numbers from that same order, so they must change together. After a layout,
 * costliestPart reads those accounts to name the costliest part in Turkish.
 */
#include "report/ReportMeter.h"

#include "report/ReportLayout.h"

#include "platform/QuotedText.h"

#include <algorithm>
#include <cmath>

namespace karven {

namespace {

// Dots of a label printer (203 per inch) along a millimetre.
constexpr double dotsPerMillimetre = 203 / 25.4;

// The units of painting the dots of rect that lie on the page.
qint64 coveredWork(const QRectF& rect, QSizeF page)
{
    // normalized turns a box with negative width or height around first; an empty or off-page
    // intersection is invalid and costs nothing.
    const QRectF on = rect.normalized().intersected(QRectF(QPointF(0, 0), page));
    if (!on.isValid())
        return 0;
    // Example: a 10 × 10 mm box is about 79.9 × 79.9 = 6 387 dots, which at 24 dots a unit is 266
    // units.
    const double units = on.width() * dotsPerMillimetre * on.height() * dotsPerMillimetre / reportPaintDotsPerUnit;
    // An infinite or NaN size costs nothing, and a huge finite one is capped at 1e15 so the
    // conversion to qint64 cannot overflow.
    return std::isfinite(units) ? qint64(std::min(units, 1e15)) : 0;
}

// A stroke of the pen's width along a line from one point to another: its dots, at most those of the box around it.
qint64 strokeWork(QPointF from, QPointF to, double width, QSizeF page)
{
    // A pen of negative width or thinner than one printer dot is priced as one dot wide.
    const double pen = std::max(std::abs(width), 25.4 / 203);
    // The box is widened by half the pen on every side, so a horizontal line still covers its
    // pen's height.
    const QRectF box = QRectF(from, to).normalized().adjusted(-pen / 2, -pen / 2, pen / 2, pen / 2);
    const double along = std::hypot(to.x() - from.x(), to.y() - from.y()) * dotsPerMillimetre;
    const double across = pen * dotsPerMillimetre;
    const double units = along * across / reportPaintDotsPerUnit;
    // The smaller stands: a diagonal pays its stroke's area rather than its whole box, and a line
    // partly off the page pays no more than its box's dots on the page. Example: a 50 mm line at
    // 0.25 mm is 399.6 × 2 dots, 33 units, plus 300.
    return reportPaintStrokeWork +
           std::min(coveredWork(box, page), std::isfinite(units) ? qint64(std::min(units, 1e15)) : qint64(0));
}

} // namespace

qint64 reportLayoutBudget(qint64 rows)
{
    // A negative row count gives the fixed work alone; 100 rows give 5 000 000 + 100 × 150 000 =
    // 20 000 000 units.
    return reportLayoutFixedWork + std::max<qint64>(0, rows) * reportLayoutWorkPerRow;
}

qint64 reportPaintWork(const PlacedObject& placed, QSizeF page)
{
    const ReportObject& object = placed.object;
    const QRectF& rect = placed.rect;
    qint64 work = reportPaintObjectWork + placed.text.size();
    // A frame, as the painter draws one around a text or a picture: the shadow's two fills, the fill, the sides.
    const auto frame = [&] {
        // The shadow is two strips s wide, offset by s, one below the box and one right of it.
        if (object.shadow > 0) {
            const double s = object.shadow;
            work += 2 * reportPaintFillWork +
                    coveredWork(QRectF(rect.left() + s, rect.bottom(), rect.width(), s), page) +
                    coveredWork(QRectF(rect.right(), rect.top() + s, s, rect.height()), page);
        }
        if (object.fill.isValid())
            work += reportPaintFillWork + coveredWork(rect, page);
        // Each side is a separate stroke with its own fixed price, so a full frame pays four.
        if (object.frame & FrameLeft)
            work += strokeWork(rect.topLeft(), rect.bottomLeft(), object.frameWidth, page);
        if (object.frame & FrameTop)
            work += strokeWork(rect.topLeft(), rect.topRight(), object.frameWidth, page);
        if (object.frame & FrameRight)
            work += strokeWork(rect.topRight(), rect.bottomRight(), object.frameWidth, page);
        if (object.frame & FrameBottom)
            work += strokeWork(rect.bottomLeft(), rect.bottomRight(), object.frameWidth, page);
    };
    switch (object.type) {
    case ReportObject::Type::Line:
        // A line object runs from its box's top-left corner to its bottom-right.
        work += strokeWork(rect.topLeft(), rect.bottomRight(), object.frameWidth, page);
        break;
    case ReportObject::Type::Text: {
        frame();
        // Each line is kept with its letters, measured again where it is placed and drawn; its glyphs cover about a
        // square of the font's size each (a large font costs its dots, wherever its box ends).
        const double size = std::max(1, object.font.pixelSize) * millimetresPerPixel;
        double top = rect.top();
        // Lines are stacked down from the box's top at one font size each, whether or not they
        // still lie in the box; an empty line pays only for being kept.
        for (const QString& line : placed.lines) {
            work += reportLayoutKeptLineWork + line.size();
            if (!line.isEmpty())
                work += reportPaintLineWork + line.size() * reportPaintLetterWork +
                        coveredWork(QRectF(rect.left(), top, line.size() * size, size), page);
            top += size;
        }
        break;
    }
    case ReportObject::Type::Picture:
        frame();
        // The frame is paid even when no picture was loaded; the picture's own fill only when one
        // was.
        if (!placed.picture.isNull())
            work += reportPaintFillWork + coveredWork(rect, page);
        break;
    case ReportObject::Type::Barcode:
        // A barcode pays for every bar and once for the dots of its whole box.
        work += qint64(placed.barcode.bars.size()) * reportPaintBarWork + coveredWork(rect, page);
        if (object.showText) {
            for (const BarcodeSymbol::Caption& caption : placed.barcode.captions)
                work += reportPaintLineWork + caption.text.size() * reportPaintLetterWork;
        }
        break;
    }
    return work;
}

qint64 reportPagePaintWork(QSizeF page)
{
    // Example: an 80 × 200 mm page covers about 1 022 000 dots, about 42 580 units.
    return coveredWork(QRectF(QPointF(0, 0), page), page);
}

ReportMeter::ReportMeter(const ReportTemplate& report, qint64 budget) : WorkMeter(budget), m_report(&report)
{
    // Example: with three page objects their block takes accounts 1 to 7 (its own, then object and
    // condition for each), so the first band starts at 8.
    int next = 1; // 0: the report's own steps
    m_firstAccount.append(next);
    next += 1 + 2 * int(report.pageObjects.size());
    for (const ReportBand& band : report.bands) {
        m_firstAccount.append(next);
        next += 1 + 2 * int(band.objects.size());
    }
}

int ReportMeter::bandAccount(qsizetype band) const
{
    // Band -1 maps to the page objects' block; any band out of range falls back to account 0, the
    // report's own.
    const qsizetype at = band + 1;
    return at >= 0 && at < m_firstAccount.size() ? m_firstAccount.at(at) : 0;
}

int ReportMeter::objectAccount(qsizetype band, qsizetype object) const
{
    const int first = bandAccount(band);
    // Objects take the odd offsets after their band's own account and conditions the even ones:
    // with the band at 8, object 0 is 9 and its condition 10.
    return first > 0 && object >= 0 ? first + 1 + 2 * int(object) : first;
}

int ReportMeter::conditionAccount(qsizetype band, qsizetype object) const
{
    const int first = bandAccount(band);
    return first > 0 && object >= 0 ? first + 2 + 2 * int(object) : first;
}

QString ReportMeter::costliestPart() const
{
    if (!m_report)
        return {};
    // -2 means nothing found; a band replaces it only by spending more than zero and more than any
    // earlier one, so a tie keeps the earlier.
    qsizetype costliest = -2;
    qint64 most = 0;
    for (qsizetype band = -1; band < m_report->bands.size(); ++band) {
        const qsizetype objects = band < 0 ? m_report->pageObjects.size() : m_report->bands.at(band).objects.size();
        qint64 spent = spentOn(bandAccount(band));
        for (qsizetype i = 0; i < objects; ++i)
            spent += spentOn(objectAccount(band, i)) + spentOn(conditionAccount(band, i));
        if (spent > most) {
            most = spent;
            costliest = band;
        }
    }
    if (costliest < -1)
        return {};
    const QList<ReportObject>& objects = costliest < 0 ? m_report->pageObjects : m_report->bands.at(costliest).objects;
    qsizetype object = -1;
    qint64 objectSpent = 0;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const qint64 spent = spentOn(objectAccount(costliest, i)) + spentOn(conditionAccount(costliest, i));
        // An object is named only when it spent more than half of its band's total, which at most
        // one object can.
        if (2 * spent > most) {
            object = i;
            objectSpent = spent;
        }
    }
    QString band;
    QString inBand;
    if (costliest < 0) {
        band = QStringLiteral("sayfa nesneleri");
        inBand = QStringLiteral("sayfadaki");
    } else if (const QString& name = m_report->bands.at(costliest).name; !name.isEmpty()) {
        band = QStringLiteral("\"%1\" bandı").arg(quotedPiece(name));
        inBand = QStringLiteral("\"%1\" bandındaki").arg(quotedPiece(name));
    } else {
        band = QStringLiteral("%1. bant").arg(costliest + 1);
        inBand = QStringLiteral("%1. banttaki").arg(costliest + 1);
    }
    if (object < 0)
        return band;
    const ReportObject& o = objects.at(object);
    // The condition, when it spent most of the object's work: the object itself may print little.
    const bool condition = 2 * spentOn(conditionAccount(costliest, object)) > objectSpent;
    // "nesnesi", or "nesnesinin" before its condition.
    const auto noun = [condition](const char* itself, const char* itsCondition) {
        return QString::fromUtf8(condition ? itsCondition : itself);
    };
    QString what;
    // An object is named by its own name, else by its text together with its type's word, else by
    // its position.
    if (!o.name.isEmpty())
        what = QStringLiteral("\"%1\" ").arg(quotedPiece(o.name)) + noun("nesnesi", "nesnesinin");
    else if (o.type == ReportObject::Type::Picture)
        what = QStringLiteral("\"%1\" ").arg(quotedPiece(o.text)) + noun("resmi", "resminin");
    else if (o.type == ReportObject::Type::Barcode)
        what = QStringLiteral("\"%1\" ").arg(quotedPiece(o.text)) + noun("barkodu", "barkodunun");
    else if (o.type == ReportObject::Type::Text)
        what = QStringLiteral("\"%1\" ").arg(quotedPiece(o.text)) + noun("metni", "metninin");
    else
        what = QStringLiteral("%1. ").arg(object + 1) + noun("nesne", "nesnenin");
    if (condition)
        what += QStringLiteral(" görünürlük koşulu \"%1\"").arg(quotedPiece(o.visibleIf));
    return inBand + u' ' + what;
}

} // namespace karven
