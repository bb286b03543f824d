/*
 * Drives the ReportDesigner window through its widgets, found by object name with part, and
 * through the canvas helpers clickOnCanvas and dragOnCanvas. Each case checks that an action
 * reaches the ReportDesign model and that the property boxes, the window title and the status
 * label follow it. Prompts come from testPrompt, which records each message and answers file
 * dialogs and questions from what the test queues with setNextFileName and setNextAnswer.
 * WhenPreviewShows presses the preview's buttons, and printing goes to a FakePrinterSink whose
 * jobs hold the laid-out document. Later cases open the designer over a ReportTemplateInForce,
 * which must outlive the window, and check that a template the loader or the label layout would
 * refuse is neither saved nor left in force.
 */
#include "DesignerDriver.h"
#include "ReportTestSupport.h"

#include "catalogue/logic/LabelPrinting.h"
#include "report/BuiltinReports.h"
#include "report/ReportPictures.h"
#include "report/ReportTemplateFile.h"
#include "report/ui/ReportPreview.h"
#include "support/FakePrinterSink.h"
#include "support/ReportProgressDriver.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// One product row carrying the fields the barcode label template reads, so the designer can offer
// them as choices and preview them.
ReportData labelSample()
{
    ReportData data;
    data.addDataSet(reportNames::products, {{{QStringLiteral("UrunAdi"), QStringLiteral("Ekmek")},
                                             {QStringLiteral("GrupAdi"), QStringLiteral("FIRIN")},
                                             {QStringLiteral("BirimSatisFiyati"), moneyField("12.5")},
                                             {QStringLiteral("SeriNumarasi"), QStringLiteral("8690000000012")}}});
    return data;
}

class ReportDesignerWindowTest : public ::testing::Test
{
protected:
    ReportDesigner* openOn(const ReportTemplate& report, const ReportData& sample, const QString& file = {})
    {
        // The printer name matches the one FakePrinterSink registers in the preview tests, so
        // printing lands in that sink.
        m_designer = ReportDesigner::open(report, file, sample, QStringLiteral("Fiş Yazıcısı"), nullptr);
        return m_designer;
    }

    void TearDown() override
    {
        // m_designer is a QPointer, so a designer the test has already closed and deleted is null
        // here. The files a test may have saved are then removed, so later cases do not see them.
        discard(m_designer);
        for (const char* file : {"fis2.sablon", "adsiz.sablon", "etiket.sablon"})
            QFile::remove(QString::fromLatin1(file));
    }

    double boxValue(const char* name) { return part<QDoubleSpinBox>(m_designer, name)->value(); }

    // The messages shown, without the file dialogs.
    static QStringList messages()
    {
        QStringList texts;
        for (const ScriptedPrompt::Shown& shown : testPrompt().shown()) {
            // File dialogs are recorded as well; leaving them out keeps only the message and
            // question texts for counting.
            if (shown.kind != ScriptedPrompt::Kind::OpenFile && shown.kind != ScriptedPrompt::Kind::SaveFile)
                texts << shown.text;
        }
        return texts;
    }

    QPointer<ReportDesigner> m_designer;
};

} // namespace

