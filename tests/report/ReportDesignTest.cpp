/*
 * Exercises ReportDesign, the edit model behind the template designer, without any widgets. A
 * design wraps a ReportTemplate and keeps a selection: either an object, given as band and index
 * with band -1 meaning the page, or a band alone. Each setter, move, drag, add and remove becomes
 * one undo step, and the undo steps drive isModified. Geometry is in millimetres: objectRect and
 * bandRect place items on the canvas, objectAt and gripAt hit-test points, and moves snap to
 * half-millimetre steps clamped to the printable area. Saving goes through designFileName, which
 * admits only names in the working folder, and loadReportTemplate must read each saved file back
 * equal to the design.
 */
#include "report/ReportDesign.h"

#include "ReportTestSupport.h"

#include "report/BuiltinReports.h"
#include "report/ReportData.h"
#include "report/ReportTemplateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Compares all four edges within 1e-9 mm, so floating-point error from translation and snapping
// does not fail a test. The what argument labels the failing case.
void expectRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-9) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 1e-9) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9) << what;
}

} // namespace

TEST(ReportDesign, NewTemplateIsAnA4PortraitPageWithTenMillimetreMargins)
{
    ReportDesign design;
    const ReportTemplate& report = design.report();
    EXPECT_EQ(report.page.width, 210);
    EXPECT_EQ(report.page.height, 297);
    EXPECT_FALSE(report.page.endless);
    EXPECT_EQ(report.page.margins, QMarginsF(10, 10, 10, 10));
    EXPECT_TRUE(report.bands.isEmpty());
    EXPECT_TRUE(report.pageObjects.isEmpty());
    EXPECT_FALSE(design.isModified());
    EXPECT_TRUE(design.fileName().isEmpty());

    // Without bands a new object stands on the page, in Arial 13 pixels, at the printable area's corner.
    const DesignObjectRef text = design.addObject(ReportObject::Type::Text);
    // No band exists or is selected, so the object goes into the page list as band -1, index 0.
    EXPECT_EQ(text, (DesignObjectRef{-1, 0}));
    EXPECT_EQ(design.selection(), text);
    EXPECT_EQ(design.selectedObject()->font, ReportFont{});
    EXPECT_EQ(design.selectedObject()->font.pixelSize, 13);
    // Object rects are relative to the printable area, so the canvas rect adds the 10 mm margins
    // to the default 30 by 5 mm box.
    expectRect(design.objectRect(text), QRectF(10, 10, 30, 5), "new text");
    EXPECT_TRUE(design.isModified());
}

TEST(ReportDesign, BandsStackFromTheTopMarginAtTheirHeights)
{
    ReportDesign design(receiptReport());
    const ReportTemplate& report = design.report();
    double top = report.page.margins.top();
    for (int band = 0; band < report.bands.size(); ++band) {
        // Each band spans the printable width, 0.5 mm in from the left edge of the 58 mm roll, and
        // starts where the band above it ends.
        expectRect(design.bandRect(band), QRectF(0.5, top, 57, report.bands.at(band).height), "band");
        EXPECT_EQ(design.bandAt(design.bandRect(band).center()), band);
        top += report.bands.at(band).height;
    }
    // The roll is as long as its bands, not the nominal 297 mm.
    EXPECT_DOUBLE_EQ(design.canvasSize().height(), top + report.page.margins.bottom());
    EXPECT_DOUBLE_EQ(design.canvasSize().width(), 58);

    const DesignObjectRef total = receiptTotal(report);
    ASSERT_TRUE(total.isValid());
    const QRectF rect = design.objectRect(total);
    expectRect(rect,
               design.report()
                   .bands.at(total.band)
                   .objects.at(total.index)
                   .rect.translated(design.bandRect(total.band).topLeft()),
               "total");
    // Hit-testing the centre of the total's canvas rect returns the same reference.
    EXPECT_EQ(design.objectAt(rect.center(), 1), total);
    // A horizontal rule is found within the tolerance, not only on its zero-height box; what lies exactly
    // under a point comes first.
    const DesignObjectRef rule{total.band, 0};
    ASSERT_EQ(design.object(rule)->type, ReportObject::Type::Line);
    // Half a millimetre above the line's centre still finds the line. Half a millimetre below, the
    // object at index 2 lies directly under the point, so it wins over the line's tolerance.
    EXPECT_EQ(design.objectAt(design.objectRect(rule).center() - QPointF(0, 0.5), 1), rule);
    EXPECT_EQ(design.objectAt(design.objectRect(rule).center() + QPointF(0, 0.5), 1), (DesignObjectRef{total.band, 2}));
    EXPECT_FALSE(design.objectAt(QPointF(-5, -5), 1).isValid());

    // A sheet keeps its size, unless its bands run past it (the label's band is higher than the label).
    EXPECT_DOUBLE_EQ(ReportDesign(shelfLabelReport()).canvasSize().height(), 100);
    // The label's 40 mm band plus its 3.3 mm top and bottom margins is taller than the sheet, so
    // the canvas grows to fit.
    EXPECT_DOUBLE_EQ(ReportDesign(barcodeLabelReport()).canvasSize().height(), 3.3 + 40 + 3.3);
}

