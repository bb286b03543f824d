#include "CatalogueFixture.h"
#include "support/ChildProcesses.h"
#include "support/FakePrinterSink.h"
#include "support/FakeSpreadsheetOpener.h"
#include "support/Hang.h"
#include "support/Money.h"
#include "support/RealBoxes.h"
#include "support/SheetCells.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/X11Display.h"
#include "support/db/SlowStatements.h"
#include "support/db/StatementCounter.h"

#include "catalogue/UnitExcelAktar.h"
#include "data/Sql.h"
#include "platform/Prompt.h"
#include "platform/QuotedText.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "platform/ui/QtPrompt.h"
#include "platform/ui/WorkProgress.h"
#include "report/BuiltinReports.h"
#include "report/ReportPictures.h"
#include "report/ReportTemplateFile.h"
#include "report/ui/ReportWork.h"
#include "spreadsheet/WorkbookWriter.h"
#include "spreadsheet/XlsReaderProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <sqlite3.h>

#include <functional>

using namespace karven;
using namespace karven::test;

namespace {

using namespace test::cells;

const QString Busy = QStringLiteral("Aktif Bir işleminiz bulunmktadır.");

// The texts of the message boxes shown, without the questions and file dialogs.
QStringList messages()
{
    QStringList texts;
    for (const ScriptedPrompt::Shown& shown : testPrompt().shown()) {
        if (shown.kind == ScriptedPrompt::Kind::Information || shown.kind == ScriptedPrompt::Kind::Warning ||
            shown.kind == ScriptedPrompt::Kind::Error) {
            texts << shown.text;
        }
    }
    return texts;
}

// When a test acts inside a read or write: at the work's first answer, before its progress shows, or once the
// progress shows.
enum class Moment { AtOnce, ProgressShown };

class ExcelImportWindow : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        browser = new QWidget;
        browser->show();
        form = new TFormExcelAktar(db(), browser);
        form->show();
    }

    void TearDown() override
    {
        delete form;
        delete browser;
        flushDeletes();
        workbook_detail::setXlsReaderLaunch(std::nullopt);
    }

    QString workbook(const QString& name, const QList<SheetRow>& rows, const QString& sheet = QStringLiteral("Sayfa1"))
    {
        const QString path = QDir::current().absoluteFilePath(name);
        QFile::remove(path);
        QString error;
        EXPECT_TRUE(writeWorkbook(path, sheet, rows, &error)) << error.toStdString();
        return path;
    }

    // Chooses a workbook with "(*.xlsx)", answering the label question.
    void choose(const QString& path, bool labels)
    {
        testPrompt().setNextAnswer(labels);
        testPrompt().setNextFileName(path);
        click(form, "BitBtn18");
    }

    // A fresh window over the browser, as "Excel'den Aktar" opens it.
    void reopen()
    {
        delete form;
        flushDeletes();
        form = new TFormExcelAktar(db(), browser);
        form->show();
    }

    // An .xls chosen with "(*.xls)", read by a reader that never answers: the read lasts until the window ends
    // it.
    void startEndlessRead()
    {
        workbook_detail::setXlsReaderLaunch(workbook_detail::XlsReaderLaunch{
            QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 30"), QStringLiteral("xls")}});
        testPrompt().setNextAnswer(false);
        testPrompt().setNextFileName(QStringLiteral(KARVEN_DAMAGED_SHEETS "/xls-endless-alloc.xls"));
        click(form, "BitBtn14");
    }

    // An .xls chosen with "(*.xls)", read by karven-xls once the file `go` exists: the read lasts until the test
    // lets it go, then ends as any read does.
    void startHeldRead(const QString& go)
    {
        workbook_detail::setXlsReaderLaunch(workbook_detail::XlsReaderLaunch{
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("while [ ! -e \"$0\" ]; do sleep 0.05; done; exec \"$@\""), go,
             QCoreApplication::applicationDirPath() + QStringLiteral("/karven-xls")}});
        testPrompt().setNextAnswer(false);
        testPrompt().setNextFileName(QStringLiteral(KARVEN_DAMAGED_SHEETS "/../urunler-libreoffice.xls"));
        click(form, "BitBtn14");
        workbook_detail::setXlsReaderLaunch(std::nullopt);
    }

    // A loaded sheet of new products, each written slowly while the write runs (see SlowProductWrites).
    void loadNewProducts(int count)
    {
        QList<SheetRow> rows = header;
        for (int i = 0; i < count; ++i)
            rows << SheetRow{T("Ürün"), N(QByteArray::number(8690000000100 + i).constData()), N("1"), N("2"), N("3"),
                             E};
        choose(workbook(QStringLiteral("yeni.xlsx"), rows), false);
        ASSERT_TRUE(form->import().isLoaded()) << messages().join(u'|').toStdString();
        testPrompt().clear();
    }

    // Runs action inside the work that start() begins, at the moment asked for; then start() has returned.
    // Returns whether the work still asked the window to answer after the action (it should have stopped).
    bool during(Moment moment, const QString& progress, const std::function<void()>& start,
                const std::function<void()>& action)
    {
        bool acted = false;
        bool answeredAfter = false;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (acted) {
                answeredAfter = true;
                return;
            }
            if (moment == Moment::ProgressShown && !topLevel(progress))
                return;
            acted = true;
            action();
        });
        watch.start();
        start();
        watch.stop();
        EXPECT_TRUE(acted) << progress.toStdString();
        return answeredAfter;
    }

    QTableView* grid() { return part<QTableView>(form, "DBGrid1"); }
    QCheckBox* box(const char* name) { return part<QCheckBox>(form, name); }
    QString label29() { return part<QLabel>(form, "Label29")->text(); }

    const QList<SheetRow> header = {{T("Ad"), T("Barkod"), T("Alış"), T("Satış"), T("Stok"), T("Etiket")}};
    QPointer<QWidget> browser;
    QPointer<TFormExcelAktar> form;
    FakeSpreadsheetOpener opener;
    FakePrinterSink printer;
};

TEST_F(ExcelImportWindow, OpensOverTheDisabledBrowserAndGivesItBackOnClose)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("EXCELDEN İÇERİ AKTAR"));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(form->size(), QSize(959, 543));
    EXPECT_FALSE(browser->isEnabled());
    EXPECT_FALSE(part<QPushButton>(form, "BitBtn23")->isVisible());
    EXPECT_FALSE(part<QPushButton>(form, "BitBtn24")->isVisible());
    EXPECT_TRUE(box("TumBARKOD")->isVisible());
    EXPECT_TRUE(box("GuncelBARKOD")->isVisible());
    EXPECT_EQ(part<QComboBox>(form, "ComboBox17")->currentText(), QStringLiteral("BOŞ"));
    EXPECT_EQ(part<QComboBox>(form, "ComboBox18")->currentText(), QStringLiteral("BOŞ"));

    click(form, "BitBtn15");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("xlsx uzantılı dosya seçiminde")));
    EXPECT_TRUE(messages().first().contains(
        QStringLiteral("EXCEL SAYFANIZIN ADI \"Sayfa1\" OLARAK BELİRLEMENİZ GEREKİR.  \r\n")));

    QSignalSpy closed(form.data(), &TFormExcelAktar::closed);
    click(form, "BitBtn21");
    flushDeletes();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(browser->isEnabled());
}