TEST_F(ReportDesignerWindowTest, OpensModalAndMaximisedOnTheTemplateItWasGiven)
{
    ReportDesigner* designer = openOn(receiptReport(), sampleReceiptData("0", "48.25"));
    // Opening alone makes the designer the active modal widget.
    EXPECT_EQ(QApplication::activeModalWidget(), designer);
    EXPECT_EQ(designer->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(designer->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(designer->design().report() == receiptReport());
    EXPECT_FALSE(part<QWidget>(designer, "nesneGrubu")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(designer, "geriAlButton")->isEnabled());
    // The roll is drawn larger than life, to fit the window's width.
    auto* scroll = part<QScrollArea>(designer, "tasarimKaydirma");
    // The 58 mm roll is narrow, so fitting the viewport's width needs a zoom above 1. The canvas
    // width lands within 40 pixels of the viewport's.
    EXPECT_GT(canvasOf(designer)->zoom(), 1);
    EXPECT_LE(canvasOf(designer)->width(), scroll->viewport()->width());
    EXPECT_GT(canvasOf(designer)->width(), scroll->viewport()->width() - 40);
}

TEST_F(ReportDesignerWindowTest, DraggingAnObjectMovesItAndTheBoxesFollow)
{
    ReportDesigner* designer = openOn(receiptReport(), sampleReceiptData("0", "48.25"));
    const DesignObjectRef total = receiptTotal(designer->design().report());
    // The 5 mm drag moves the total's top from 2.3 to 7.3. Its 3.7 mm height puts its bottom at 11
    // mm, which the band height box then shows.
    dragOnCanvas(canvasOf(designer), designer->design().objectRect(total).center(), QPointF(0, 5));

    EXPECT_EQ(designer->design().selection(), total);
    EXPECT_DOUBLE_EQ(designer->design().selectedObject()->rect.top(), 7.3);
    EXPECT_DOUBLE_EQ(boxValue("ustKutusu"), 7.3);
    EXPECT_DOUBLE_EQ(boxValue("solKutusu"), 39);
    EXPECT_DOUBLE_EQ(boxValue("bantYuksekligiKutusu"), 11);
    // The trailing asterisk marks unsaved changes; it goes away once undo returns to the saved
    // state.
    EXPECT_TRUE(designer->windowTitle().endsWith(QStringLiteral(" *")));

    click(designer, "geriAlButton");
    EXPECT_TRUE(designer->design().report() == receiptReport());
    EXPECT_DOUBLE_EQ(boxValue("ustKutusu"), 2.3);
    EXPECT_FALSE(designer->windowTitle().endsWith(QStringLiteral(" *")));

    // Typing a position moves it as well; the grip at the bottom right resizes.
    auto* top = part<QDoubleSpinBox>(designer, "ustKutusu");
    top->setValue(4);
    EXPECT_DOUBLE_EQ(designer->design().selectedObject()->rect.top(), 4);
    const QRectF rect = designer->design().objectRect(total);
    // The drag starts on the rect's bottom-left corner; moving it 2 mm down turns the 3.7 mm
    // height into 5.7.
    dragOnCanvas(canvasOf(designer), rect.bottomLeft(), QPointF(0, 2));
    EXPECT_DOUBLE_EQ(designer->design().selectedObject()->rect.height(), 5.7);
    EXPECT_DOUBLE_EQ(boxValue("yukseklikKutusu"), 5.7);
}

TEST_F(ReportDesignerWindowTest, PropertyBoxesEditTheSelectedObject)
{
    ReportDesigner* designer = openOn(barcodeLabelReport(), labelSample());
    ReportDesignCanvas* canvas = canvasOf(designer);
    const DesignObjectRef name{0, 0};
    const DesignObjectRef barcode{0, 2};
    // A point 10 mm left of the centre still lies inside the name text, so the click selects it.
    clickOnCanvas(canvas, designer->design().objectRect(name).center() + QPointF(-10, 0));
    ASSERT_EQ(designer->design().selection(), name);
    EXPECT_TRUE(part<QWidget>(designer, "nesneGrubu")->isEnabled());
    // The barcode type box is disabled while a text object is selected.
    EXPECT_FALSE(part<QComboBox>(designer, "barkodTuruKutusu")->isEnabled());
    EXPECT_EQ(part<QComboBox>(designer, "metinKutusu")->currentText(),
              QStringLiteral("[frxDBDatasetURUNLER.\"UrunAdi\"]"));

    part<QSpinBox>(designer, "yaziBoyuKutusu")->setValue(20);
    auto* bold = part<QCheckBox>(designer, "kalinKutusu");
    // Clicking at x 8 hits the check box indicator, which turns bold off for the name.
    QTest::mouseClick(bold, Qt::LeftButton, Qt::NoModifier, QPoint(8, bold->height() / 2));
    // Index 2 of the alignment box is Right.
    part<QComboBox>(designer, "hizalamaKutusu")->setCurrentIndex(2);
    const ReportObject* object = designer->design().object(name);
    EXPECT_EQ(object->font.pixelSize, 20);
    EXPECT_FALSE(object->font.bold);
    EXPECT_EQ(object->hAlign, ReportHAlign::Right);

    // A field from the list, then text of one's own around it.
    auto* text = part<QComboBox>(designer, "metinKutusu");
    const QString group = QStringLiteral("[frxDBDatasetURUNLER.\"GrupAdi\"]");
    // The field list holds the sample's columns, so GrupAdi can be chosen.
    ASSERT_GE(text->findText(group), 0);
    choose(designer, "metinKutusu", group);
    EXPECT_EQ(designer->design().object(name)->text, group);
    text->lineEdit()->selectAll();
    typeInto(text->lineEdit(), QStringLiteral("Grup: ") + group);
    // Return commits the line edit's text to the object.
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(designer->design().object(name)->text, QStringLiteral("Grup: ") + group);

    // An expression that cannot be read is refused and the object keeps its text.
    testPrompt().clear();
    text->lineEdit()->selectAll();
    typeInto(text->lineEdit(), QStringLiteral("[bozuk"));
    QTest::keyClick(text->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Metin kullanılamaz: ")));
    EXPECT_EQ(designer->design().object(name)->text, QStringLiteral("Grup: ") + group);
    // After the refusal the box shows the object's kept text again, not the text that was typed.
    EXPECT_EQ(text->currentText(), QStringLiteral("Grup: ") + group);

    clickOnCanvas(canvas, designer->design().objectRect(barcode).center());
    ASSERT_EQ(designer->design().selection(), barcode);
    auto* type = part<QComboBox>(designer, "barkodTuruKutusu");
    EXPECT_TRUE(type->isEnabled());
    // The label's barcode starts with the automatic type.
    EXPECT_EQ(type->currentText(), QStringLiteral("Otomatik (EAN-13 / Code 128)"));
    type->setCurrentIndex(type->findText(QStringLiteral("EAN-13")));
    EXPECT_EQ(designer->design().object(barcode)->barcodeType, BarcodeType::Ean13);
}

TEST_F(ReportDesignerWindowTest, AddsAndRemovesObjectsInTheSelectedBand)
{
    ReportDesigner* designer = openOn(receiptReport(), sampleReceiptData("0", "48.25"));
    const int footer = receiptTotal(receiptReport()).band;
    // x -5 lies left of the page; a click there selects the band at that height without selecting
    // an object.
    clickOnCanvas(canvasOf(designer), QPointF(-5, designer->design().bandRect(footer).center().y()));
    ASSERT_EQ(designer->design().selectedBand(), footer);
    EXPECT_TRUE(part<QWidget>(designer, "bantGrubu")->isEnabled());
    const qsizetype before = designer->design().report().bands.at(footer).objects.size();
    click(designer, "metinEkleButton");
    EXPECT_EQ(designer->design().report().bands.at(footer).objects.size(), before + 1);
    EXPECT_EQ(designer->design().selectedObject()->text, QStringLiteral("Metin"));
    click(designer, "silButton");
    EXPECT_EQ(designer->design().report().bands.at(footer).objects.size(), before);
    // Once the object is gone nothing is selected, so the delete button is disabled.
    EXPECT_FALSE(part<QPushButton>(designer, "silButton")->isEnabled());
}

TEST_F(ReportDesignerWindowTest, SavesIntoTheWorkingFolderAndTheFileLoadsBackIdentical)
{
    ReportDesigner* designer = openOn(receiptReport(), sampleReceiptData("0", "48.25"));
    const DesignObjectRef total = receiptTotal(designer->design().report());
    dragOnCanvas(canvasOf(designer), designer->design().objectRect(total).center(), QPointF(0, 5));

    // Kaydet on a built-in template asks for a name, like Farklı Kaydet.
    testPrompt().setNextFileName(QStringLiteral("fis2"));
    click(designer, "kaydetButton");
    ASSERT_TRUE(QFile::exists(QStringLiteral("fis2.sablon")));
    ReportTemplate loaded;
    QString error;
    ASSERT_TRUE(loadReportTemplate(QStringLiteral("fis2.sablon"), &loaded, &error)) << error.toStdString();
    EXPECT_TRUE(loaded == designer->design().report());
    EXPECT_EQ(designer->design().fileName(), QStringLiteral("fis2.sablon"));
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Şablon Tasarımı - fis2.sablon"));
    // The title and the status label both name the saved file.
    EXPECT_EQ(part<QLabel>(designer, "durumLabel")->text(), QStringLiteral("\"fis2.sablon\" kaydedildi."));

    // From now on Kaydet writes to that file without asking.
    part<QSpinBox>(designer, "yaziBoyuKutusu")->setValue(16);
    click(designer, "kaydetButton");
    ASSERT_TRUE(loadReportTemplate(QStringLiteral("fis2.sablon"), &loaded, &error));
    EXPECT_EQ(loaded.bands.at(total.band).objects.at(total.index).font.pixelSize, 16);
    EXPECT_TRUE(loaded == designer->design().report());

    // Another folder is refused and nothing is written there.
    QTemporaryDir elsewhere;
    testPrompt().clear();
    // An absolute path in another folder is refused with one message, and nothing is written
    // there.
    testPrompt().setNextFileName(elsewhere.filePath(QStringLiteral("fis3.sablon")));
    click(designer, "farkliKaydetButton");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("yalnızca çalışma klasörüne")));
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("fis3.sablon"))));
    EXPECT_EQ(designer->design().fileName(), QStringLiteral("fis2.sablon"));

    // A cancelled dialog saves nothing.
    testPrompt().setNextFileName(QString());
    click(designer, "farkliKaydetButton");
    EXPECT_EQ(designer->design().fileName(), QStringLiteral("fis2.sablon"));
}