TEST(ReportDesign, DragMovesInHalfMillimetreStepsAndTheBandGrowsToHoldTheObject)
{
    ReportDesign design(receiptReport());
    const DesignObjectRef total = receiptTotal(design.report());
    const ReportObject before = *design.object(total);
    const double bandHeight = design.report().bands.at(total.band).height;

    design.select(total);
    const QPointF start = design.objectRect(total).center();
    ASSERT_EQ(design.gripAt(start, 1), DesignGrip::Body);
    design.beginDrag(DesignGrip::Body, start);
    // This first move is only an intermediate position; only the final offset counts.
    design.dragTo(start + QPointF(0.2, 2.6));
    design.dragTo(start + QPointF(-0.2, 5.1));
    design.endDrag();

    const ReportObject& after = *design.object(total);
    EXPECT_DOUBLE_EQ(after.rect.left(), before.rect.left());
    // The final offset (-0.2, 5.1) snaps to (0, 5), so the top goes from 2.3 to 7.3 and the left
    // edge stays where it was.
    EXPECT_DOUBLE_EQ(after.rect.top(), 7.3);
    EXPECT_EQ(after.rect.size(), before.rect.size());
    // The total is 3.7 mm high, so its bottom at 7.3 + 3.7 = 11 mm forces the band to 11 mm.
    EXPECT_DOUBLE_EQ(design.report().bands.at(total.band).height, 11);
    EXPECT_TRUE(design.isModified());

    // The whole drag is one step back, band height included.
    design.undo();
    // Equality with a freshly built receipt shows that undo restored the object and the band
    // height together.
    EXPECT_TRUE(design.report() == receiptReport());
    EXPECT_DOUBLE_EQ(design.report().bands.at(total.band).height, bandHeight);
    EXPECT_FALSE(design.canUndo());
    EXPECT_FALSE(design.isModified());

    // A drag that ends where it began leaves nothing to undo.
    design.beginDrag(DesignGrip::Body, start);
    design.dragTo(start + QPointF(3, 3));
    // (0.1, -0.1) snaps to no movement at all, so endDrag records no step despite the intermediate
    // move.
    design.dragTo(start + QPointF(0.1, -0.1));
    design.endDrag();
    EXPECT_FALSE(design.canUndo());
}

TEST(ReportDesign, ObjectsStayWithinThePrintableArea)
{
    struct Case
    {
        const char* what;
        QPointF by;
        QPointF topLeft;
    };
    // The total is 18 mm wide at 39 mm of a 57 mm printable width, 2.3 mm from its band's top.
    for (const Case& c : {Case{"left edge", {-50, 0}, {0, 2.3}}, Case{"right edge", {10, 0}, {39, 2.3}},
                          Case{"band top", {0, -10}, {39, 0}}, Case{"step", {-2.5, 1.5}, {36.5, 3.8}}}) {
        // Each case uses a fresh design so that clamps from one case do not carry into the next.
        ReportDesign design(receiptReport());
        const DesignObjectRef total = receiptTotal(design.report());
        design.select(total);
        design.moveSelected(c.by.x(), c.by.y());
        EXPECT_NEAR(design.selectedObject()->rect.left(), c.topLeft.x(), 1e-9) << c.what;
        EXPECT_NEAR(design.selectedObject()->rect.top(), c.topLeft.y(), 1e-9) << c.what;
    }

    // An object on the page stays above its bottom margin.
    ReportDesign page;
    page.addObject(ReportObject::Type::Barcode);
    page.moveSelected(500, 500);
    // On A4 the printable area is 190 by 277 mm, so the 30 by 15 mm barcode stops at 190 - 30 =
    // 160 and 277 - 15 = 262.
    expectRect(page.selectedObject()->rect, QRectF(160, 262, 30, 15), "page object");
}