// The cashier's whole road: choose a sheet with labels, tick "Tümü", write; the products are in the catalogue,
// their labels printed, the refused row handed over as a workbook that can be imported again.
TEST_F(ExcelImportWindow, ChooseCheckWritePrintAndHandOverTheRefusedRows)
{
    addProduct(QStringLiteral("Eski Çay"), QStringLiteral("8690000000010"), "40");
    const QString path = workbook(QStringLiteral("urunler.xlsx"),
                                  header + QList<SheetRow>{
                                               {T("Yeni Su"), N("8690000000001"), N("2"), N("5.5"), N("24"), E},
                                               {T("Çay 500 g"), N("8690000000010"), N("30"), N("45.9"), E, E},
                                               {T("Bozuk"), N("8690000000002"), N("1"), T("12.5"), N("1"), T("x")},
                                           });
    choose(path, true);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(testPrompt().shown().at(0).title, QStringLiteral(" HIZLI BARKOD BASIM"));
    EXPECT_EQ(testPrompt().shown().at(0).text, QStringLiteral("\r      Barkod Basacak misiniz?      "));
    EXPECT_EQ(testPrompt().shown().at(1).text, QStringLiteral("Excel (*.xlsx *.xls)"));
    EXPECT_TRUE(form->barkodbasilacak);
    EXPECT_EQ(label29(), QStringLiteral("Toplam Ürün Sayısı :3"));
    EXPECT_EQ(grid()->model()->rowCount(), 3);
    EXPECT_EQ(grid()->model()->columnCount(), 6);
    EXPECT_EQ(grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Barkod"));
    EXPECT_EQ(grid()->model()->index(1, 3).data().toString(), QStringLiteral("45,9"));
    // Six equal columns; the barcode column takes what its barcodes need from the name's.
    EXPECT_EQ(grid()->columnWidth(2), 118);
    EXPECT_EQ(grid()->columnWidth(0) + grid()->columnWidth(1), 2 * 118);
    EXPECT_TRUE(box("GuncelBARKOD")->isVisible()) << "a known product is in the sheet";

    testPrompt().clear();
    click(form, "BitBtn16");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Lütfen Hangi barkodların basılacağını seçin. "
                                                     "Örneğin Tümü ya da Güncellenecekler.")});
    EXPECT_FALSE(products().byBarcode(QStringLiteral("8690000000001"))) << "nothing is written before the choice";

    testPrompt().clear();
    QTest::mouseClick(box("TumBARKOD"), Qt::LeftButton, {}, QPoint(8, box("TumBARKOD")->height() / 2));
    ASSERT_TRUE(box("TumBARKOD")->isChecked());
    click(form, "BitBtn16");
    ASSERT_EQ(messages().size(), 1);
    ASSERT_EQ(opener.opened.size(), 1);
    // Partly refused: the counts and where the refused row is, never the success sentence.
    EXPECT_EQ(testPrompt().shown().last().kind, ScriptedPrompt::Kind::Warning);
    EXPECT_EQ(messages().first(),
              QStringLiteral("2 ürün kaydedildi (eklenen: 1, güncellenen: 1), 1 satır kaydedilmedi. Şimdi kaydedilen "
                             "ürünlerin barkodları basılmaya başlanacaktır.\r\nKaydedilmeyen satırlar (Excel'deki "
                             "satır numaraları): 4\r\nBu satırlar nedenleriyle birlikte şu Excel dosyasına yazıldı ve "
                             "şimdi açılacak:\r\n") +
                  QDir::toNativeSeparators(opener.opened.first()) +
                  QStringLiteral("\r\nDÜZENLEYİP TEKRAR YÜKLEYİNİZ."));

    const std::optional<Product> water = products().byBarcode(QStringLiteral("8690000000001"));
    ASSERT_TRUE(water);
    EXPECT_EQ(water->StoktakiBirimMiktari, money("24"));
    EXPECT_EQ(products().byBarcode(QStringLiteral("8690000000010"))->BirimSatisFiyati, money("45.9"));

    ASSERT_EQ(printer.jobs.size(), 1);
    const QList<ReportPage>& labels = printer.jobs[0].document.pages;
    ASSERT_EQ(labels.size(), 2);
    EXPECT_TRUE(labels[0].findText(QStringLiteral("Yeni Su")));
    EXPECT_TRUE(labels[0].findText(QStringLiteral("5,50")));
    EXPECT_TRUE(labels[1].findText(QStringLiteral("Çay 500 g")));
    EXPECT_TRUE(labels[1].findText(QStringLiteral("45,90")));
    EXPECT_TRUE(part<QPushButton>(form, "BitBtn23")->isVisible());
    EXPECT_TRUE(part<QPushButton>(form, "BitBtn24")->isVisible());

    ASSERT_EQ(opener.opened.size(), 1);
    const WorkbookRead refused = readWorkbookSheet(opener.opened.first(), QStringLiteral("Sayfa1"));
    ASSERT_EQ(refused.status, WorkbookRead::Status::Read) << refused.error.toStdString();
    const QList<SheetRow> refusedRows = refused.sheet.denseRows();
    ASSERT_EQ(refusedRows.size(), 2);
    EXPECT_EQ(refusedRows[1].mid(0, 5), (SheetRow{T("Bozuk"), N("8690000000002"), N("1"), T("12.5"), N("1")}));
    EXPECT_TRUE(refusedRows[1][5].value.contains(QStringLiteral("geçerli bir sayı değil")));

    // The same sheet stays loaded: another workbook needs a new window.
    testPrompt().clear();
    click(form, "BitBtn14");
    EXPECT_EQ(messages(), QStringList{Busy});
}

TEST_F(ExcelImportWindow, AFailedCheckOrAMissingSheetLeavesNoSheetLoaded)
{
    const QString bad = workbook(QStringLiteral("bos-fiyat.xlsx"),
                                 header + QList<SheetRow>{{T("Su"), N("8690000000001"), E, N("5"), E, E}});
    choose(bad, false);
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Ürün Alış Fiyatı Boş Ürün ya da Ürünler mevcut Lütfen Excel dosyanızı "
                                         "kontrol edip tekrar deneyiniz.")});
    EXPECT_EQ(grid()->model()->rowCount(), 0);

    testPrompt().clear();
    const QString other = workbook(QStringLiteral("baska.xlsx"), header, QStringLiteral("Ürünler"));
    choose(other, false);
    ASSERT_EQ(testPrompt().shown().size(), 3);
    EXPECT_EQ(testPrompt().shown().at(2).kind, ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("\"Sayfa1\" adlı sayfa bulunamadı")));

    testPrompt().clear();
    click(form, "BitBtn16");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Lütfen önce excel verisi ekleyiniz.")});

    // Back to "no sheet": a good workbook can be chosen in the same window.
    testPrompt().clear();
    choose(workbook(QStringLiteral("iyi.xlsx"),
                    header + QList<SheetRow>{{T("Su"), N("8690000000001"), N("1"), N("5"), E, E}}),
           false);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(label29(), QStringLiteral("Toplam Ürün Sayısı :1"));
}