TEST_F(ReportDesignerWindowTest, OpensANewOrAStoredTemplate)
{
    ReportTemplate label = barcodeLabelReport();
    label.page.width = 60;
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("etiket.sablon"), label, nullptr));
    ReportDesigner* designer = openOn(receiptReport(), sampleReceiptData("0", "48.25"));

    click(designer, "yeniButton");
    EXPECT_TRUE(designer->design().report() == ReportDesign::newTemplate());
    EXPECT_TRUE(designer->design().fileName().isEmpty());

    // The absolute path lies inside the working folder, so the design records only the file name.
    testPrompt().setNextFileName(QDir::current().absoluteFilePath(QStringLiteral("etiket.sablon")));
    click(designer, "acButton");
    EXPECT_TRUE(designer->design().report() == label);
    EXPECT_EQ(designer->design().fileName(), QStringLiteral("etiket.sablon"));

    // Unsaved changes are given up only when the user says so.
    click(designer, "barkodEkleButton");
    // Answering no to the discard question keeps the open template and its unsaved barcode.
    testPrompt().setNextAnswer(false);
    click(designer, "yeniButton");
    EXPECT_EQ(designer->design().fileName(), QStringLiteral("etiket.sablon"));
    EXPECT_TRUE(designer->design().isModified());
}

