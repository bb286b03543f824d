/*
 * Tests the design launcher that opens over a settings window: its scaled, frameless and rounded
 * geometry, its four tiles, and the report designer each tile opens modally on the template in
 * force. `TFormTASARIMDIZAYN::open` takes the window to cover and disables it, and `designer()`
 * hands back whatever editor is open. Each test clears the test prompt, queues its answers and
 * then presses the editor's close button, because that is where keeping, giving up or refusing an
 * edit is decided. The receipt tests run a real cash sale through a fake printer and compare word
 * positions in the rendered PDF, to show that a moved total prints lower.
 */
#include "settings/UnitTASARIMDIZAYN.h"

#include "catalogue/logic/LabelPrinting.h"
#include "platform/ScreenMetrics.h"
#include "platform/Settings.h"
#include "report/BuiltinReports.h"
#include "report/DesignerDriver.h"
#include "report/ReportPainter.h"
#include "report/ReportTemplateFile.h"
#include "report/ReportTestSupport.h"
#include "sale/SaleFixture.h"
#include "sale/SalePayment.h"
#include "sale/logic/ReceiptModes.h"
#include "support/FakePrinterSink.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace karven;
using namespace karven::test;

namespace {

void clickTile(QWidget* launcher, const char* name)
{
    // Sends a real left click to the named button inside `launcher`; `part` locates it.
    QTest::mouseClick(part<QAbstractButton>(launcher, name), Qt::LeftButton);
}

void settleDeletes()
{
    // Dispatches only the pending deferred deletions, so windows closed with `deleteLater` are
    // destroyed and their `QPointer`s go null without any other queued events running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The launcher opened over a stand-in for the settings window, on a 1366 × 768 screen.
class TasarimDizaynTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        m_settings.setObjectName(QStringLiteral("formUreticiBilgileriD"));
        m_settings.show();
        m_launcher = TFormTASARIMDIZAYN::open(&m_settings);
    }

    void TearDown() override
    {
        // The pointer is already null when a test closed the launcher itself (the KAPAT tile), and
        // then there is nothing to delete.
        if (m_launcher) {
            QPointer<ReportDesigner> designer = m_launcher->designer();
            // Any open editor is dropped before the launcher that owns it.
            discard(designer);
            delete m_launcher.data();
        }
        // Removes the label template the editor test writes into the working folder.
        QFile::remove(QStringLiteral("etiket60.sablon"));
    }

    QWidget m_settings;
    QPointer<TFormTASARIMDIZAYN> m_launcher;
};

} // namespace