// Price lists as LibreOffice writes them in a Turkish session, through the window: a list whose prices are dates
// shows its dates and gets no success box (it stored a price of 46.143,00 and said "İşleminiz Başarılı"); an .xls
// whose stock and prices are formulas stores their values (the stock was 0, the prices refused the list), in Excel
// 97-2003 as in 5.0/95.
TEST_F(ExcelImportWindow, ListsAreImportedAsTheirSpreadsheetProgramShowsThem)
{
    const QString dates = QStringLiteral(KARVEN_SHEET_FIXTURES "/fiyat-tarih.xlsx");
    choose(dates, false);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(grid()->model()->index(1, 3).data().toString(), QStringLiteral("01.05.2026"));
    if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS"))
        form->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") + QStringLiteral("/excelImport-dates.png"));
    testPrompt().clear();
    click(form, "BitBtn16");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_FALSE(messages().first().contains(QStringLiteral("Başarılı"))) << messages().first().toStdString();
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Hiçbir ürün kaydedilmedi: 2 satırın hiçbiri "
                                                             "yazılamadı.")))
        << messages().first().toStdString();
    EXPECT_FALSE(products().byBarcode(QStringLiteral("8690000000102")));

    reopen();
    testPrompt().clear();
    choose(QStringLiteral(KARVEN_SHEET_FIXTURES "/formul.xls"), false);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    testPrompt().clear();
    click(form, "BitBtn16");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("3 ürün kaydedildi (eklenen: 3, güncellenen: 0), 1 satır "
                                                             "kaydedilmedi.")))
        << messages().first().toStdString();
    const std::optional<Product> tea = products().byBarcode(QStringLiteral("8690000000101"));
    ASSERT_TRUE(tea);
    EXPECT_EQ(tea->StoktakiBirimMiktari, money("24"));
    EXPECT_EQ(tea->BirimSatisFiyati, money("20"));

    // The same list as Gnumeric saves it in Excel 5.0/95, over a known product with a stock of its own: its
    // formulas' stock is stored (it was 0 for the new product and the old stock for the known one, with the success
    // box).
    reopen();
    database.exec(QStringLiteral("DELETE FROM Urunler"));
    addProduct(QStringLiteral("Kahve"), QStringLiteral("8690000000102"), "5");
    database.exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 70000"));
    testPrompt().clear();
    choose(QStringLiteral(KARVEN_SHEET_FIXTURES "/formul-95.xls"), false);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    testPrompt().clear();
    click(form, "BitBtn16");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("3 ürün kaydedildi (eklenen: 2, güncellenen: 1), 1 satır "
                                                             "kaydedilmedi.")))
        << messages().first().toStdString();
    for (const auto& [barcode, stock] : {std::pair{"8690000000101", "24"}, std::pair{"8690000000102", "20"}}) {
        const std::optional<Product> p = products().byBarcode(QString::fromLatin1(barcode));
        ASSERT_TRUE(p) << barcode;
        EXPECT_EQ(p->StoktakiBirimMiktari, money(stock)) << barcode;
        EXPECT_EQ(p->BirimSatisFiyati, money("20")) << barcode;
    }
}

// A long write shows its progress and can be cancelled from it; cancelled, nothing is written, printed or
// handed over.
TEST_F(ExcelImportWindow, TheWriteCanBeCancelledFromItsProgressAndWritesNothing)
{
    QList<SheetRow> rows = header;
    for (int i = 0; i < 50; ++i)
        rows << SheetRow{T("Ürün"), N(QByteArray::number(8690000000100 + i).constData()), N("1"), N("2"), N("3"), E};
    rows << SheetRow{T("Bozuk"), N("8690000000002"), N("1"), T("x"), N("1"), E};
    choose(workbook(QStringLiteral("uzun.xlsx"), rows), true);
    QTest::mouseClick(box("TumBARKOD"), Qt::LeftButton, {}, QPoint(8, box("TumBARKOD")->height() / 2));
    testPrompt().clear();
    bool cancelled = false;
    std::optional<SlowProductWrites> slow(db());
    // Runs inside the write, as the user's click on "İptal" would.
    QTimer::singleShot(0, form, [&] {
        auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("importProgress"));
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
        auto* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("İptal"));
        cancel->click();
        cancelled = true;
    });
    click(form, "BitBtn16");
    slow.reset();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Aktarma iptal edildi. Hiçbir ürün kaydedilmedi.")});
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 0);
    EXPECT_TRUE(printer.jobs.isEmpty());
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_FALSE(part<QPushButton>(form, "BitBtn23")->isVisible());
    EXPECT_EQ(form->findChild<QProgressDialog*>(QStringLiteral("importProgress")), nullptr);

    // Written again, uncancelled: every good row is there.
    testPrompt().clear();
    click(form, "BitBtn16");
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 50);
}

// An .xls that takes long to read shows its progress over the window, naming the file as the messages do (a long
// name cut at its start: named whole, it made the progress 1 911 pixels wide, its "İptal" off a 1024-pixel screen);
// "İptal" there ends the reader, and nothing is loaded.
TEST_F(ExcelImportWindow, ALongReadCanBeCancelledFromItsProgress)
{
    const QString damaged = QStringLiteral(KARVEN_DAMAGED_SHEETS "/xls-endless-alloc.xls");
    const QString longName =
        QDir::current().absoluteFilePath(QStringLiteral("uzun-bir-dosya-adi-").repeated(12) + QStringLiteral(".xls"));
    ASSERT_TRUE(QFile::copy(damaged, longName));
    // A reader that never answers, as the .xls library once allocated without end on this file.
    workbook_detail::setXlsReaderLaunch(workbook_detail::XlsReaderLaunch{
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec sleep 30"), QStringLiteral("xls")}});
    for (const QString& file : {damaged, longName}) {
        SCOPED_TRACE(file.toStdString());
        testPrompt().clear();
        testPrompt().setNextAnswer(false);
        testPrompt().setNextFileName(file);
        bool cancelled = false;
        QTimer watch;
        watch.setInterval(20);
        // Runs inside the read, as the user's click would once the dialog shows.
        QObject::connect(&watch, &QTimer::timeout, form, [&] {
            auto* progress = form->findChild<QProgressDialog*>(QStringLiteral("readProgress"));
            if (cancelled || !progress || !progress->isVisible())
                return;
            cancelled = true;
            EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(progress->labelText(),
                      QStringLiteral("Excel dosyası okunuyor:\n") + quotedPath(QDir::toNativeSeparators(file)));
            EXPECT_TRUE(progress->labelText().endsWith(file.right(40)));
            EXPECT_LE(progress->frameGeometry().width(), 1024);
            if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS"))
                progress->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") + QStringLiteral("/readProgress-") +
                                      QString::number(file.size()) + QStringLiteral(".png"));
            auto* cancel = progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QStringLiteral("İptal"));
            cancel->click();
        });
        watch.start();
        click(form, "BitBtn14");
        watch.stop();
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Aktarma iptal edildi. Hiçbir ürün kaydedilmedi.")});
        EXPECT_EQ(testPrompt().shown().last().kind, ScriptedPrompt::Kind::Information);
        EXPECT_FALSE(form->import().isLoaded());
        EXPECT_EQ(grid()->model()->rowCount(), 0);
        EXPECT_EQ(form->findChild<QProgressDialog*>(QStringLiteral("readProgress")), nullptr);
        EXPECT_TRUE(childProcesses().isEmpty());
    }
}