TEST_F(ReportDesignerWindowTest, ClosingWithUnsavedChangesAsksFirst)
{
    ReportDesigner* designer = openOn(receiptReport(), sampleReceiptData("0", "48.25"));
    click(designer, "cizgiEkleButton");

    // Closing asks one question, and answering no keeps the window open.
    testPrompt().setNextAnswer(false);
    click(designer, "kapatButton");
    EXPECT_TRUE(designer->isVisible());
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown().first().text,
              QStringLiteral("Şablondaki değişiklikler kaydedilmedi. Kaydetmeden kapatılsın mı?"));

    testPrompt().setNextAnswer(true);
    click(designer, "kapatButton");
    // Deferred deletes are posted events, so they must run before the QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_designer.isNull());
}

TEST_F(ReportDesignerWindowTest, PreviewShowsTheTemplateOverSampleDataAndPrintsToTheGivenPrinter)
{
    FakePrinterSink sink({QStringLiteral("Fiş Yazıcısı")});
    ReportDesigner* designer = openOn(receiptReport(), sampleReceiptData("0", "48.25"));
    const DesignObjectRef total = receiptTotal(designer->design().report());
    dragOnCanvas(canvasOf(designer), designer->design().objectRect(total).center(), QPointF(0, 5));

    // The callback runs while the preview is shown. It prints, then closes the preview so that the
    // click below returns.
    const WhenPreviewShows preview([](ReportPreview* shown) {
        click(shown, "yazdirButton");
        click(shown, "kapatButton");
    });
    click(designer, "onizlemeButton");
    EXPECT_TRUE(preview.shown());
    ASSERT_EQ(sink.jobs.size(), 1);
    EXPECT_EQ(sink.jobs.first().printerName, QStringLiteral("Fiş Yazıcısı"));
    const ReportPage& page = sink.jobs.first().document.pages.first();
    EXPECT_TRUE(page.texts().join(QLatin1Char('|')).contains(QStringLiteral("Ekmek")));
    const PlacedObject* label = page.findText(QStringLiteral("Toplam :"));
    const PlacedObject* sum = page.findText(QStringLiteral("48,25"));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(sum, nullptr);
    // The preview shows the template as it is being edited.
    EXPECT_NEAR(sum->rect.top() - label->rect.top(), 5, 1e-9);
}