TEST_F(TasarimDizaynTest, OpensOverTheSettingsWindowScaledCentredAndRounded)
{
    ASSERT_TRUE(m_launcher);
    EXPECT_TRUE(m_launcher->isVisible());
    EXPECT_FALSE(m_settings.isEnabled());
    EXPECT_TRUE(m_launcher->isEnabled());
    EXPECT_EQ(m_launcher->windowTitle(), QStringLiteral("TASARIM DIZAYN"));
    EXPECT_TRUE(m_launcher->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(m_launcher->windowFlags() & Qt::WindowStaysOnTopHint);
    // 378 × 283 at 1024 wide, scaled by 1366 / 1024 and centred.
    EXPECT_EQ(m_launcher->geometry(), QRect(431, 195, 504, 378));
    // The mask cuts the corners: (2, 2) lies outside the rounded outline, while a point near the
    // middle lies inside.
    EXPECT_FALSE(m_launcher->mask().contains(QPoint(2, 2)));
    EXPECT_TRUE(m_launcher->mask().contains(QPoint(250, 190)));

    const QColor blue(0x21, 0x6F, 0xC5);
    struct Tile
    {
        const char* panel;
        const char* button;
        const char* caption;
        QRect geometry;
        QColor colour;
    };
    // The two columns start at 19 and 259 and the two rows at 19 and 197. Only the KAPAT tile is
    // red; the others share the blue.
    for (const Tile& t : {Tile{"sPanel17", "sSpeedButton17", "BARKOD", QRect(19, 19, 226, 161), blue},
                          Tile{"sPanel2", "sSpeedButton2", "FİŞ", QRect(259, 19, 227, 161), blue},
                          Tile{"sPanel1", "sSpeedButton1", "ETİKET", QRect(19, 197, 226, 162), blue},
                          Tile{"sPanel6", "sSpeedButton6", "KAPAT", QRect(259, 197, 227, 162), QColor(Qt::red)}}) {
        auto* panel = part<QWidget>(m_launcher, t.panel);
        EXPECT_EQ(panel->geometry(), t.geometry) << t.panel;
        EXPECT_EQ(panel->palette().color(QPalette::Window), t.colour) << t.panel;
        // A non-empty mask on each panel gives the tile its own rounded outline.
        EXPECT_FALSE(panel->mask().isEmpty()) << t.panel;
        auto* button = part<QAbstractButton>(panel, t.button);
        EXPECT_EQ(button->text(), QString::fromUtf8(t.caption));
        EXPECT_TRUE(button->font().bold());
    }

    // KAPAT deletes the launcher, so after the deferred delete the pointer is null and the
    // settings window is enabled again.
    clickTile(m_launcher, "sSpeedButton6");
    settleDeletes();
    EXPECT_TRUE(m_launcher.isNull());
    EXPECT_TRUE(m_settings.isEnabled());
}

TEST_F(TasarimDizaynTest, TilesOpenTheEditorModallyOnTheTemplatesInForce)
{
    ReportTemplate label = barcodeLabelReport();
    // A 60-wide label is saved and loaded as the label in force, so the barcode tile can be shown
    // to open on it and on its file name.
    label.page.width = 60;
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("etiket60.sablon"), label, nullptr));
    ASSERT_TRUE(LabelLayout::loadFile(QStringLiteral("etiket60.sablon"), nullptr));

    struct Case
    {
        const char* tile;
        ReportTemplate report;
        QString file;
    };
    for (const Case& c :
         {Case{"sSpeedButton17", label, QStringLiteral("etiket60.sablon")},
          Case{"sSpeedButton2", receiptReport(), QString()}, Case{"sSpeedButton1", shelfLabelReport(), QString()}}) {
        SCOPED_TRACE(c.tile);
        clickTile(m_launcher, c.tile);
        QPointer<ReportDesigner> designer = m_launcher->designer();
        ASSERT_TRUE(designer);
        EXPECT_TRUE(designer->isVisible());
        EXPECT_TRUE(designer->design().report() == c.report);
        EXPECT_EQ(designer->design().fileName(), c.file);
        // Nothing else of the program reacts while the editor is open.
        EXPECT_EQ(designer->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), designer.data());
        // Closing an unchanged editor asks nothing (no answers are queued) and leaves the launcher
        // open with the settings window still disabled.
        click(designer, "kapatButton");
        settleDeletes();
        EXPECT_TRUE(designer.isNull());
        EXPECT_TRUE(m_launcher->isVisible());
        EXPECT_FALSE(m_settings.isEnabled());
    }
}