// However the window is closed while it reads or writes, the work is stopped (the reader ended, nothing
// written) and the window closes once the work has returned, saying nothing; the browser is usable again.
TEST_F(ExcelImportWindow, ClosedWhileReadingOrWritingItStopsTheWorkAndThenCloses)
{
    const struct
    {
        const char* how;
        Moment moment;
        std::function<void(TFormExcelAktar*)> close;
    } closes[] = {
        {"KAPAT at once", Moment::AtOnce, [](TFormExcelAktar* w) { click(w, "BitBtn21"); }},
        {"the title bar's close at once", Moment::AtOnce, [](TFormExcelAktar* w) { w->windowHandle()->close(); }},
        {"KAPAT once the progress shows", Moment::ProgressShown, [](TFormExcelAktar* w) { click(w, "BitBtn21"); }},
        {"closed by the program once the progress shows", Moment::ProgressShown,
         [](TFormExcelAktar* w) { w->close(); }},
    };
    for (const bool writing : {false, true}) {
        for (const auto& c : closes) {
            const std::string what = std::string(writing ? "write, " : "read, ") + c.how;
            reopen();
            std::optional<SlowProductWrites> slow;
            if (writing) {
                loadNewProducts(400);
                slow.emplace(db());
            }
            QSignalSpy closed(form.data(), &TFormExcelAktar::closed);
            TFormExcelAktar* window = form;
            const bool answeredAfterClose = during(
                c.moment, QString::fromLatin1(writing ? "importProgress" : "readProgress"),
                [&] { writing ? click(form, "BitBtn16") : startEndlessRead(); }, [&] { c.close(window); });
            slow.reset();
            EXPECT_FALSE(answeredAfterClose) << what << ": the work went on after the close";
            EXPECT_TRUE(childProcesses().isEmpty()) << what;
            EXPECT_EQ(testPrompt().shown().size(), writing ? 0 : 2) << what << ": only the question and the file";
            EXPECT_TRUE(messages().isEmpty()) << what << ": " << messages().join(u'|').toStdString();
            flushDeletes();
            EXPECT_TRUE(form.isNull()) << what;
            EXPECT_EQ(closed.count(), 1) << what;
            EXPECT_TRUE(browser->isEnabled()) << what;
            EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 0) << what;
            EXPECT_TRUE(printer.jobs.isEmpty()) << what;
            testPrompt().clear();
        }
    }
}

// A click that reaches the window while it reads or writes, before or after the progress shows, starts nothing
// and opens no box behind the progress; "İptal" (or Esc on the progress) then stops the work at once: the reader
// ended, nothing written.
TEST_F(ExcelImportWindow, ClicksWhileReadingOrWritingStartNothing)
{
    const struct
    {
        const char* what;
        Moment moment;
        bool escape;
    } cases[] = {
        {"before the progress shows, then İptal", Moment::AtOnce, false},
        {"once the progress shows, then İptal", Moment::ProgressShown, false},
        {"once the progress shows, then Esc", Moment::ProgressShown, true},
    };
    for (const bool writing : {false, true}) {
        for (const auto& c : cases) {
            const std::string what = std::string(writing ? "write, " : "read, ") + c.what;
            reopen();
            std::optional<SlowProductWrites> slow;
            if (writing) {
                loadNewProducts(400);
                slow.emplace(db());
            }
            const QString progress = QString::fromLatin1(writing ? "importProgress" : "readProgress");
            const qsizetype shownBefore = testPrompt().shown().size();
            bool clicked = false;
            const bool answeredAfterCancel = during(
                c.moment, progress, [&] { writing ? click(form, "BitBtn16") : startEndlessRead(); },
                [&] {
                    // Sent to the buttons themselves, past the progress that drops the user's input.
                    for (const char* button :
                         {"BitBtn18", "BitBtn14", "BitBtn15", "BitBtn16", "BitBtn23", "BitBtn24"}) {
                        click(form, button);
                    }
                    clicked = true;
                    EXPECT_EQ(testPrompt().shown().size(), shownBefore + (writing ? 0 : 2)) << what;
                    auto* dialog = form->findChild<QProgressDialog*>(progress);
                    ASSERT_NE(dialog, nullptr) << what;
                    if (c.escape) {
                        QTest::keyClick(dialog, Qt::Key_Escape);
                        return;
                    }
                    auto* cancel = dialog->findChild<QPushButton*>();
                    ASSERT_NE(cancel, nullptr) << what;
                    EXPECT_EQ(cancel->text(), QStringLiteral("İptal"));
                    cancel->click();
                });
            slow.reset();
            EXPECT_TRUE(clicked) << what;
            EXPECT_FALSE(answeredAfterCancel) << what << ": the work went on after it was stopped";
            EXPECT_TRUE(childProcesses().isEmpty()) << what;
            EXPECT_EQ(messages(), QStringList{QStringLiteral("Aktarma iptal edildi. Hiçbir ürün kaydedilmedi.")})
                << what << ": " << messages().join(u'|').toStdString();
            EXPECT_EQ(form->import().isLoaded(), writing) << what;
            EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 0) << what;
            EXPECT_EQ(form->findChild<QProgressDialog*>(progress), nullptr) << what;
            testPrompt().clear();
        }
    }
}

// The progress titles show whole on the desktop: each progress is at least as wide as its title after the
// program's name, in the bold title font of the usual desktops, beside the title bar's icon and three buttons,
// and no wider than the screen.
TEST_F(ExcelImportWindow, TheProgressTitlesShowWhole)
{
    const QString displayName = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("KARVEN"));
    for (const int screenWidth : {1366, 1024}) {
        ScreenMetrics::setForTesting({QRect(0, 0, screenWidth, 768)});
        for (const bool writing : {false, true}) {
            const std::string what = std::to_string(screenWidth) + (writing ? " write" : " read");
            reopen();
            std::optional<SlowProductWrites> slow;
            if (writing) {
                loadNewProducts(400);
                slow.emplace(db());
            }
            const QString progress = QString::fromLatin1(writing ? "importProgress" : "readProgress");
            during(
                Moment::ProgressShown, progress, [&] { writing ? click(form, "BitBtn16") : startEndlessRead(); },
                [&] {
                    auto* dialog = form->findChild<QProgressDialog*>(progress);
                    ASSERT_NE(dialog, nullptr);
                    QFont titleFont = dialog->font();
                    titleFont.setBold(true);
                    titleFont.setPointSizeF(std::max(titleFont.pointSizeF(), 11.0));
                    const int title =
                        QFontMetrics(titleFont).horizontalAdvance(QStringLiteral("EXCELDEN İÇERİ AKTAR \u2014 KARVEN"));
                    EXPECT_GE(dialog->width(), title + 4 * 24) << what;
                    EXPECT_LE(dialog->width(), screenWidth) << what;
                    if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS")) {
                        dialog->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") +
                                            QStringLiteral("/%1-%2.png").arg(progress).arg(screenWidth));
                    }
                    dialog->findChild<QPushButton*>()->click();
                });
            slow.reset();
            testPrompt().clear();
        }
    }
    QGuiApplication::setApplicationDisplayName(displayName);
}

// The browser that opened the window goes while the window reads: the read goes on until "İptal", and the window
// stays, usable.
TEST_F(ExcelImportWindow, TheBrowserGoingWhileTheWindowReadsLeavesTheReadAlone)
{
    bool cancelled = false;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (browser) {
            delete browser;
        } else if (QWidget* progress = topLevel(QStringLiteral("readProgress")); progress && !cancelled) {
            cancelled = true;
            progress->findChild<QPushButton*>()->click();
        }
    });
    watch.start();
    startEndlessRead();
    watch.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(browser.isNull());
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Aktarma iptal edildi. Hiçbir ürün kaydedilmedi.")});
    EXPECT_TRUE(childProcesses().isEmpty());
    click(form, "BitBtn21");
    flushDeletes();
    EXPECT_TRUE(form.isNull());
}

// A sheet beyond the limits is refused with them named, before its cells are kept; nothing is loaded.
TEST_F(ExcelImportWindow, ASheetBeyondTheLimitsIsRefusedInTurkish)
{
    QList<SheetRow> rows = header;
    rows.resize(sheetLimits::MaxRows);
    rows << SheetRow{T("Fazla"), N("8690000000001"), N("1"), N("2"), N("3"), E};
    choose(workbook(QStringLiteral("cok-uzun.xlsx"), rows), false);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(testPrompt().shown().last().kind, ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("en fazla 200.000 satır, 256 sütun (A'dan IV'ye) ve "
                                                           "2.000.000 dolu hücre")))
        << messages().first().toStdString();
    EXPECT_FALSE(form->import().isLoaded());
    EXPECT_EQ(grid()->model()->rowCount(), 0);
}