// What the loader would refuse is neither saved nor left in force for printing: the fault would only wait for the
// next print.
TEST_F(ReportDesignerWindowTest, WhatTheLoaderWouldRefuseIsNeitherSavedNorKept)
{
    ReportTemplateInForce inForce(ReportDesign::newTemplate);
    // On close the designer decides what inForce holds; in this case it must stay the new
    // template.
    m_designer = ReportDesigner::open(inForce, labelSample(), QStringLiteral("Fiş Yazıcısı"), nullptr);
    // The loop runs one past reportTemplateMaximumBandObjects. A new template has no bands, so
    // every line goes into the page list, one over the limit.
    for (qsizetype i = 0; i <= reportTemplateMaximumBandObjects; ++i)
        click(m_designer, "cizgiEkleButton");
    ASSERT_EQ(m_designer->design().report().pageObjects.size(), reportTemplateMaximumBandObjects + 1);
    const std::string fault = "\"sayfa\" içinde 301 nesne var (en çok 300)";

    testPrompt().setNextFileName(QStringLiteral("cizgiler"));
    click(m_designer, "kaydetButton");
    ASSERT_EQ(messages().size(), 1);
    // Saving checks the template against the loader's limits first, so no file is created and the
    // design stays unnamed.
    EXPECT_EQ(messages().first().toStdString(), "\"cizgiler.sablon\" şablon dosyası kaydedilmedi: " + fault + ".");
    EXPECT_FALSE(QFile::exists(QStringLiteral("cizgiler.sablon")));
    EXPECT_TRUE(m_designer->design().fileName().isEmpty());

    testPrompt().clear();
    // True answers the close question.
    testPrompt().setNextAnswer(true); // closed without the changes
    click(m_designer, "kapatButton");
    flushDeletes();
    EXPECT_TRUE(m_designer.isNull());
    // The first message reports that the design cannot be used for printing; the second asks
    // whether to close without using the changes.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages().at(0).toStdString(), "Bu şablon yazdırmada kullanılamaz: " + fault);
    EXPECT_EQ(messages().at(1), QStringLiteral("Değişiklikler kullanılmadan tasarım kapatılsın mı?"));
    // The refused edits are not left in force, so the next print uses the template that was in
    // force before.
    EXPECT_TRUE(inForce.current() == ReportDesign::newTemplate());
}