// Each tile's editor leaves in force what the user keeps, in no file, and opens on it again; changes given up
// leave the template in force as it was, and with neither answer the editor stays open.
TEST_F(TasarimDizaynTest, EachTileKeepsWhatTheUserKeepsForTheRun)
{
    struct Case
    {
        const char* tile;
        // Bound by reference to the shared holders, so changes made through the editor are visible
        // here, and `reset` at the end of each case gives the next test the built-in again.
        ReportTemplateInForce& inForce;
    };
    for (const Case& c :
         {Case{"sSpeedButton17", LabelLayout::inForce()}, Case{"sSpeedButton2", receiptTemplateInForce()},
          Case{"sSpeedButton1", TFormTASARIMDIZAYN::shelfLabelInForce()}}) {
        SCOPED_TRACE(c.tile);
        const ReportTemplate before = c.inForce.current();
        clickTile(m_launcher, c.tile);
        QPointer<ReportDesigner> designer = m_launcher->designer();
        ASSERT_TRUE(designer);
        // Adding a line makes the design differ from the template in force, so closing must ask.
        click(designer, "cizgiEkleButton");
        const ReportTemplate edited = designer->design().report();
        ASSERT_FALSE(edited == before);

        testPrompt().clear();
        testPrompt().setNextAnswer(false); // not kept
        testPrompt().setNextAnswer(false); // nor given up
        // Two "no" answers: the edit is not kept for the run, and closing without it is refused,
        // so the editor stays open and the template in force is untouched.
        click(designer, "kapatButton");
        settleDeletes();
        ASSERT_TRUE(designer) << "neither answer closes the editor";
        EXPECT_EQ(testPrompt().texts(),
                  QStringList({QStringLiteral("Şablondaki değişiklikler bir dosyaya kaydedilmedi. Program kapanana "
                                              "kadar yazdırmada bu şablon kullanılsın mı?"),
                               QStringLiteral("Değişiklikler kullanılmadan tasarım kapatılsın mı?")}));
        EXPECT_TRUE(c.inForce.current() == before);

        // The same close asked again, now answered yes to keeping: the editor closes, and the edit
        // is in force without a file name and without any template file written.
        testPrompt().setNextAnswer(true);
        click(designer, "kapatButton");
        settleDeletes();
        ASSERT_TRUE(designer.isNull());
        EXPECT_TRUE(c.inForce.current() == edited);
        EXPECT_TRUE(c.inForce.fileName().isEmpty());
        EXPECT_TRUE(reportTemplateFiles(QDir::current()).isEmpty()) << "kept in no file";

        clickTile(m_launcher, c.tile);
        designer = m_launcher->designer();
        ASSERT_TRUE(designer);
        EXPECT_TRUE(designer->design().report() == edited);
        click(designer, "cizgiEkleButton");
        testPrompt().setNextAnswer(false); // not kept
        // A second edit that is not kept but given up closes the editor and leaves the first kept
        // edit in force.
        testPrompt().setNextAnswer(true);  // given up
        click(designer, "kapatButton");
        settleDeletes();
        ASSERT_TRUE(designer.isNull());
        EXPECT_TRUE(c.inForce.current() == edited);
        c.inForce.reset();
    }
}

// A template that cannot be laid out over its report's made-up data (a receipt over a sale of 100 lines, a label over
// one label) is neither saved nor left in force: here a division by zero once the cart holds 100 lines, or one label
// (the shelf label shows one product on its page, without a data band).
TEST_F(TasarimDizaynTest, ATemplateThatCannotBeLaidOutIsNeitherSavedNorKept)
{
    struct Case
    {
        const char* tile;
        ReportTemplateInForce& inForce;
        ReportTemplate (*builtIn)();
        const char* division;
        const char* refusal;
    };
    for (const Case& c :
         {Case{"sSpeedButton2", receiptTemplateInForce(), receiptReport, "[1 / (COUNT(MasterData1) - 100)]",
               "Fiş tasarımı 100 satırlık örnek bir satışla yerleştirilemedi: "},
          Case{"sSpeedButton17", LabelLayout::inForce(), barcodeLabelReport, "[1 / (COUNT(MasterData1) - 1)]",
               "Etiket tasarımı örnek bir etiketle yerleştirilemedi: "},
          Case{"sSpeedButton1", TFormTASARIMDIZAYN::shelfLabelInForce(), shelfLabelReport, "[1 / 0]",
               "Etiket tasarımı örnek bir etiketle yerleştirilemedi: "}}) {
        SCOPED_TRACE(c.tile);
        ReportTemplate broken = c.builtIn();
        const QString division = QString::fromLatin1(c.division);
        // The shelf label has no MasterData band, so its division text goes among the page
        // objects; the receipt and barcode label get it in their master band.
        const auto master = std::find_if(broken.bands.begin(), broken.bands.end(),
                                         [](const ReportBand& b) { return b.kind == ReportBand::Kind::MasterData; });
        (master == broken.bands.end() ? broken.pageObjects : master->objects)
            .append(reportText({0, 0, 10, 3}, division));
        // Puts the broken template in force without a file, so the tile opens the editor on it.
        c.inForce.keep(broken, QString());
        clickTile(m_launcher, c.tile);
        QPointer<ReportDesigner> designer = m_launcher->designer();
        ASSERT_TRUE(designer);
        const QString problem =
            QString::fromUtf8(c.refusal) +
            QStringLiteral("Şablondaki bir ifade hatalı: sıfıra bölme. İfade: \"%1\".").arg(division);

        testPrompt().clear();
        click(designer, "farkliKaydetButton");
        // Save As checks the layout against the sample data first and refuses with the same
        // problem, before any file name is asked for.
        EXPECT_EQ(testPrompt().texts().join(u'|').toStdString(),
                  (problem + QStringLiteral(" Şablon kaydedilmedi.")).toStdString())
            << "said before a file name is asked for";
        EXPECT_TRUE(reportTemplateFiles(QDir::current()).isEmpty());

        testPrompt().clear();
        testPrompt().setNextAnswer(true); // closed without it
        click(designer, "kapatButton");
        settleDeletes();
        ASSERT_TRUE(designer.isNull());
        // On close the user is told the template cannot be used for printing and is then asked to
        // close without the changes; the queued yes closes the editor.
        EXPECT_EQ(testPrompt().texts().join(u'|').toStdString(),
                  (QStringLiteral("Bu şablon yazdırmada kullanılamaz: ") + problem +
                   QStringLiteral("|Değişiklikler kullanılmadan tasarım kapatılsın mı?"))
                      .toStdString());
        c.inForce.reset();
    }
}