TEST_F(ExcelImportWindow, ACancelledChoiceKeepsTheAnswerAndLoadsNothing)
{
    testPrompt().setNextAnswer(true);
    testPrompt().setNextFileName(QString());
    click(form, "BitBtn14");
    EXPECT_EQ(testPrompt().shown().at(1).text, QStringLiteral("Excel (*.xls)"));
    EXPECT_TRUE(form->barkodbasilacak);
    EXPECT_FALSE(form->import().isLoaded());
    EXPECT_EQ(label29(), QStringLiteral("Toplam Ürün Sayısı :"));
}

TEST_F(ExcelImportWindow, TheLabelBoxesExcludeEachOtherAndThePrintButtonsFollowThem)
{
    addProduct(QStringLiteral("Çay"), QStringLiteral("300"), "40");
    choose(
        workbook(QStringLiteral("etiket.xlsx"), header + QList<SheetRow>{{T("Çay"), N("300"), N("1"), N("42"), E, E},
                                                                         {T("Yeni"), N("301"), N("1"), N("2"), E, E}}),
        true);
    QCheckBox* all = box("TumBARKOD");
    QCheckBox* updates = box("GuncelBARKOD");
    const QPoint tick(8, all->height() / 2);
    QTest::mouseClick(all, Qt::LeftButton, {}, tick);
    QTest::mouseClick(updates, Qt::LeftButton, {}, tick);
    EXPECT_TRUE(updates->isChecked());
    EXPECT_FALSE(all->isChecked());
    click(form, "BitBtn16");
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].document.pages.size(), 1) << "only the repriced product";

    testPrompt().clear();
    click(form, "BitBtn23"); // "Tüm Ürünlerin" while "Güncellenecekler" is ticked: nothing
    EXPECT_EQ(printer.jobs.size(), 1);
    click(form, "BitBtn24");
    EXPECT_EQ(printer.jobs.size(), 2);
    QTest::mouseClick(updates, Qt::LeftButton, {}, tick);
    click(form, "BitBtn24");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Lütfen Hangi barkodların basılacağını seçin. "
                                                     "Örneğin Tümü ya da Güncellenecekler.")});
    EXPECT_EQ(printer.jobs.size(), 2);
}

// After a write with "Tümü" the labels' products are read once, together, for the message and the print.
TEST_F(ExcelImportWindow, TheLabelsAreReadOnceForTheMessageAndThePrint)
{
    addProduct(QStringLiteral("Çay"), QStringLiteral("300"), "40");
    choose(
        workbook(QStringLiteral("etiket.xlsx"), header + QList<SheetRow>{{T("Çay"), N("300"), N("1"), N("42"), E, E},
                                                                         {T("Su"), N("301"), N("1"), N("2"), E, E},
                                                                         {T("Tuz"), N("302"), N("1"), N("3"), E, E}}),
        true);
    QTest::mouseClick(box("TumBARKOD"), Qt::LeftButton, {}, QPoint(8, box("TumBARKOD")->height() / 2));
    testPrompt().clear();
    StatementCounter reads(db(), QStringLiteral("FROM Urunler WHERE UrunNo"));
    ASSERT_TRUE(reads.isWatching());
    click(form, "BitBtn16");
    EXPECT_EQ(reads.count(), 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("Şimdi Tüm Barkodlar basılmaya başlanacaktır.")));
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].document.pages.size(), 3);
}

// Every box said shows after the template's pictures were decoded and forgets them, as a new start of the program
// would: the labels printed after the message find their picture not decoded.
class ForgettingPrompt final : public Prompt
{
public:
    QStringList said;

    QString openFileName(const QString&, const QString&, const QString&, QWidget*) override { return QString(); }
    QString saveFileName(const QString&, const QString&, const QString&, QWidget*) override { return QString(); }

protected:
    void showInformation(const QString& text, const QString&, QWidget*) override { forget(text); }
    void showWarning(const QString& text, const QString&, QWidget*) override { forget(text); }
    void showError(const QString& text, const QString&, QWidget*) override { said << text; }
    bool askQuestion(const QString&, const QString& text, QWidget*) override
    {
        said << text;
        return false;
    }
    bool askOkCancel(const QString&, const QString& text, QWidget*) override
    {
        said << text;
        return false;
    }

private:
    void forget(const QString& text)
    {
        said << text;
        EXPECT_TRUE(waitForReportPicturesForTests());
        clearReportPictureCache();
    }
};

// The labels printed straight after the write have the template's picture the first time: it is decoded under the
// print's progress before they are laid out.
TEST_F(ExcelImportWindow, TheLabelsAfterAWriteHaveTheTemplatesPictureTheFirstTime)
{
    SettingsStore(SettingsStore::Application::Lantika).setValue(QStringLiteral("BarkodTasarim"), QStringLiteral("1"));
    QImage logo(300, 90, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("rozet.png"));
    ASSERT_TRUE(logo.save(file));
    ReportTemplate own = importLabelReport();
    bool placed = false;
    for (ReportBand& band : own.bands) {
        for (ReportObject& object : band.objects) {
            if (object.type == ReportObject::Type::Picture) {
                object.text = file;
                placed = true;
            }
        }
    }
    ASSERT_TRUE(placed);
    QString error;
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("rozet.sablon"), own, &error)) << error.toStdString();
    choose(workbook(QStringLiteral("etiket.xlsx"), header + QList<SheetRow>{{T("Su"), N("301"), N("1"), N("2"), E, E}}),
           true);
    part<QComboBox>(form, "ComboBox17")->setEditText(QStringLiteral("rozet.sablon"));
    QTest::mouseClick(box("TumBARKOD"), Qt::LeftButton, {}, QPoint(8, box("TumBARKOD")->height() / 2));

    ForgettingPrompt forgetting;
    {
        const ScriptedPrompt::Installer installed(forgetting);
        click(form, "BitBtn16");
    }
    ASSERT_EQ(forgetting.said.size(), 1) << forgetting.said.join(u'|').toStdString();
    EXPECT_TRUE(forgetting.said.first().contains(QStringLiteral("Şimdi Tüm Barkodlar basılmaya başlanacaktır.")));
    ASSERT_EQ(printer.jobs.size(), 1);
    QImage printed;
    for (const PlacedObject& object : printer.jobs[0].document.pages.value(0).objects) {
        if (object.object.type == ReportObject::Type::Picture)
            printed = object.picture;
    }
    ASSERT_FALSE(printed.isNull()) << "the picture printed as nothing";
    EXPECT_EQ(printed.pixel(printed.width() / 2, printed.height() / 2), QColor(Qt::darkCyan).rgb());
    SettingsStore(SettingsStore::Application::Lantika).remove(QStringLiteral("BarkodTasarim"));
    clearReportPictureCache();
}