// Kaydet on a template that has its file checks it as Farklı Kaydet does: a label that cannot lay out one label leaves
// the file as it was.
TEST_F(ReportDesignerWindowTest, KaydetIntoTheTemplatesOwnFileChecksItsLayoutFirst)
{
    ReportTemplate good = barcodeLabelReport();
    good.page.width = 60;
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("etiket.sablon"), good, nullptr));
    ReportTemplate broken = good;
    // The expression divides by zero whenever the count is 1, and the layout error below quotes
    // it.
    const QString division = QStringLiteral("[1 / (COUNT(MasterData1) - 1)]");
    broken.bands.first().objects.append(reportText({0, 0, 10, 3}, division));
    ReportTemplateInForce inForce(barcodeLabelReport);
    // keep puts the broken template in force under the file name, while the file on disk still
    // holds the good template.
    inForce.keep(broken, QStringLiteral("etiket.sablon"));
    m_designer =
        ReportDesigner::open(inForce, labelSampleData(), QStringLiteral("Fiş Yazıcısı"), nullptr, checkLabelLayout);
    ASSERT_EQ(m_designer->design().fileName(), QStringLiteral("etiket.sablon"));
    // One edit marks the design modified, so Kaydet has something to save.
    click(m_designer, "cizgiEkleButton");

    click(m_designer, "kaydetButton");
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Etiket tasarımı örnek bir etiketle yerleştirilemedi: Şablondaki bir ifade "
                                         "hatalı: sıfıra bölme. İfade: \"%1\". Şablon kaydedilmedi.")
                              .arg(division)});
    ReportTemplate onDisk;
    QString error;
    ASSERT_TRUE(loadReportTemplate(QStringLiteral("etiket.sablon"), &onDisk, &error)) << error.toStdString();
    EXPECT_TRUE(onDisk == good) << "the refused template is not written";
    // The refused save leaves the design marked modified.
    EXPECT_TRUE(m_designer->design().isModified());
    discard(m_designer); // before the template in force it edits goes
}

// The preview of a template whose picture was never decoded shows it the first time: the picture is decoded beside the
// window before the preview is laid out.
TEST_F(ReportDesignerWindowTest, PreviewShowsAPictureNotDecodedBefore)
{
    // Emptying the cache means the picture has never been decoded when the designer opens.
    clearReportPictureCache();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("logo.png"));
    // The image is a single colour, so any pixel read back must be that colour.
    QImage logo(400, 160, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    ASSERT_TRUE(logo.save(file));
    ReportTemplate report = receiptReport();
    ReportObject picture;
    picture.type = ReportObject::Type::Picture;
    picture.rect = QRectF(0, 0, 50, 20);
    picture.text = file;
    // A 20 mm report title band holding the 50 by 20 mm picture is placed before the receipt's
    // bands.
    report.bands.prepend(reportBand(ReportBand::Kind::ReportTitle, QStringLiteral("Logo"), 20, {picture}));
    FakePrinterSink sink({QStringLiteral("Fiş Yazıcısı")});
    ReportDesigner* designer = openOn(report, sampleReceiptData("0", "48.25"));

    const WhenPreviewShows preview([](ReportPreview* shown) {
        click(shown, "yazdirButton");
        click(shown, "kapatButton");
    });
    click(designer, "onizlemeButton");
    EXPECT_TRUE(preview.shown());
    ASSERT_EQ(sink.jobs.size(), 1);
    QImage shown;
    for (const PlacedObject& object : sink.jobs.first().document.pages.first().objects) {
        if (object.object.type == ReportObject::Type::Picture)
            shown = object.picture;
    }
    ASSERT_FALSE(shown.isNull());
    // Only a decoded picture carries the file's pixels; a null image fails the check above, and
    // any other image fails here.
    EXPECT_EQ(shown.pixel(10, 10), QColor(Qt::darkCyan).rgb());
    // Clearing the cache again keeps the decoded image out of later tests.
    clearReportPictureCache();
}