TEST(ReportDesign, GripsResizeWithinLimits)
{
    struct Case
    {
        const char* what;
        ReportObject::Type type;
        DesignGrip grip;
        QPointF by;
        QRectF expected; // relative to the printable area; new objects start at (0, 0), 30 wide
    };
    // Worked cases: dragging a left grip 45 mm across a 30 mm box would invert it, so the width
    // stops at 1 mm with left at 29. A 400 mm right drag stops at the 190 mm printable width. A
    // flat line ignores vertical resizing, and its 12.3 mm stretch snaps to 12.5, giving 42.5.
    const Case cases[]{
        {"bottom right", ReportObject::Type::Text, DesignGrip::BottomRight, {10, 4}, {0, 0, 40, 9}},
        {"left keeps a millimetre", ReportObject::Type::Text, DesignGrip::Left, {45, 0}, {29, 0, 1, 5}},
        {"top left", ReportObject::Type::Barcode, DesignGrip::TopLeft, {5, 5}, {5, 5, 25, 10}},
        {"right stops at the margin", ReportObject::Type::Text, DesignGrip::Right, {400, 0}, {0, 0, 190, 5}},
        {"a flat line stays flat", ReportObject::Type::Line, DesignGrip::Bottom, {0, 7}, {0, 0, 30, 0}},
        {"a flat line lengthens", ReportObject::Type::Line, DesignGrip::Right, {12.3, 0}, {0, 0, 42.5, 0}},
    };
    for (const Case& c : cases) {
        ReportDesign design;
        design.addObject(c.type);
        const QRectF r = design.objectRect(design.selection());
        // The drag starts from the rect's centre, so the offset decides the resize, not where the
        // press landed.
        design.beginDrag(c.grip, r.center());
        design.dragTo(r.center() + c.by);
        design.endDrag();
        expectRect(design.selectedObject()->rect, c.expected, c.what);
    }
}

TEST(ReportDesign, WhereAPressTakesHoldOfTheSelection)
{
    ReportDesign design;
    design.addObject(ReportObject::Type::Text);
    // The geometry is relative to the printable area; adding the 10 mm margins gives the canvas
    // corners quoted.
    design.setSelectedGeometry(QRectF(20, 20, 40, 20)); // page corner at (30, 30) to (70, 50)
    struct Case
    {
        QPointF at;
        DesignGrip grip;
    };
    // Points just outside an edge, such as (70.5, 50.5), still grab that corner or side. A point 5
    // mm to the right is beyond any grip.
    for (const Case& c : {Case{{30, 30}, DesignGrip::TopLeft}, Case{{70.5, 50.5}, DesignGrip::BottomRight},
                          Case{{50, 29.5}, DesignGrip::Top}, Case{{69.5, 40}, DesignGrip::Right},
                          Case{{50, 40}, DesignGrip::Body}, Case{{75, 40}, DesignGrip::None}}) {
        EXPECT_EQ(design.gripAt(c.at, 1), c.grip) << c.at.x() << "," << c.at.y();
    }
    // A small object still has a body to move it by.
    design.setSelectedGeometry(QRectF(20, 20, 2, 2));
    // On a 2 by 2 mm box the edge grips could cover the whole object, yet the centre must still
    // report Body.
    EXPECT_EQ(design.gripAt(QPointF(31, 31), 1), DesignGrip::Body);
    design.clearSelection();
    // With no selection there is nothing to grab, even over the object.
    EXPECT_EQ(design.gripAt(QPointF(31, 31), 1), DesignGrip::None);
}