// The labels of a long write are read behind a progress that has no "İptal": stopped, the labels would be left
// half. The window closed meanwhile still says what was written and prints the labels, then closes.
TEST_F(ExcelImportWindow, TheLabelsOfALongWriteAreReadBehindAProgressThatCannotStop)
{
    QList<SheetRow> rows = header;
    for (int i = 0; i < 1200; ++i)
        rows << SheetRow{T("Ürün"), N(QByteArray::number(8690000000100 + i).constData()), N("1"), N("2"), N("3"), E};
    choose(workbook(QStringLiteral("etiketler.xlsx"), rows), true);
    ASSERT_TRUE(form->import().isLoaded()) << messages().join(u'|').toStdString();
    QTest::mouseClick(box("TumBARKOD"), Qt::LeftButton, {}, QPoint(8, box("TumBARKOD")->height() / 2));
    testPrompt().clear();
    QSignalSpy closed(form.data(), &TFormExcelAktar::closed);
    // Each read of the labels' products (a few of them) lasts long enough for the progress to show.
    SlowProductWrites slow(db(), "SELECT UrunNo, UrunAdi, SeriNumarasi", 250);
    TFormExcelAktar* window = form;
    during(
        Moment::ProgressShown, QStringLiteral("labelProgress"), [&] { click(form, "BitBtn16"); },
        [&] {
            auto* dialog = window->findChild<QProgressDialog*>(QStringLiteral("labelProgress"));
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr) << "no İptal";
            EXPECT_TRUE(dialog->labelText().startsWith(QStringLiteral("Barkod etiketleri hazırlanıyor: ")))
                << dialog->labelText().toStdString();
            if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS"))
                dialog->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") + QStringLiteral("/labelProgress.png"));
            click(window, "BitBtn21");
        });
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().contains(QStringLiteral("Eklenen ürün: 1.200,")))
        << messages().first().toStdString();
    ASSERT_EQ(printer.jobs.size(), 1);
    EXPECT_EQ(printer.jobs[0].document.pages.size(), 1200);
    flushDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(closed.count(), 1);
}

// A close while the labels of a write are laid out or wait on the print service (KAPAT, or the program closing the
// window) waits for the print as a close during the window's other work does: the labels go once, a refusal of the
// service is told, and the window goes after. Accepted at once, the window was deleted under the print, which went
// on using it and showed its refusal over it; taken as a stop, it would have left the labels unprinted unsaid.
TEST_F(ExcelImportWindow, ClosedWhileTheLabelsPrintItGoesOnceThePrintIsDone)
{
    PrintAnswer taken;
    taken.kind = PrintAnswer::Kind::Taken;
    taken.jobId = 1;
    taken.message = QStringLiteral("Yazıcıya gönderildi. İş numarası: 1.");
    PrintAnswer refused;
    refused.kind = PrintAnswer::Kind::Refused;
    refused.message = QStringLiteral("Yazıcı işi kabul etmedi.");
    enum class When { LaidOut, ServiceAsked };
    const struct
    {
        const char* how;
        When when;
        std::function<void(TFormExcelAktar*)> close;
        PrintAnswer answer;
    } closes[] = {
        {"KAPAT while the labels are laid out", When::LaidOut, [](TFormExcelAktar* w) { click(w, "BitBtn21"); }, taken},
        {"KAPAT while the service is asked, the job taken", When::ServiceAsked,
         [](TFormExcelAktar* w) { click(w, "BitBtn21"); }, taken},
        {"closed by the program while the service is asked, the job refused", When::ServiceAsked,
         [](TFormExcelAktar* w) { w->close(); }, refused},
    };
    int written = 0;
    for (const auto& c : closes) {
        reopen();
        printer.jobs.clear();
        printer.held.clear();
        // New products each time: their labels print.
        QList<SheetRow> rows = header;
        for (const char* name : {"Su", "Tuz"})
            rows << SheetRow{T(name), N(QByteArray::number(8690000000300 + written++).constData()), N("1"), N("2"), E,
                             E};
        choose(workbook(QStringLiteral("etiket.xlsx"), rows), true);
        QTest::mouseClick(box("TumBARKOD"), Qt::LeftButton, {}, QPoint(8, box("TumBARKOD")->height() / 2));
        testPrompt().clear();
        QSignalSpy closed(form.data(), &TFormExcelAktar::closed);
        const QPointer<TFormExcelAktar> window = form.data();
        bool closedDuringThePrint = false;
        bool windowThereAfterItsClose = false;
        // Closes the window at the first look, and sees at the next whether it is still there.
        const auto closeThenLook = [&] {
            if (!closedDuringThePrint) {
                closedDuringThePrint = true;
                c.close(window);
                return false;
            }
            windowThereAfterItsClose = !window.isNull();
            return true;
        };
        QTimer watch; // while the print service is asked
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!printer.held.isEmpty() && closeThenLook()) {
                watch.stop();
                printer.held.last()->set(c.answer);
            }
        });
        if (c.when == When::LaidOut) {
            ReportWork::setPageObserverForTests([&](int) { closeThenLook(); });
        } else {
            printer.holdAnswers = true;
            watch.start();
        }
        click(form, "BitBtn16");
        watch.stop();
        ReportWork::setPageObserverForTests({});
        printer.holdAnswers = false;
        EXPECT_TRUE(closedDuringThePrint) << c.how;
        EXPECT_TRUE(windowThereAfterItsClose) << c.how;
        EXPECT_EQ(printer.jobs.size(), 1) << c.how;
        const QStringList said = messages();
        ASSERT_EQ(said.size(), c.answer.taken() ? 1 : 2) << c.how << ": " << said.join(u'|').toStdString();
        EXPECT_TRUE(said.first().contains(QStringLiteral("Şimdi Tüm Barkodlar basılmaya başlanacaktır."))) << c.how;
        EXPECT_EQ(said.last(), c.answer.taken() ? said.first() : refused.message) << c.how;
        flushDeletes();
        EXPECT_TRUE(form.isNull()) << c.how;
        EXPECT_EQ(closed.count(), 1) << c.how;
        EXPECT_TRUE(browser->isEnabled()) << c.how;
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), written) << c.how;
    }
}

