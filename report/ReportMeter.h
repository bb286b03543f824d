#pragma once

#include "report/ReportPictureDecoder.h"
#include "report/ReportTemplate.h"

#include "platform/WorkMeter.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <limits>

namespace karven {

struct PlacedObject;

// What a report costs, counted in units of work, not in time, so that a template and its data give the same answer on
// every machine and on every run. The layout makes one meter and hands it to every step that spends: the text fitting
// (TextFitter), the expressions (ReportScope::meter), the pictures and the layout's own steps; what painting the pages
// will cost is spent as each object is kept on its page. A layout may spend reportLayoutFixedWork and
// reportLayoutWorkPerRow for every row of its master data (a receipt's cart lines); one that needs more stops where it
// stands and fails with a Turkish text that names the band or object that spent most. A unit is about 17 ns of one
// core at most, for every step priced here (the benchmark's ReceiptLayout cases show the costliest shapes), so a
// 100-line receipt lays out and prints within half a second and a 1 000-line one within about 2 s.
inline constexpr qint64 reportLayoutFixedWork = 5'000'000;
inline constexpr qint64 reportLayoutWorkPerRow = 150'000;

// The units a layout over the given number of master rows may spend.
qint64 reportLayoutBudget(qint64 rows);

// The price of each step, in units.
//
// Fitting a text (platform/TextFit.h): textFitCallWork a fitting and a unit a letter of its text, textFitAttemptWork a
// size tried; a letter looked through 1, a letter shaped textFitShapedLetterWork and each shaping textFitMeasureWork
// more; a short text looked up textWidthsLookupWork more than its letters. A fit reused for the same text in the same
// box costs its letters and one.
//
// Expressions (report/ReportExpression.cpp): to start and for each letter read; a SUM more (its argument's context is
// found), and each row a SUM or COUNT visits.
inline constexpr qint64 reportExpressionWork = 32;
inline constexpr qint64 reportExpressionLetterWork = 2;
inline constexpr qint64 reportAggregateWork = 150;
inline constexpr qint64 reportAggregateRowWork = 4;

// The layout's own steps: an object placed (or a page object looked at), two boxes compared, a band and a page laid
// out, a row of the master data gone through, and a letter encoded as bars.
inline constexpr qint64 reportLayoutObjectWork = 256;
inline constexpr qint64 reportLayoutPairWork = 8;
inline constexpr qint64 reportLayoutBandWork = 128;
inline constexpr qint64 reportLayoutPageWork = 1'000;
inline constexpr qint64 reportLayoutRowWork = 16;
inline constexpr qint64 reportLayoutBarcodeLetterWork = 96;

// A picture, the same whether it was decoded now, kept from an earlier layout or not ready yet
// (report/ReportPictures.h): each picture file as much as starting its decoder process and decoding a logo there takes
// (30 ms and a few), and each pixel kept at the printed size, so that what they hold in memory is bounded.
inline constexpr qint64 reportPictureWork = 2'000'000;
inline constexpr qint64 reportPicturePixelWork = 2;
// What a layout's pictures cost is not the sale's: they are decoded beside the window before a receipt prints them,
// and a layout only looks them up. So they are paid from an allowance of their own that does not grow with the rows:
// their files and kept pixels at most reportLayoutPictureWork units (about nine files), and the pictures decoded hold
// at most reportPictureMostPixels pixels together (one photo as large as a picture may be). A receipt with a few
// pictures is then as welcome at one line as at a hundred.
inline constexpr qint64 reportLayoutPictureWork = reportLayoutFixedWork + 100 * reportLayoutWorkPerRow;

// Keeping an object on its page and painting it there, to a PDF or a printer's image (reportPaintWork): each object,
// each line of text (drawn when it holds a letter) with a unit for each of its letters, each bar of a barcode, each
// fill (a shadow's two, a fill) and each side of a frame or line drawn, and the dots a page, a fill, a stroke, a line's
// letters or a picture cover at a label printer's 203 dpi, reportPaintDotsPerUnit to a unit.
inline constexpr qint64 reportPaintObjectWork = 100;
inline constexpr qint64 reportLayoutKeptLineWork = 24;
inline constexpr qint64 reportPaintLineWork = 800;
inline constexpr qint64 reportPaintLetterWork = 24;
inline constexpr qint64 reportPaintBarWork = 320;
inline constexpr qint64 reportPaintFillWork = 360;
inline constexpr qint64 reportPaintStrokeWork = 300;
inline constexpr qint64 reportPaintDotsPerUnit = 24;

// What keeping a placed object on a page and painting it costs, on the page of the given size (mm), which clips it.
qint64 reportPaintWork(const PlacedObject& placed, QSizeF page);
// What a page of the given size (mm) costs to paint before its objects: its dots made white.
qint64 reportPagePaintWork(QSizeF page);

// The layout's meter: beside the units, what each band and object of the template spent, so that a refusal can name
// the part that costs the work.
class ReportMeter : public WorkMeter
{
public:
    explicit ReportMeter(qint64 budget = std::numeric_limits<qint64>::max()) : WorkMeter(budget) {}
    ReportMeter(const ReportTemplate& report, qint64 budget);

    // The account of a band's own work, of one of its objects, and of that object's visibility condition; band -1: the
    // page objects.
    int bandAccount(qsizetype band) const;
    int objectAccount(qsizetype band, qsizetype object) const;
    int conditionAccount(qsizetype band, qsizetype object) const;

    // The part that spent most, in Turkish words ("\"MasterData1\" bandı", "\"MasterData1\" bandındaki \"Barkod1\"
    // barkodu"): the band whose objects and own steps spent most, or the one of its objects that spent most of that,
    // when it spent more than half, or that object's visibility condition when it spent most of the object's work;
    // empty before anything was booked to a band or object.
    QString costliestPart() const;

    // Spends units on the pictures from their own allowance, not from the budget; false once it is spent.
    bool spendOnPictures(qint64 units)
    {
        m_pictureWork += units;
        return m_pictureWork <= reportLayoutPictureWork && !exhausted();
    }
    bool picturesOverAllowance() const { return m_pictureWork > reportLayoutPictureWork; }
    qint64 pictureWork() const { return m_pictureWork; }
    // The pixels the pictures decoded so far may still be joined by, and those of one more.
    qint64 picturePixelsLeft() const { return reportPictureMostPixels - m_picturePixels; }
    void holdPicturePixels(qint64 pixels) { m_picturePixels += pixels; }

private:
    const ReportTemplate* m_report = nullptr;
    // The page objects first, then every band: its own account, then for each object its own and its condition's.
    QList<int> m_firstAccount;
    qint64 m_pictureWork = 0;
    qint64 m_picturePixels = 0;
};

} // namespace karven