TEST(ReportDesign, PropertyChangesAndTheirUndo)
{
    ReportDesign design(barcodeLabelReport());
    const ReportTemplate original = design.report();
    const DesignObjectRef name{0, 0};
    const DesignObjectRef barcode{0, 2};
    ASSERT_EQ(design.object(barcode)->type, ReportObject::Type::Barcode);

    design.select(name);
    QString error;
    // The unclosed bracket makes the text unparsable. The refusal leaves the object unchanged and
    // records no undo step.
    EXPECT_FALSE(design.setText(QStringLiteral("[frxDBDatasetURUNLER.\"UrunAdi\""), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Metin kullanılamaz: "))) << error.toStdString();
    EXPECT_FALSE(design.canUndo());
    EXPECT_TRUE(design.setText(QStringLiteral("Ürün: [frxDBDatasetURUNLER.\"UrunAdi\"]"), &error));
    design.setFontPixelSize(20);
    design.setBold(false);
    design.setAlignment(ReportHAlign::Right);
    design.setBarcodeType(BarcodeType::Ean13); // not a barcode: nothing to change
    const ReportObject& changed = *design.object(name);
    EXPECT_EQ(changed.text, QStringLiteral("Ürün: [frxDBDatasetURUNLER.\"UrunAdi\"]"));
    EXPECT_EQ(changed.font.pixelSize, 20);
    EXPECT_FALSE(changed.font.bold);
    EXPECT_EQ(changed.hAlign, ReportHAlign::Right);
    // The name object keeps the barcode type it had, so the call on a non-barcode made no step.
    EXPECT_EQ(changed.barcodeType, original.bands.at(0).objects.at(0).barcodeType);

    design.select(barcode);
    design.setBarcodeType(BarcodeType::Ean13);
    EXPECT_EQ(design.object(barcode)->barcodeType, BarcodeType::Ean13);
    design.setBarcodeType(BarcodeType::Ean13); // no change, no step

    // A band never ends above its lowest object.
    design.selectBand(0);
    design.setBandHeight(5);
    // The requested 5 mm is raised to 26.9 mm, the barcode's bottom edge.
    EXPECT_DOUBLE_EQ(design.report().bands.at(0).height, 26.9); // the barcode's bottom
    design.setBandHeight(45.25);
    EXPECT_DOUBLE_EQ(design.report().bands.at(0).height, 45.25);

    // Seven steps back in reverse order.
    for (int step = 0; step < 7; ++step) {
        ASSERT_TRUE(design.canUndo()) << step;
        design.undo();
    }
    EXPECT_FALSE(design.canUndo());
    EXPECT_TRUE(design.report() == original);
    EXPECT_FALSE(design.isModified());
}

TEST(ReportDesign, AddingAndRemovingObjects)
{
    ReportDesign design(receiptReport());
    const int footer = receiptTotal(design.report()).band;
    design.selectBand(footer);
    const qsizetype before = design.report().bands.at(footer).objects.size();
    // With a band selected, the new object goes into that band rather than onto the page.
    const DesignObjectRef barcode = design.addObject(ReportObject::Type::Barcode);
    EXPECT_EQ(barcode.band, footer);
    EXPECT_EQ(design.report().bands.at(footer).objects.size(), before + 1);
    // Names count up per type: Barkod1, then Barkod2.
    EXPECT_EQ(design.selectedObject()->name, QStringLiteral("Barkod1"));
    // The 15 mm height matches the default 15 mm height of a new barcode.
    EXPECT_DOUBLE_EQ(design.report().bands.at(footer).height, 15); // grew to hold it
    EXPECT_EQ(design.addObject(ReportObject::Type::Barcode).index, barcode.index + 1);
    EXPECT_EQ(design.selectedObject()->name, QStringLiteral("Barkod2"));

    design.removeSelected();
    // Two objects were added and one removed, leaving one more than at the start.
    EXPECT_EQ(design.report().bands.at(footer).objects.size(), before + 1);
    EXPECT_FALSE(design.selection().isValid());
    // Removing an object leaves its band selected.
    EXPECT_EQ(design.selectedBand(), footer);
    design.undo();
    design.undo();
    // The three undo steps reverse the removal and both additions.
    design.undo();
    EXPECT_TRUE(design.report() == receiptReport());
}

TEST(ReportDesign, SavedTemplatesLoadBackIdentical)
{
    ReportDesign receipt(receiptReport());
    receipt.select(receiptTotal(receipt.report()));
    receipt.moveSelected(0, 5);
    receipt.setFontPixelSize(15);

    ReportDesign label(barcodeLabelReport());
    label.select({0, 2});
    label.setBarcodeType(BarcodeType::Ean13);
    label.setSelectedGeometry(QRectF(1.25, 2.5, 33.33, 14));

    ReportDesign shelf(shelfLabelReport());
    shelf.select({-1, 0});
    shelf.setAlignment(ReportHAlign::Left);

    ReportDesign fresh;
    fresh.addObject(ReportObject::Type::Text);
    // A null error pointer is accepted here.
    fresh.setText(QStringLiteral("[Date] [Time]"), nullptr);
    fresh.addObject(ReportObject::Type::Line);
    fresh.addObject(ReportObject::Type::Barcode);
    fresh.moveSelected(12.5, 40);

    struct Case
    {
        const char* chosen;
        const char* file;
        ReportDesign* design;
    };
    for (const Case& c : {Case{"fis2", "fis2.sablon", &receipt}, Case{"etiket.sablon", "etiket.sablon", &label},
                          Case{"raf", "raf.sablon", &shelf}, Case{"yeni", "yeni.sablon", &fresh}}) {
        QString error;
        // Every design has been edited, so saving must clear the modified flag.
        ASSERT_TRUE(c.design->isModified()) << c.file;
        ASSERT_TRUE(c.design->saveAs(QString::fromLatin1(c.chosen), &error)) << error.toStdString();
        // ".sablon" is appended to a chosen name that lacks it; "etiket.sablon" is kept as it is.
        EXPECT_EQ(c.design->fileName(), QString::fromLatin1(c.file));
        EXPECT_FALSE(c.design->isModified());
        ReportTemplate loaded;
        ASSERT_TRUE(loadReportTemplate(QString::fromLatin1(c.file), &loaded, &error)) << error.toStdString();
        // The round trip is exact, including the 33.33 mm width and the half-millimetre positions.
        EXPECT_TRUE(loaded == c.design->report()) << c.file;
        QFile::remove(QString::fromLatin1(c.file));
    }

    // Kaydet writes to the file the template came from.
    fresh.moveSelected(0, 1);
    QString error;
    ASSERT_TRUE(fresh.save(&error)) << error.toStdString();
    ReportTemplate loaded;
    ASSERT_TRUE(loadReportTemplate(QStringLiteral("yeni.sablon"), &loaded, &error));
    EXPECT_TRUE(loaded == fresh.report());
    QFile::remove(QStringLiteral("yeni.sablon"));

    ReportDesign unnamed;
    // A design that was never saved has no file, so save fails.
    EXPECT_FALSE(unnamed.save(&error));
}

TEST(ReportDesign, TemplatesAreSavedOnlyInTheWorkingFolder)
{
    QTemporaryDir elsewhere;
    const QString here = QDir::currentPath();
    struct Case
    {
        QString chosen;
        QString file; // empty: refused
    };
    // Accepted names are trimmed and keep their case, and any other extension gets ".sablon" added
    // after it. An absolute path inside the working folder shrinks to the bare file name. A name
    // that leaves the folder, names a subfolder, is blank or is the folder itself is refused with
    // an error.
    const Case cases[]{
        {QStringLiteral("fis2"), QStringLiteral("fis2.sablon")},
        {QStringLiteral(" fis2.sablon "), QStringLiteral("fis2.sablon")},
        {QStringLiteral("ETIKET.SABLON"), QStringLiteral("ETIKET.SABLON")},
        {QStringLiteral("not.txt"), QStringLiteral("not.txt.sablon")},
        {here + QStringLiteral("/tam.sablon"), QStringLiteral("tam.sablon")},
        {QStringLiteral("../disari.sablon"), {}},
        {elsewhere.filePath(QStringLiteral("baska.sablon")), {}},
        {QStringLiteral("alt/klasor.sablon"), {}},
        {QStringLiteral(".."), {}},
        {QStringLiteral("   "), {}},
        {here + QStringLiteral("/"), {}},
    };
    for (const Case& c : cases) {
        QString file;
        QString error;
        const bool ok = designFileName(c.chosen, &file, &error);
        EXPECT_EQ(ok, !c.file.isEmpty()) << c.chosen.toStdString();
        if (ok)
            EXPECT_EQ(file, c.file) << c.chosen.toStdString();
        else
            EXPECT_FALSE(error.isEmpty()) << c.chosen.toStdString();
    }
    ReportDesign design;
    QString error;
    // saveAs refuses such a path the same way: nothing is written and the design stays unnamed.
    EXPECT_FALSE(design.saveAs(elsewhere.filePath(QStringLiteral("baska.sablon")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("yalnızca çalışma klasörüne"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("baska.sablon"))));
    EXPECT_TRUE(design.fileName().isEmpty());
}

TEST(ReportDesign, FieldChoicesAndShortenedTexts)
{
    ReportData sample;
    sample.addDataSet(QStringLiteral("TABLO3"), {{{QStringLiteral("Alan1"), 1}, {QStringLiteral("Alan2"), 2}}});
    sample.addDataSet(QStringLiteral("frxDBDatasetureticiler"), {{{QStringLiteral("UreticiAdi"), QString()}}});
    sample.setVariable(QStringLiteral("OdenenTutar"), 5);
    // The three built-in fields come first, then each data set's columns, then the variables. The
    // data sets are not in insertion order: frxDBDatasetureticiler comes before TABLO3 although it
    // was added after it.
    EXPECT_EQ(
        designFieldChoices(sample),
        (QStringList{QStringLiteral("[Date]"), QStringLiteral("[Time]"), QStringLiteral("[Page#]"),
                     QStringLiteral("[frxDBDatasetureticiler.\"UreticiAdi\"]"), QStringLiteral("[TABLO3.\"Alan1\"]"),
                     QStringLiteral("[TABLO3.\"Alan2\"]"), QStringLiteral("[OdenenTutar]")}));

    struct Case
    {
        const char* text;
        const char* shown;
    };
    // Display text drops the data set prefix, the quotes and the angle brackets inside
    // expressions; plain text and built-in fields pass through unchanged.
    for (const Case& c : {Case{"[TABLO3.\"Alan1\"]", "[Alan1]"}, Case{"Fiş No : [Date]", "Fiş No : [Date]"},
                          Case{"[SUM(<ds.\"UrunSatisTutari\">,MasterData1)]", "[SUM(UrunSatisTutari,MasterData1)]"},
                          Case{"[<a.\"X\"> * <a.\"Y\">]", "[X * Y]"}}) {
        EXPECT_EQ(designDisplayText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown));
    }
}

TEST(ReportTemplateInForce, HoldsTheLastLoadedFileUntilOneFails)
{
    ReportTemplate own = barcodeLabelReport();
    own.page.width = 60;
    // The 60 mm width tells the saved file apart from the built-in label.
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("etiket60.sablon"), own, nullptr));
    QFile broken(QStringLiteral("bozuk.sablon"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A lone opening brace cannot be read as a template.
    broken.write("{");
    broken.close();

    // The factory function supplies the template in force until a file is loaded.
    ReportTemplateInForce label(barcodeLabelReport);
    EXPECT_TRUE(label.current() == barcodeLabelReport());
    EXPECT_TRUE(label.fileName().isEmpty());
    QString error;
    ASSERT_TRUE(label.loadFile(QStringLiteral("etiket60.sablon"), &error)) << error.toStdString();
    EXPECT_TRUE(label.current() == own);
    EXPECT_EQ(label.fileName(), QStringLiteral("etiket60.sablon"));
    EXPECT_FALSE(label.loadFile(QStringLiteral("bozuk.sablon"), &error));
    // A failed load does not keep the previous file's template. It falls back to the factory's
    // template and clears the file name.
    EXPECT_TRUE(label.current() == barcodeLabelReport());
    EXPECT_TRUE(label.fileName().isEmpty());
    QFile::remove(QStringLiteral("etiket60.sablon"));
    QFile::remove(QStringLiteral("bozuk.sablon"));
}