// A barcode of 32 letters shows whole in the sheet's grid, and the two prices stay inside the view: the name
// gives the room down to its floor, then the columns after the prices move out to the right.
TEST_F(ExcelImportWindow, ALongBarcodeShowsWholeAndThePricesStayInView)
{
    const QString barcode = QStringLiteral("KARVENORTABARKODKARVENORTABARKOD");
    QList<SheetRow> rows = header;
    for (int i = 0; i < 30; ++i) {
        rows << SheetRow{T("Çok Uzun Adlı Bir Ürün: Kırmızı Kareli Masa Örtüsü 140x180"),
                         SheetCell::text(i == 17 ? barcode : QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0'))),
                         N("1249999"),
                         N("45750"),
                         N("12"),
                         T("Yerli Üretim")};
    }
    for (const int screenWidth : {1366, 1024}) {
        const std::string size = std::to_string(screenWidth);
        ScreenMetrics::setForTesting({QRect(0, 0, screenWidth, 768)});
        reopen();
        choose(workbook(QStringLiteral("uzun-barkod.xlsx"), rows), false);
        ASSERT_TRUE(form->import().isLoaded()) << messages().join(u'|').toStdString();
        QTableView* view = grid();
        QApplication::processEvents(); // the view lays out its scrollbars
        const int barcodeText = QFontMetrics(view->font()).horizontalAdvance(barcode);
        EXPECT_GT(view->columnWidth(1), barcodeText) << size;
        EXPECT_LE(view->columnViewportPosition(3) + view->columnWidth(3), view->viewport()->width()) << size;
        EXPECT_EQ(view->columnWidth(2), 118) << size;
        EXPECT_EQ(view->columnWidth(3), 118) << size;
        EXPECT_GE(view->columnWidth(0), 737 * 8 / 100) << size << ": the name keeps its floor";
        EXPECT_EQ(view->columnViewportPosition(0), 0) << size;
        if (qEnvironmentVariableIsSet("KARVEN_WALK_GRABS")) {
            view->setCurrentIndex(view->model()->index(17, 0));
            form->grab().save(qEnvironmentVariable("KARVEN_WALK_GRABS") +
                              QStringLiteral("/excelImportGrid-%1.png").arg(screenWidth));
        }
        testPrompt().clear();
    }
}

// A workbook holding one value of 20 million letters is refused through the window with a box short enough to
// show at once: whatever the reader quotes of the value, the box shows a bounded piece of it, cut visibly.
TEST_F(ExcelImportWindow, AValueOfMillionsOfLettersIsRefusedWithAShortMessage)
{
    for (const char* name : {"long-value.xlsx", "long-index.xlsx"}) {
        SCOPED_TRACE(name);
        testPrompt().clear();
        testPrompt().setNextAnswer(false);
        testPrompt().setNextFileName(QStringLiteral(KARVEN_DAMAGED_SHEETS "/") + QLatin1String(name));
        click(form, QStringLiteral("BitBtn18"));

        ASSERT_EQ(testPrompt().shown().size(), 3);
        const ScriptedPrompt::Shown& refusal = testPrompt().shown().last();
        EXPECT_EQ(refusal.kind, ScriptedPrompt::Kind::Error);
        EXPECT_TRUE(refusal.text.startsWith(QStringLiteral("Excel dosyası okunamadı:\n")))
            << refusal.text.left(200).toStdString();
        EXPECT_LT(refusal.text.size(), 1000);
        // Each line at most as long as a box's line, with its "…" and line end.
        for (const QString& line : refusal.text.split(QLatin1Char('\n')))
            EXPECT_LE(line.size(), Prompt::BoxLineLength + 2);
        EXPECT_TRUE(refusal.text.contains(QChar(0x2026)));
        EXPECT_EQ(part<QTableView>(form, QStringLiteral("DBGrid1"))->model()->rowCount(), 0);
    }
}

// A close that lands while a box of the window shows (the read's refusal here; as the end of the program closes every
// window, or a close held while the box showed lands in the turn it goes) closes the window once the box has
// returned. Deleted in the box's event loop, the window took the box on the stack along ("double free or
// corruption"). Nothing is written, and the opener is usable again.
TEST_F(ExcelImportWindow, ClosedWhileItsBoxShowsItGoesOnceTheBoxHasReturned)
{
    const RealBoxes boxes;
    QSignalSpy closed(form.data(), &TFormExcelAktar::closed);
    const CloseWhileTheBoxShows closing(form);
    testPrompt().setNextAnswer(false);
    testPrompt().setNextFileName(QStringLiteral(KARVEN_DAMAGED_SHEETS "/xls-bad-free.xls"));
    click(form, "BitBtn14");
    EXPECT_TRUE(closing.told().startsWith(QStringLiteral("Excel dosyası okunamadı"))) << closing.told().toStdString();
    EXPECT_TRUE(closing.windowThereAfterItsClose());
    flushDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(browser->isEnabled());
    EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 0);
    EXPECT_TRUE(childProcesses().isEmpty());
}

// On a real window system: the window manager's close (Alt+F4 on X11) and the user's clicks and keys reach the
// program through the X server, which the offscreen platform cannot show. Each test below starts this test program
// again on an X server of its own with openbox (see X11Display), to run one of the DISABLED_ tests that follow,
// which only make sense there.
void runOnX11(const char* test)
{
    runDisabledTestOnX11("ExcelImportWindow", test);
}

// The window given the keyboard by the window manager, as a user's click on it does.
bool activated(QWidget* window)
{
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, HangMs);
}

// Stops a read or write from its progress, as its "İptal" does, shown or not.
void stopFromTheProgress(QWidget* form, const QString& progress)
{
    if (auto* dialog = form->findChild<QProgressDialog*>(progress))
        emit dialog->canceled();
}

TEST_F(ExcelImportWindow, DISABLED_AltF4InTheFirstMomentsOfAReadOrWrite)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // However long the keys take through the server and the window manager, they come before the progress shows.
    WorkProgress::holdHiddenForTests(true);
    const DeleteWindowSeen arrived;
    for (const bool writing : {false, true}) {
        const std::string what = writing ? "write" : "read";
        reopen();
        std::optional<SlowProductWrites> slow;
        if (writing) {
            loadNewProducts(400);
            slow.emplace(db());
        }
        ASSERT_TRUE(activated(form)) << what;
        const QString progress = QString::fromLatin1(writing ? "importProgress" : "readProgress");
        QSignalSpy closed(form.data(), &TFormExcelAktar::closed);
        const int before = arrived.seen;
        bool pressed = false;
        bool arrivedInTheWork = false;
        bool stoppedByTheClose = false;
        ASSERT_TRUE(waitUntilActiveOnX11(form->winId())) << what;
        // At the work's first answer, as a user presses the keys; the work is held there until the close has reached
        // the program. A work the close did not stop is stopped here.
        AltF4 altF4;
        QTimer::singleShot(0, form, [&] {
            pressed = altF4.press();
            arrivedInTheWork = pressed && QTest::qWaitFor(
                                              [&] {
                                                  altF4.pressAgainIfNotTaken();
                                                  return arrived.seen > before;
                                              },
                                              HangMs);
            const auto* dialog = form ? form->findChild<QProgressDialog*>(progress) : nullptr;
            stoppedByTheClose = dialog && dialog->labelText() == QStringLiteral("Durduruluyor…");
            if (!stoppedByTheClose && form)
                stopFromTheProgress(form, progress);
        });
        writing ? click(form, "BitBtn16") : startEndlessRead();
        slow.reset();
        flushDeletes();
        EXPECT_TRUE(pressed) << what;
        EXPECT_TRUE(arrivedInTheWork) << what << ": the close did not reach the program (a hang)";
        EXPECT_TRUE(stoppedByTheClose) << what << ": the close did not stop the work";
        EXPECT_TRUE(form.isNull()) << what << ": the window did not close";
        EXPECT_EQ(closed.count(), 1) << what;
        EXPECT_TRUE(childProcesses().isEmpty()) << what;
        EXPECT_TRUE(messages().isEmpty()) << what << ": " << messages().join(u'|').toStdString();
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 0) << what;
        testPrompt().clear();
    }
}

TEST(ExcelImportWindowOnX11, AltF4InTheFirstMomentsOfAReadOrWriteStopsItAndClosesTheWindow)
{
    runOnX11("AltF4InTheFirstMomentsOfAReadOrWrite");
}