namespace {

struct PdfWord
{
    QString text;
    // Taken from pdftotext's yMin, so it grows downward in PDF points.
    double top = 0; // points from the page's top
};

// The words of a printed receipt and where they stand, from the PDF it renders to.
QList<PdfWord> printedWords(const ReportDocument& document)
{
    // The PDF lives in a temporary folder that is deleted when this function returns, after the
    // words have been read.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fis.pdf"));
    QString error;
    EXPECT_TRUE(writeReportPdf(document, pdf, &error)) << error.toStdString();
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="[-\d.]+">([^<]*)</word>)re"));
    QList<PdfWord> words;
    // `pdftotext -bbox` writes an XHTML listing with one word element per word; the regex keeps
    // each word's text (group 2) and its yMin (group 1).
    const QString bbox = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(2), m.captured(1).toDouble()});
    }
    return words;
}

double topOf(const QList<PdfWord>& words, const QString& text)
{
    // Returns the first word with matching text. A missing word is reported as a failure and
    // yields 0, so the distance checks that use it fail too.
    for (const PdfWord& w : words) {
        if (w.text == text)
            return w.top;
    }
    ADD_FAILURE() << "not printed: " << text.toStdString();
    return 0;
}

class ReceiptDesignTest : public SaleFixture
{
protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        ScreenMetrics::setForTesting({QRect(0, 0, 1024, 768)});
        // With no receipt template or receipt printer setting, the first receipt prints on the
        // built-in template.
        ASSERT_TRUE(settings::FisTasarim.remove());
        ASSERT_TRUE(settings::FisYazicisi.remove());
        // `sellAndPrint` expects a cash sale to print a receipt, and this is the mode it runs in.
        ASSERT_TRUE(receiptModeSetting(PaymentType::Nakit).set(QStringLiteral("1")));
        receiptTemplateInForce().reset();
    }

    void TearDown() override
    {
        EXPECT_TRUE(settings::FisTasarim.remove());
        receiptTemplateInForce().reset();
        QFile::remove(QStringLiteral("fis2.sablon"));
        SaleFixture::TearDown();
    }

    // Sells tea and sugar for cash (80,00) and returns the receipt that was printed.
    ReportDocument sellAndPrint()
    {
        scan(m_tea);
        scan(m_sugar);
        // The job count taken before payment shows that exactly one receipt was printed for this
        // sale; with no jobs at all an empty document is returned.
        const qsizetype before = m_printer.jobs.size();
        SalePayment::Outcome outcome;
        SalePayment::pay(*m_sale, PaymentType::Nakit, nullptr, [&](const SalePayment::Outcome& o) { outcome = o; });
        EXPECT_TRUE(outcome.printed);
        EXPECT_EQ(m_printer.jobs.size(), before + 1);
        return m_printer.jobs.isEmpty() ? ReportDocument() : m_printer.jobs.last().document;
    }

    FakePrinterSink m_printer;
};

} // namespace

