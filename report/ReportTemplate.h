#pragma once

#include <QColor>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>

namespace karven {

// A report layout: what a ".sablon" file holds and what the built-in templates build in code.
// All lengths are millimetres; font sizes are pixels at 96 per inch.

struct ReportFont
{
    QString family = QStringLiteral("Arial");
    int pixelSize = 13;
    bool bold = false;
    bool italic = false;

    bool operator==(const ReportFont&) const = default;
};

enum class ReportHAlign { Left, Center, Right };
enum class ReportVAlign { Top, Center, Bottom };
// Auto: EAN-13 for thirteen digits with a valid check digit (a shop's usual barcode, and far narrower),
// Code 128 for anything else.
enum class BarcodeType { Code128, Ean13, Auto };

// Which sides of an object's box carry a frame line.
enum ReportFrameSide : unsigned {
    FrameNone = 0,
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15
};

struct ReportObject
{
    enum class Type { Text, Line, Picture, Barcode };

    Type type = Type::Text;
    QString name;
    // Position within its band (or within the printable area for page objects). A line runs from the
    // top-left to the bottom-right corner: a zero height gives a horizontal rule.
    QRectF rect;

    // Text: literal parts with [expressions]; a barcode's data and a picture's file name use the same form.
    QString text;
    // "%2.2n" prints numbers with two decimals and thousands separators; empty prints them as they are.
    QString format;
    ReportFont font;
    QColor color = Qt::black;
    QColor fill; // invalid: no fill
    ReportHAlign hAlign = ReportHAlign::Left;
    ReportVAlign vAlign = ReportVAlign::Top;
    bool wordWrap = false;
    bool stretch = false; // grows downwards with its text
    unsigned frame = FrameNone;
    double frameWidth = 0.26; // one pixel at 96 per inch
    QColor frameColor = Qt::black;
    double shadow = 0; // width of a grey drop shadow, 0 for none
    int rotation = 0;  // 0, 90, 180 or 270 degrees counter-clockwise
    // Printed only when this expression gives a non-empty, non-zero value; empty: always printed.
    QString visibleIf;

    // Barcode: the bars follow the data; moduleWidth is the narrowest bar.
    BarcodeType barcodeType = BarcodeType::Code128;
    bool showText = true;
    double moduleWidth = 25.4 / 96;

    bool operator==(const ReportObject&) const = default;
};

struct ReportBand
{
    enum class Kind { ReportTitle, PageHeader, GroupHeader, MasterData, GroupFooter, Footer, PageFooter };

    Kind kind = Kind::MasterData;
    QString name;
    double height = 0;
    QList<ReportObject> objects;
    QString dataSet;        // master data: the data set whose rows it prints
    QString condition;      // group header: a new group starts whenever this expression changes
    QString group;          // group footer: the name of its group header
    double spaceBefore = 0; // empty space above the band each time it is printed
    QString visibleIf;

    bool operator==(const ReportBand&) const = default;
};

struct ReportPageSetup
{
    double width = 210;
    double height = 297;
    QMarginsF margins{10, 10, 10, 10};
    bool endless = false; // one page as long as its content (receipt roll)

    bool operator==(const ReportPageSetup&) const = default;
};

struct ReportTemplate
{
    QString name;
    ReportPageSetup page;
    // Objects placed on every page at fixed positions, relative to the printable area's corner.
    QList<ReportObject> pageObjects;
    QList<ReportBand> bands;

    bool operator==(const ReportTemplate&) const = default;
};

// Small builders that keep the built-in layouts readable.
ReportObject reportText(QRectF rect, const QString& text, int pixelSize = 13, bool bold = false,
                        ReportHAlign align = ReportHAlign::Left);
ReportObject reportLine(double left, double top, double width, double height = 0);
ReportBand reportBand(ReportBand::Kind kind, const QString& name, double height, QList<ReportObject> objects = {});
// Font pixel size of a size given in points, at 96 per inch.
int pixelsFromPoints(double points);

} // namespace karven