TEST_F(ExcelImportWindow, DISABLED_ClickAndKeyBeforeTheProgressShows)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(activated(form));
    ASSERT_TRUE(waitUntilActiveOnX11(form->winId()));
    auto* instructions = part<QPushButton>(form, "BitBtn15");
    instructions->setFocus();
    const QPoint at = instructions->mapTo(form, instructions->rect().center());
    const QString window = QString::number(form->winId());
    // A click on "Kullanım Talimatları", then the space bar on it (it has the keyboard): each would show the
    // instructions.
    const QStringList clickAndKey = {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                     QString::number(at.x()),     QString::number(at.y()),    QStringLiteral("click"),
                                     QStringLiteral("1"),         QStringLiteral("key"),      QStringLiteral("space")};
    QSignalSpy clicked(instructions, &QPushButton::clicked);
    const KeyReleases released;
    const QString progress = QStringLiteral("readProgress");
    // However long the input takes through the server on a busy machine, it comes before the progress shows.
    WorkProgress::holdHiddenForTests(true);
    bool given = false;
    int releasedInTheWork = 0;
    QTimer watch;
    watch.setInterval(0); // once each time the work lets the window answer
    QObject::connect(&watch, &QTimer::timeout, form, [&] {
        if (!given) {
            instructions->setFocus(); // the read's button took it with its click
            given = xdotoolDid(clickAndKey);
            if (!given)
                stopFromTheProgress(form, progress);
            return;
        }
        // Once the program has the input (the key came last). Input held back from it would leave the read to
        // its reader, which ends after 30 s with nothing read.
        releasedInTheWork = released.count;
        if (released.count > 0)
            stopFromTheProgress(form, progress);
    });
    watch.start();
    startEndlessRead();
    watch.stop();
    WorkProgress::holdHiddenForTests(false);
    EXPECT_TRUE(given);
    EXPECT_GT(releasedInTheWork, 0) << "the click and key were held back from the program during the work";
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Aktarma iptal edildi. Hiçbir ürün kaydedilmedi.")});

    // After the work: a key that does nothing, then everything the server sent before it has been handled.
    const int before = released.count;
    ASSERT_TRUE(xdotoolDid({QStringLiteral("key"), QStringLiteral("shift")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return released.count > before; }, HangMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicked.count(), 0) << "input given during the work acted after it";
    EXPECT_EQ(messages().size(), 1) << messages().join(u'|').toStdString();

    // The same click and key once the work is over each show the instructions.
    instructions->setFocus();
    ASSERT_TRUE(xdotoolDid(clickAndKey));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 2; }, HangMs)) << clicked.count();
    EXPECT_EQ(messages().size(), 3) << messages().join(u'|').toStdString();
}

TEST(ExcelImportWindowOnX11, AClickAndAKeyGivenBeforeTheProgressShowsAreDroppedNotDeliveredAfterTheWork)
{
    runOnX11("ClickAndKeyBeforeTheProgressShows");
}

// The import window is a tool window: once a modal window over it goes, openbox gives the keyboard to another window
// of the program (here the browser; in the program the main window, whose Alt+F4 ends it) though the import window
// still looks active. The window is activated again, for the window manager and for Qt alike.
TEST_F(ExcelImportWindow, DISABLED_ActiveAgainAfterTheProgressAndTheBox)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QtPrompt boxes; // real boxes, answered by their key through the X server
    for (const bool box : {false, true}) {
        const std::string what = box ? "after the write's box" : "after the read's progress";
        reopen();
        if (box)
            loadNewProducts(3);
        ASSERT_TRUE(activated(form)) << what;
        int answered = 0;
        bool progressShown = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, form, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isActiveWindow())
                return;
            if (box && qobject_cast<QMessageBox*>(modal)) {
                // "Tamam" by its key, as the user presses it; the window may not take the key in this turn.
                if (xdotoolDid({QStringLiteral("key"), QStringLiteral("Return")}))
                    ++answered;
                QTest::qWait(200);
            } else if (!box && modal->objectName() == QLatin1String("readProgress") && !progressShown) {
                progressShown = true;
                QFile go(QDir::current().absoluteFilePath(QStringLiteral("go")));
                EXPECT_TRUE(go.open(QIODevice::WriteOnly));
            }
        });
        watch.start();
        if (box) {
            Prompt::setPrompt(&boxes);
            click(form, "BitBtn16");
            Prompt::setPrompt(&testPrompt());
        } else {
            startHeldRead(QDir::current().absoluteFilePath(QStringLiteral("go")));
        }
        watch.stop();
        if (box) {
            EXPECT_GE(answered, 1) << what;
            EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 3) << what;
        } else {
            EXPECT_TRUE(progressShown) << what;
            EXPECT_TRUE(form->import().isLoaded()) << what << ": " << messages().join(u'|').toStdString();
            QFile::remove(QDir::current().absoluteFilePath(QStringLiteral("go")));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == form; }, HangMs))
            << what << ": the active window is "
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
        // The window manager makes it active on its own time: Qt may hear of the focus before the root window's
        // property says so, and on a busy machine the gap is long enough for one look to see no window at all.
        quint64 active = 0;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (active = activeX11Window()) == quint64(form->winId()); }, HangMs))
            << what << ": the window manager's active window is " << active;
        // The keys go where the server's focus is, which the window manager moves after its property.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (active = focusedX11Window()) == quint64(form->winId()); }, HangMs))
            << what << ": the focus is in " << active;
        // Alt+F4 closes the window in front, not the one behind it.
        AltF4 altF4;
        ASSERT_TRUE(altF4.press()) << what;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                altF4.pressAgainIfNotTaken();
                return form.isNull();
            },
            HangMs))
            << what << ": the import window stayed";
        EXPECT_TRUE(browser->isVisible()) << what << ": the window behind it closed";
        browser->show();
        testPrompt().clear();
    }
}

TEST(ExcelImportWindowOnX11, AfterTheReadsProgressAndTheWritesBoxTheImportWindowIsActiveAgain)
{
    runOnX11("ActiveAgainAfterTheProgressAndTheBox");
}

// The window manager's close of the import window (its ×, Alt+F4 while it had the keyboard) while the read's or the
// write's progress shows over it: Qt takes no close of a window under a modal one, yet the user's stop must not be
// lost. The work stops as "İptal" stops it, nothing written, and the window closes.
TEST_F(ExcelImportWindow, DISABLED_TheWindowManagersCloseUnderTheProgress)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const bool writing : {false, true}) {
        const std::string what = writing ? "write" : "read";
        reopen();
        std::optional<SlowProductWrites> slow;
        if (writing) {
            loadNewProducts(1000);
            slow.emplace(db());
        }
        ASSERT_TRUE(activated(form)) << what;
        const QString progress = QString::fromLatin1(writing ? "importProgress" : "readProgress");
        QSignalSpy closed(form.data(), &TFormExcelAktar::closed);
        bool asked = false;
        bool stoppedByTheClose = false;
        QTimer watch;
        watch.setInterval(20);
        // Once the progress shows, the work is held until the window manager has made it active and the close has
        // stopped the work; a work the close did not stop is stopped here.
        QObject::connect(&watch, &QTimer::timeout, form, [&] {
            QWidget* shown = topLevel(progress);
            if (asked || !shown)
                return;
            asked = true;
            stoppedByTheClose =
                QTest::qWaitForWindowActive(shown, HangMs) && closeAndHoldTheWorkUntilItStops(form->winId(), progress);
            if (!stoppedByTheClose && form)
                stopFromTheProgress(form, progress);
        });
        watch.start();
        writing ? click(form, "BitBtn16") : startEndlessRead();
        watch.stop();
        slow.reset();
        flushDeletes();
        EXPECT_TRUE(asked) << what;
        EXPECT_TRUE(stoppedByTheClose) << what << ": the close did not stop the work";
        EXPECT_TRUE(form.isNull()) << what << ": the window did not close";
        EXPECT_EQ(closed.count(), 1) << what;
        EXPECT_TRUE(childProcesses().isEmpty()) << what;
        EXPECT_TRUE(messages().isEmpty()) << what << ": " << messages().join(u'|').toStdString();
        EXPECT_EQ(database.scalar(QStringLiteral("SELECT COUNT(*) FROM Urunler")).toInt(), 0) << what;
        testPrompt().clear();
    }
}

TEST(ExcelImportWindowOnX11, TheWindowManagersCloseWhileTheProgressShowsStopsTheWorkAndClosesTheWindow)
{
    runOnX11("TheWindowManagersCloseUnderTheProgress");
}

} // namespace
