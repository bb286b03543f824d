#pragma once

#include "report/Barcode.h"
#include "report/ReportData.h"
#include "report/ReportMeter.h"
#include "report/ReportTemplate.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

namespace karven {

class TextFitter;

// One object as it stands on a laid-out page.
struct PlacedObject
{
    ReportObject object; // its style as printed: the template's, with a figure's font shrunk to fit
    QRectF rect;         // mm from the page's top-left corner, after stretching and shifting
    QString text;        // text objects: the whole text; barcodes: the encoded data; pictures: the file
    QStringList lines;   // text objects: the lines printed, wrapped and (names only) elided to the box
    BarcodeSymbol barcode;
    QImage picture;
};

struct PlacedBand
{
    ReportBand::Kind kind = ReportBand::Kind::MasterData;
    QString name;
    QRectF rect;
};

struct ReportPage
{
    QSizeF size; // mm
    QList<PlacedBand> bands;
    QList<PlacedObject> objects;

    // The first text object whose text equals text, or null.
    const PlacedObject* findText(const QString& text) const;
    QStringList texts() const;
};

struct ReportDocument
{
    QList<ReportPage> pages;
};

// What a layout spent, for the checks and the benchmark that compare templates by their work.
struct ReportLayoutWork
{
    qint64 used = 0;
    qint64 budget = 0;
    bool overBudget = false; // the layout stopped because the budget (or its pictures' allowance) was spent
    qint64 rows = 0;         // the master rows laid out, up to where it stopped
    qint64 pictures = 0;     // what the pictures spent of their own allowance (reportLayoutPictureWork), not in used
};

// Lays the template out over the data into pages. now gives [Date] and [Time]. A template that names
// a data set, band or function that does not exist, or a barcode that cannot be encoded or is too long for
// the printable width at bars that scan, or that needs more work than the budget allows, gives false and a Turkish
// error text. work, when given, tells what the layout spent.
bool layoutReport(const ReportTemplate& report, const ReportData& data, const QDateTime& now, ReportDocument* document,
                  QString* error, ReportLayoutWork* work = nullptr);

// How far each of a band's objects moves down when objects above it grew: by the most that one grew whose design box
// lies above it (its bottom at or over the object's top) and overlaps its width. design: the boxes as the template
// gives them; growth: how much each grew.
// meter, when given, is spent on for the boxes compared.
QList<double> reportShiftsUnderGrowth(const QList<QRectF>& design, const QList<double>& growth,
                                      WorkMeter* meter = nullptr);

// Pairs of a band's objects compared while laying out, in every thread: tests read it to see that a band's cost
// grows with its objects, not with their pairs.
qint64 reportLayoutPairsCompared();

// Takes each page of a layout as soon as it is complete, in order, and may move it away; false stops the layout
// there (the user cancelled).
using ReportPageTaker = std::function<bool(ReportPage& page)>;

// Lays the report out as layoutReport does, handing the pages to takePage one by one, so that a report of thousands of
// pages is never held whole. A stop by takePage gives false with an empty error text; after a failure the pages
// handed so far are not the report (the caller drops them). keepGoing, when given, is asked within the long steps
// between two pages (the group keys of every row, a sum over every row): false stops the layout as takePage does.
bool layoutReportPages(const ReportTemplate& report, const ReportData& data, const QDateTime& now,
                       const ReportPageTaker& takePage, QString* error, const std::function<bool()>& keepGoing = {},
                       ReportLayoutWork* work = nullptr);

// Asked as a long report's work reaches each page (1 for the first): false stops the work there, as "İptal" does.
using ReportKeepGoing = std::function<bool(int page)>;

// The font a template's font stands for; Windows families become their metric-compatible Liberation
// faces, so measuring and printing give the same lines everywhere.
QFont reportQFont(const ReportFont& font);

constexpr double millimetresPerPixel = 25.4 / 96;

// A figure on a printout shrinks down to this size before its band grows to make room for it.
constexpr int minimumPrintPixelSize = 7;

// One dot of a 203-dpi label printer, the coarsest a shop's label printer prints. A barcode's narrowest bar is a
// whole number of these dots and at least two of them (0.25 mm): narrower or uneven bars do not scan.
constexpr double labelPrinterDot = 25.4 / 203;
constexpr int minimumBarcodeDots = 2;

// One printed line of a text object.
struct ReportTextLine
{
    QString text;
    QRectF frameRect;    // mm in the object's own frame (turned with its text), as wide and high as the line
    double baseline = 0; // mm from the frame's top
    QRectF pageRect;     // the same rectangle on the page
};

// Fits a placed text object's text into its box, as a laid-out page prints it: the lines and, for a figure
// or a caption that needs it, a smaller font; the box grows downwards where the text needs more lines. fitter, when
// given, fits (and spends on its meter).
void fitPlacedText(PlacedObject* placed, TextFitter* fitter = nullptr);

// Where the lines of a placed text object are printed, aligned in its box as the object says. meter, when given, is
// spent on for measuring the lines (as TextWidths spends). fromTop and toTop (mm from the frame's top), when given,
// leave out the lines that lie wholly outside them, found in one step: a tall text painted a strip at a time (a
// printer's driver) measures only the lines each strip shows.
QList<ReportTextLine> reportTextLines(const PlacedObject& placed, WorkMeter* meter = nullptr,
                                      double fromTop = -std::numeric_limits<double>::infinity(),
                                      double toTop = std::numeric_limits<double>::infinity());

} // namespace karven