TEST_F(ReceiptDesignTest, TheTotalMovedFiveMillimetresDownPrintsFiveMillimetresLower)
{
    const QList<PdfWord> before = printedWords(sellAndPrint());

    QWidget settings;
    settings.show();
    QPointer<TFormTASARIMDIZAYN> launcher = TFormTASARIMDIZAYN::open(&settings);
    clickTile(launcher, "sSpeedButton2");
    QPointer<ReportDesigner> designer = launcher->designer();
    ASSERT_TRUE(designer);
    ASSERT_TRUE(designer->design().report() == receiptReport());
    const DesignObjectRef total = receiptTotal(designer->design().report());
    // The total is dragged 5 mm straight down from its centre on the designer's canvas.
    dragOnCanvas(canvasOf(designer), designer->design().objectRect(total).center(), QPointF(0, 5));
    // The queued file name answers the Save As dialog, so the template is written to fis2.sablon.
    testPrompt().setNextFileName(QStringLiteral("fis2.sablon"));
    click(designer, "farkliKaydetButton");
    click(designer, "kapatButton");
    settleDeletes();
    ASSERT_TRUE(designer.isNull()) << "saved, so closing asks nothing";
    ASSERT_TRUE(QFile::exists(QStringLiteral("fis2.sablon")));

    // What the settings window's receipt template choice writes.
    ASSERT_TRUE(settings::FisTasarim.set(QStringLiteral("fis2.sablon")));
    const QList<PdfWord> after = printedWords(sellAndPrint());

    // 72 points per inch over 25.4 mm per inch: 5 × 72 / 25.4 ≈ 14.17 points.
    const double fiveMillimetres = 5 * 72 / 25.4;
    EXPECT_NEAR(topOf(after, QStringLiteral("80,00")) - topOf(before, QStringLiteral("80,00")), fiveMillimetres, 0.05);
    // Only the total's value moved: its "Toplam" caption and the "Fiş" heading print where they
    // did before.
    EXPECT_NEAR(topOf(after, QStringLiteral("Toplam")), topOf(before, QStringLiteral("Toplam")), 0.05);
    EXPECT_NEAR(topOf(after, QStringLiteral("Fiş")), topOf(before, QStringLiteral("Fiş")), 0.05);

    // After that receipt the editor opens on the file it was printed with.
    clickTile(launcher, "sSpeedButton2");
    designer = launcher->designer();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->design().fileName(), QStringLiteral("fis2.sablon"));
    EXPECT_DOUBLE_EQ(designer->design().object(total)->rect.top(), 7.3);
    discard(designer);
    delete launcher.data();
}

// A receipt edit kept without a file is what prints while FisTasarim is empty, until the program closes.
TEST_F(ReceiptDesignTest, AnEditKeptWithoutAFilePrintsOnTheNextReceipts)
{
    const QList<PdfWord> before = printedWords(sellAndPrint());

    QWidget settings;
    settings.show();
    QPointer<TFormTASARIMDIZAYN> launcher = TFormTASARIMDIZAYN::open(&settings);
    clickTile(launcher, "sSpeedButton2");
    QPointer<ReportDesigner> designer = launcher->designer();
    ASSERT_TRUE(designer);
    const DesignObjectRef total = receiptTotal(designer->design().report());
    dragOnCanvas(canvasOf(designer), designer->design().objectRect(total).center(), QPointF(0, 5));
    // The single yes keeps the edit for the run; no file is written and FisTasarim stays empty.
    testPrompt().setNextAnswer(true); // kept for the run
    click(designer, "kapatButton");
    settleDeletes();
    ASSERT_TRUE(designer.isNull());
    ASSERT_TRUE(reportTemplateFiles(QDir::current()).isEmpty());
    ASSERT_TRUE(settings::FisTasarim.value().isEmpty());

    const double fiveMillimetres = 5 * 72 / 25.4;
    // Two receipts in a row both print the moved total, so the kept edit lasts beyond the first
    // print.
    for (int receipt = 0; receipt < 2; ++receipt) {
        SCOPED_TRACE(receipt);
        const QList<PdfWord> after = printedWords(sellAndPrint());
        EXPECT_NEAR(topOf(after, QStringLiteral("80,00")) - topOf(before, QStringLiteral("80,00")), fiveMillimetres,
                    0.05);
        EXPECT_NEAR(topOf(after, QStringLiteral("Toplam")), topOf(before, QStringLiteral("Toplam")), 0.05);
    }
    delete launcher.data();
}
