/*
 * Drives the sales windows end to end: the day summary, the sales history, the product and group
 * analyses, and the reports window with its previews and printing. SetUp writes one fixture into
 * the program database with dates counted back from today, so "today" and "the last 30 days" hold
 * on any run. Each test opens the main TMdiForm, clicks a home tile or button, and reads labels
 * and grids by object name. Printing goes through WhenPreviewShows handlers that act on the modal
 * preview and a FakePrinterSink that keeps each job's pages. TearDown destroys the form and
 * flushes deferred deletes so no window outlives its test.
 */
#include "report/ReportTestSupport.h"
#include "shell/ProgramDatabase.h"

#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "platform/TextFit.h"
#include "platform/ui/HomeTileButton.h"
#include "report/ui/ReportPreview.h"
#include "shell/Mdiunit.h"
#include "support/FakePrinterSink.h"
#include "support/ReportProgressDriver.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Dates are ISO texts relative to the run day: day(0) is inside the windows' 30-day period and
// day(40) is outside it.
QString day(int daysAgo)
{
    return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate);
}

// Looks a label up by object name; when part finds none the text is empty, so a missing label
// fails the comparison instead of crashing.
QString labelText(QWidget* window, const char* name)
{
    QLabel* label = part<QLabel>(window, QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// Reads a whole column through the model's display data, row by row, so the test sees the texts
// the model gives whatever the view shows.
QStringList column(QTableView* grid, int col)
{
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, col).data().toString();
    return texts;
}

// Clicks a button that opens the report preview; the preview prints once and closes. What was printed.
QStringList printFromPreview(QWidget* window, const char* button, FakePrinterSink& sink)
{
    // The handler runs while the modal preview is shown: it prints once to the sink, then closes
    // the preview so the click below returns.
    const WhenPreviewShows preview([](ReportPreview* shown) {
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("yazdirButton")), Qt::LeftButton);
        QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("kapatButton")), Qt::LeftButton);
    });
    click(window, QString::fromLatin1(button));
    EXPECT_TRUE(preview.shown());
    QStringList texts;
    // Only the last job is read. With no job, as when the preview never showed, the list stays
    // empty and every contains check fails.
    if (!sink.jobs.isEmpty()) {
        for (const ReportPage& page : sink.jobs.last().document.pages)
            texts += page.texts();
    }
    return texts;
}

// The figures printed beside each caption, left to right: every figure goes to the caption left of it whose line
// is nearest (a cashier's figures sit a little below their caption), within a caption's height.
QMap<QString, QStringList> figuresByCaption(const ReportPage& page, const QStringList& captions)
{
    // A caption missing from the page fails the test and is left out, so its figures go to another
    // caption in reach or are dropped.
    QList<const PlacedObject*> captionObjects;
    for (const QString& caption : captions) {
        const PlacedObject* object = page.findText(caption);
        EXPECT_NE(object, nullptr) << caption.toStdString();
        if (object)
            captionObjects.append(object);
    }
    QMap<QString, QList<const PlacedObject*>> placed;
    for (const PlacedObject& figure : page.objects) {
        if (!isFigureText(figure.text))
            continue;
        const PlacedObject* nearest = nullptr;
        double distance = 0;
        for (const PlacedObject* caption : captionObjects) {
            // Example: a caption whose centre y is 100 and whose height is 12 takes figures
            // centred strictly between 88 and 112 whose left edge is at or right of its right
            // edge. The 0.01 tolerance lets a figure that starts exactly where the caption ends
            // count.
            const double dy = std::abs(figure.rect.center().y() - caption->rect.center().y());
            if (figure.rect.left() >= caption->rect.right() - 0.01 && dy < caption->rect.height() &&
                (!nearest || dy < distance)) {
                nearest = caption;
                distance = dy;
            }
        }
        // A figure with no caption to its left within reach is ignored, not failed.
        if (nearest)
            placed[nearest->text].append(&figure);
    }
    QMap<QString, QStringList> figures;
    for (auto it = placed.begin(); it != placed.end(); ++it) {
        // Sorting by left edge puts a cashier's count before its total, matching the expected
        // lists.
        std::sort(it->begin(), it->end(),
                  [](const PlacedObject* a, const PlacedObject* b) { return a->rect.left() < b->rect.left(); });
        for (const PlacedObject* figure : *it)
            figures[it.key()].append(figure->text);
    }
    return figures;
}

class SalesWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removing the settings file first keeps window state stored by an earlier test from
        // changing what this one opens.
        QFile::remove(SettingsStore().filePath());
        // A fixed 1366×768 screen keeps window and text sizes the same on any machine.
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        // The session's user type and name reappear on the printed day summary as "Yönetici :
        // Ayşe"; the shop name set next is printed there too.
        session.kullaniciTipi = QStringLiteral("Yönetici");
        session.kullaniciAdi = QStringLiteral("Ayşe");
        ProgramDatabase::exec(QStringLiteral("UPDATE Ureticiler SET UreticiAdi = 'ŞAHİN MARKET'"));
        ProgramDatabase::exec(QStringLiteral("INSERT INTO Urunler (UrunNo, UrunAdi, BirimAlisFiyati) "
                                             "VALUES (1, 'Çay', 60000), (2, 'Şeker', 25000)"));
        // Today: two cash sales of cashier 1 and a card sale with a discount; 40 days ago a credit sale.
        sale(1, day(40), 90000, 0, "Yönetici", "VERESIYE", {{2, 30000, 90000}});
        // Today has 20,00 and 4,00 cash for cashier 1, and 13,50 card for cashier 2: 15,00 of
        // lines less a 1,50 discount. Sale 1's 9,00 of credit lies 40 days back.
        sale(2, day(0), 200000, 0, "Kasiyer 1", "NAKIT", {{1, 20000, 200000}});
        sale(3, day(0), 135000, 15000, "Kasiyer 2", "KART", {{1, 10000, 100000}, {2, 10000, 50000}});
        sale(4, day(0), 40000, 0, "Kasiyer 1", "NAKIT", {{2, 10000, 40000}});
        // Expenses are 12,34 today and 1,00 forty days ago; payments next are 7,00 today and 3,00
        // forty days ago. The history test tells all records from the last 30 days by these
        // splits.
        ProgramDatabase::exec(
            QStringLiteral("INSERT INTO MasrafGiderler (Tarih, Miktar) VALUES (?, 123400), (?, 10000)"),
            {day(0), day(40)});
        ProgramDatabase::exec(
            QStringLiteral(
                "INSERT INTO Odemeler (MusteriNo, OdemeMiktari, OdemeTarihi) VALUES (1, 70000, ?), (1, 30000, ?)"),
            {day(0), day(40)});
    }

    void TearDown() override
    {
        // The form is destroyed before deferred deletes are flushed, so the windows it scheduled
        // for deletion go in this test and not during the next.
        form.reset();
        flushDeletes();
    }

    struct Line
    {
        int urunNo;
        qint64 quantity;
        qint64 amount;
    };
    // Writes a receipt and its lines with bound values. Each line carries the receipt's date and a
    // name picked by number: "Çay" for 1, "Şeker" otherwise. An empty line list gives a receipt
    // that counts in the figures but has no lines.
    static void sale(int satisNo, const QString& date, qint64 total, qint64 discount, const char* user,
                     const char* type, std::initializer_list<Line> lines)
    {
        ProgramDatabase::exec(QStringLiteral("INSERT INTO Satislar (SatisNo, SatisTarihi, ToplamTutar, Kazanc, "
                                             "KullaniciTipi, SatisTipi) VALUES (?, ?, ?, ?, ?, ?)"),
                              {satisNo, date, total, discount, QString::fromUtf8(user), QString::fromLatin1(type)});
        for (const Line& l : lines) {
            ProgramDatabase::exec(QStringLiteral("INSERT INTO SatilanUrunler (SatisNo, UrunNo, UrunAdi, BirimAdedi, "
                                                 "UrunSatisTutari, SatisTarihi) VALUES (?, ?, ?, ?, ?, ?)"),
                                  {satisNo, l.urunNo, l.urunNo == 1 ? QStringLiteral("Çay") : QStringLiteral("Şeker"),
                                   l.quantity, l.amount, date});
        }
    }

    TMdiForm* open()
    {
        // The fixture owns the main window; each call replaces any earlier one, and TearDown
        // destroys it.
        form = std::make_unique<TMdiForm>(session);
        form->show();
        return form.get();
    }

    QWidget* openTile(int tile, const char* name)
    {
        TMdiForm* window = open();
        // Home tiles are found by the object name sSpeedButtonN. The opened window is looked up
        // among the main window's children and is null when the tile opened nothing by that name.
        QTest::mouseClick(part<HomeTileButton>(window, QStringLiteral("sSpeedButton%1").arg(tile)), Qt::LeftButton);
        return window->findChild<QWidget*>(QString::fromLatin1(name));
    }

    // Declared first, so it is built before session and form and destroyed after them.
    ProgramDatabase db;
    Session session;
    std::unique_ptr<TMdiForm> form;
};

} // namespace

TEST_F(SalesWindowsTest, DaySummaryListsTodaysSalesWithTheirFiguresAndPrintsThem)
{
    // Tile 12 opens the day summary as a child of the main window.
    QWidget* window = openTile(12, "formBugununSatislari");
    ASSERT_NE(window, nullptr);
    auto* sales = part<QTableView>(window, QStringLiteral("DBGrid1"));
    auto* lines = part<QTableView>(window, QStringLiteral("DBGrid2"));
    // Only today's receipts 2, 3 and 4 are listed; sale 1 is 40 days old.
    EXPECT_EQ(column(sales, 0), (QStringList{"2", "3", "4"}));
    // The day's last receipt is chosen, with its lines.
    EXPECT_EQ(sales->currentIndex().row(), 2);
    EXPECT_EQ(column(lines, 1), QStringList{QStringLiteral("Şeker")});
    // Choosing receipt 3 swaps the lower grid to its two lines, at their recorded amounts.
    sales->selectRow(1);
    EXPECT_EQ(column(lines, 1), (QStringList{QStringLiteral("Çay"), QStringLiteral("Şeker")}));
    EXPECT_EQ(column(lines, 3), (QStringList{"10,00", "5,00"}));

    // Cost: 2 × 6,00 + 1 × 6,00 + 2 × 2,50 = 23,00 of 37,50.
    const std::pair<const char*, const char*> figures[] = {
        {"toplam", "37,50"},  {"Label7", "3"},      {"Label8", "14,50"},  {"Label10", "1,50"}, {"Label12", "12,34"},
        {"Label32", "24,00"}, {"Label33", "13,50"}, {"Label34", "0,00"},  {"Label35", "7,00"}, {"Label17", "2"},
        {"Label26", "24,00"}, {"Label22", "1"},     {"Label27", "13,50"}, {"Label23", "0"},    {"Label28", "0,00"},
    };
    // Turnover is 20,00 + 13,50 + 4,00 = 37,50 over 3 receipts, and profit is 37,50 − 23,00 =
    // 14,50. Cash is 20,00 + 4,00 = 24,00, card 13,50, and there is no credit today. Label17/26,
    // 22/27 and 23/28 are the counts and totals of cashiers 1, 2 and 3.
    for (const auto& [name, text] : figures)
        EXPECT_EQ(labelText(window, name), QString::fromLatin1(text)) << name;

    FakePrinterSink sink;
    // BitBtn2 opens the preview of the summary. The checks below need each text printed whole, as
    // one entry of the page's texts.
    const QStringList printed = printFromPreview(window, "BitBtn2", sink);
    for (const char* text : {"GÜN ÖZETİ", "ŞAHİN MARKET", "TOPLAM CİRO :", "37,50", "14,50", "12,34", "24,00", "13,50",
                             "7,00", "Yönetici : Ayşe"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(text))) << text;

    // Kapat closes the summary; the window leaves the main window's children only once the
    // deferred delete runs.
    click(window, QStringLiteral("Kapat"));
    flushDeletes();
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("formBugununSatislari")), nullptr);
}

// Totals above 100 000 000,00 keep every digit to the kuruş, on the screen and on the printed page.
TEST_F(SalesWindowsTest, DaySummaryShowsAndPrintsLargeTotalsToTheKurus)
{
    // With the day's 37,50 the turnover is 3.269.357.748,54; cashier 1 sold 24,00 besides, all of it cash.
    sale(5, day(0), 32693577110400, 0, "Kasiyer 1", "NAKIT", {});
    QWidget* window = openTile(12, "formBugununSatislari");
    ASSERT_NE(window, nullptr);
    const std::pair<const char*, const char*> figures[] = {{"toplam", "3.269.357.748,54"},
                                                           {"Label32", "3.269.357.735,04"},
                                                           {"Label26", "3.269.357.735,04"},
                                                           {"Label33", "13,50"},
                                                           {"Label12", "12,34"}};
    for (const auto& [name, text] : figures)
        EXPECT_EQ(labelText(window, name), QString::fromLatin1(text)) << name;

    // Here the preview saves a PDF in the working directory instead of printing, so the checks run
    // on the drawn document rather than on the sink's text list.
    const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("gun-ozeti.pdf"));
    bool saved = false;
    const WhenPreviewShows preview([&](ReportPreview* shown) {
        saved = shown->savePdf(pdf);
        shown->close();
    });
    click(window, QStringLiteral("BitBtn2"));
    // Without a saved file there is nothing for pdfText to read, so the test stops here.
    ASSERT_TRUE(saved);
    const QString printed = pdfText(pdf);
    for (const char* text : {"3.269.357.748,54", "3.269.357.735,04", "13,50"})
        EXPECT_TRUE(printed.contains(QString::fromLatin1(text))) << text << "\n" << printed.toStdString();
}

// Every figure of the day differs from every other, so a figure printed beside another's caption shows.
TEST_F(SalesWindowsTest, DaySummaryPrintsEachFigureBesideItsOwnCaption)
{
    // Besides the fixture's day (cashiers 1 and 2): cashier 4 sells three times, cashier 5 four times, none with
    // lines, so their sales add to the turnover and the profit alike.
    sale(5, day(0), 31000, 0, "Kasiyer 4", "NAKIT", {});
    sale(6, day(0), 32000, 0, "Kasiyer 4", "NAKIT", {});
    sale(7, day(0), 23000, 4000, "Kasiyer 4", "VERESIYE", {});
    sale(8, day(0), 10500, 0, "Kasiyer 5", "KART", {});
    sale(9, day(0), 11500, 0, "Kasiyer 5", "KART", {});
    sale(10, day(0), 12500, 0, "Kasiyer 5", "VERESIYE", {});
    sale(11, day(0), 13500, 0, "Kasiyer 5", "NAKIT", {});
    // Cashier 4 has 3,10 + 3,20 cash and 2,30 credit after a 0,40 discount, 8,60 in all. Cashier 5
    // has 1,05 + 1,15 card, 1,25 credit and 1,35 cash, 4,80 in all. So cash is 24,00 + 6,30 + 1,35
    // = 31,65, card 13,50 + 2,20 = 15,70, credit 3,55, discounts 1,90, and profit 50,90 − 23,00 =
    // 27,90.
    QWidget* window = openTile(12, "formBugununSatislari");
    ASSERT_NE(window, nullptr);

    // Turnover 37,50 + 8,60 + 4,80; the lines cost 23,00 as before.
    const QList<std::pair<const char*, QStringList>> expected{
        {"TOPLAM CİRO :", {"50,90"}},       {"SATIŞ SAYISI :", {"10"}},          {"TOPLAM KAR :", {"27,90"}},
        {"TOPLAM İNİDİRİM :", {"1,90"}},    {"MASRAF & GİDER :", {"12,34"}},     {"TOP. NAKIT SATIŞ :", {"31,65"}},
        {"TOP. KARTLI SATIŞ :", {"15,70"}}, {"TOP. VERESIYE SATIŞ :", {"3,55"}}, {"TOP. YAPILAN ÖDEME :", {"7,00"}},
        {"Kasiyer 1 :", {"2", "24,00"}},    {"Kasiyer 2 :", {"1", "13,50"}},     {"Kasiyer 3 :", {"0", "0,00"}},
        {"Kasiyer 4 :", {"3", "8,60"}},     {"Kasiyer 5 :", {"4", "4,80"}},
    };
    QStringList captions;
    QStringList all;
    for (const auto& [caption, figures] : expected) {
        captions.append(QString::fromUtf8(caption));
        all += figures;
    }
    // If two figures were equal, one printed beside the other's caption would still match, so the
    // fixture must keep them distinct.
    ASSERT_EQ(QSet<QString>(all.begin(), all.end()).size(), all.size()) << "the fixture repeats a figure";

    FakePrinterSink sink;
    printFromPreview(window, "BitBtn2", sink);
    // One job of one page, so every caption and figure lies on the page that figuresByCaption
    // searches.
    ASSERT_EQ(sink.jobs.size(), 1);
    ASSERT_EQ(sink.jobs.first().document.pages.size(), 1);
    const QMap<QString, QStringList> printed = figuresByCaption(sink.jobs.first().document.pages.first(), captions);
    // Joined with " | ", a failure shows a caption's whole row of figures in left-to-right order.
    for (const auto& [caption, figures] : expected)
        EXPECT_EQ(printed.value(QString::fromUtf8(caption)).join(QStringLiteral(" | ")).toStdString(),
                  figures.join(QStringLiteral(" | ")).toStdString())
            << caption;
}

TEST_F(SalesWindowsTest, HistoryComputesWhatItListsAndChecksThePeriod)
{
    // Tile 5 opens the history on every record. Figures are computed only by hesapla, so the count
    // label keeps its initial text until then.
    QWidget* window = openTile(5, "formTumSatislar");
    ASSERT_NE(window, nullptr);
    auto* sales = part<QTableView>(window, QStringLiteral("DBGrid1"));
    auto* lines = part<QTableView>(window, QStringLiteral("DBGrid2"));
    auto* start = part<QDateEdit>(window, QStringLiteral("tarih1"));
    auto* end = part<QDateEdit>(window, QStringLiteral("tarih2"));
    EXPECT_EQ(column(sales, 0), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(lines, 1), QStringList{QStringLiteral("Şeker")});
    // The start picker is disabled while all records are shown and is preset 30 days back, so the
    // period covers day(0) but not day(40).
    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(labelText(window, "Label7"), QStringLiteral("0 00"));

    // All four receipts: turnover 9,00 + 37,50 = 46,50, credit 9,00 from sale 1, expenses 12,34 +
    // 1,00, and payments 7,00 + 3,00.
    click(window, QStringLiteral("hesapla"));
    EXPECT_EQ(labelText(window, "Label7"), QStringLiteral("4"));
    EXPECT_EQ(labelText(window, "Label5"), QStringLiteral("46,50"));
    EXPECT_EQ(labelText(window, "Label32"), QStringLiteral("9,00")); // credit
    EXPECT_EQ(labelText(window, "Label12"), QStringLiteral("13,34"));
    EXPECT_EQ(labelText(window, "Label35"), QStringLiteral("10,00"));

    // The last 30 days: the list follows at once, the figures on the next computation, payments with the period.
    part<QRadioButton>(window, QStringLiteral("zamanAraligi"))->click();
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(column(sales, 0), (QStringList{"2", "3", "4"}));
    // Changing the mode resets the profit caption to its bare text, while the count keeps the
    // earlier 4 until hesapla runs again.
    EXPECT_EQ(labelText(window, "lToplamSatisKari"), QStringLiteral("Toplam Satış Karı : "));
    EXPECT_EQ(labelText(window, "Label7"), QStringLiteral("4"));
    // Within the period, sale 1, the 1,00 expense and the 3,00 payment drop out.
    click(window, QStringLiteral("hesapla"));
    EXPECT_EQ(labelText(window, "Label7"), QStringLiteral("3"));
    EXPECT_EQ(labelText(window, "Label32"), QStringLiteral("0,00"));
    EXPECT_EQ(labelText(window, "Label12"), QStringLiteral("12,34"));
    EXPECT_EQ(labelText(window, "Label35"), QStringLiteral("7,00"));

    struct Case
    {
        QDate start;
        QDate end;
        const char* message;
        const char* focus;
    };
    const QDate today = QDate::currentDate();
    const Case cases[] = {
        {today.addDays(2), today, "Başlangıç Tarihi Gelecek bir tarih olamaz. Lütfen düzeltip tekrar deneyiniz.",
         "tarih1"},
        {today, today.addDays(1), "Bitiş Tarihi Gelecek bir tarih olamaz. Lütfen düzeltip tekrar deneyiniz .",
         "tarih2"},
        {today, today.addDays(-1), "Başlangıç Tarihi Bitiş tarihinden sonra olamaz. Lütfen düzeltip tekrar deneyiniz .",
         "tarih2"},
    };
    // Each rejected period shows exactly one message and leaves the last computed figures in
    // place. The end is set after the start, so the last case leaves the start after the end.
    for (const Case& c : cases) {
        start->setDate(c.start);
        end->setDate(c.end);
        testPrompt().clear();
        click(window, QStringLiteral("hesapla"));
        EXPECT_EQ(testPrompt().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(labelText(window, "Label7"), QStringLiteral("3")) << "figures kept";
    }
    // A start after the end lists nothing and shows no lines.
    EXPECT_EQ(sales->model()->rowCount(), 0);
    EXPECT_EQ(lines->model()->rowCount(), 0);

    // Back to every record: no check of the pickers.
    part<QRadioButton>(window, QStringLiteral("tumKayitlar"))->click();
    testPrompt().clear();
    // With every record chosen, the pickers are not checked even though they still hold an
    // inverted period: no prompt appears, and all four receipts are counted.
    click(window, QStringLiteral("hesapla"));
    EXPECT_TRUE(testPrompt().texts().isEmpty());
    EXPECT_EQ(labelText(window, "Label7"), QStringLiteral("4"));
}

TEST_F(SalesWindowsTest, ProductAnalysisCountsTheChosenProductByDay)
{
    // Product 1 gets a description and a sale price of 7,50; the chooser shows it as "Çay (500
    // g)".
    ProgramDatabase::exec(QStringLiteral("UPDATE Urunler SET UrunAciklamasi = '500 g', BirimSatisFiyati = 75000 "
                                         "WHERE UrunNo = 1"));
    QWidget* history = openTile(5, "formTumSatislar");
    ASSERT_NE(history, nullptr);
    // BitBtn1 of the history opens the analysis as a separate top-level window and disables the
    // main window until it closes.
    click(history, QStringLiteral("BitBtn1"));
    QWidget* window = topLevel(QStringLiteral("formUrunlereGoreS"));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(form->isEnabled()); // the history with it

    choose(window, QStringLiteral("urunAdi"), QStringLiteral("Çay (500 g)"));
    click(window, QStringLiteral("BtnGosterS"));
    auto* grid = part<QTableWidget>(window, QStringLiteral("sg"));
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 0)->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // Today has 2 from sale 2 and 1 from sale 3; sale 1 sold only Şeker.
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("3"));
    EXPECT_EQ(labelText(window, "Label1"), QStringLiteral("3"));
    // Turnover here is the current 7,50 × 3 = 22,50, not the recorded 20,00 + 10,00. Purchase 6
    // and sale 7,5 are shown without trailing zeros. The ratio is (7,5 − 6) / 6 = 25%, and profit
    // is 22,50 − 3 × 6,00 = 4,50.
    EXPECT_EQ(labelText(window, "Label2"), QStringLiteral("22,50"));
    EXPECT_EQ(labelText(window, "Label3"), QStringLiteral("6"));
    EXPECT_EQ(labelText(window, "Label4"), QStringLiteral("7,5"));
    EXPECT_EQ(labelText(window, "Label6"), QStringLiteral("25%"));
    EXPECT_EQ(labelText(window, "Label7"), QStringLiteral("4,50"));

    // Text that names no product: no rows, zero totals.
    auto* box = part<QComboBox>(window, QStringLiteral("urunAdi"));
    // Editing the text clears the figures to a blank before any new show.
    box->setEditText(QStringLiteral("Olmayan (x)"));
    EXPECT_EQ(labelText(window, "Label1"), QStringLiteral(" "));
    click(window, QStringLiteral("BtnGosterS"));
    // With no matching product the grid has no rows, so item(0, 0) is null, and the total reads 0.
    EXPECT_EQ(grid->item(0, 0), nullptr);
    EXPECT_EQ(labelText(window, "Label1"), QStringLiteral("0"));

    // Button3 closes the analysis; after the deferred delete the main window is enabled again.
    click(window, QStringLiteral("Button3"));
    flushDeletes();
    EXPECT_TRUE(form->isEnabled());
}

// The product chooser reads its entries as its list scrolls and completes what is typed from the database: a large
// catalogue is not read whole to open the window.
TEST_F(SalesWindowsTest, ProductAnalysisChooserReadsOnlyWhatItNeeds)
{
    // 300 products, more than the chooser's model reads at once.
    constexpr int count = 300; // more than a list fetches at once
    // The recursive query counts i from 0 to 299. It names products "Bal 000" to "Bal 299" with
    // numbers 100 to 399. None has a description, hence the empty parentheses in the entries.
    ProgramDatabase::exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                         "INSERT INTO Urunler (UrunNo, UrunAdi) SELECT 100 + i, printf('Bal %03d', i) "
                                         "FROM n")
                              .arg(count - 1));
    QWidget* history = openTile(5, "formTumSatislar");
    ASSERT_NE(history, nullptr);
    click(history, QStringLiteral("BitBtn1"));
    QWidget* window = topLevel(QStringLiteral("formUrunlereGoreS"));
    ASSERT_NE(window, nullptr);
    auto* box = part<QComboBox>(window, QStringLiteral("urunAdi"));
    // Fewer rows than products means the chooser opened without reading the whole table; the first
    // entry is preselected.
    EXPECT_LT(box->model()->rowCount(), count);
    EXPECT_EQ(box->currentText(), QStringLiteral("Bal 000 ()"));

    // Collects what the completer currently offers, through its completion model.
    const auto offered = [box] {
        QStringList entries;
        const QAbstractItemModel* model = box->completer()->completionModel();
        for (int row = 0; row < model->rowCount(); ++row)
            entries << model->index(row, 0).data().toString();
        return entries;
    };
    box->lineEdit()->clear();
    // Typed in lower case, "bal 12" still offers exactly Bal 120 to Bal 129, and the chooser's own
    // model stays partly read.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("bal 12"));
    QStringList expected;
    for (int i = 120; i < 130; ++i)
        expected << QStringLiteral("Bal %1 ()").arg(i);
    EXPECT_EQ(offered(), expected);
    EXPECT_LT(box->model()->rowCount(), count);

    box->lineEdit()->clear();
    // A single letter matches every Bal entry, yet only the first 50 are offered.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("b"));
    const QStringList first = offered();
    EXPECT_EQ(first.size(), 50) << "a few at a time";
    EXPECT_EQ(first.value(0), QStringLiteral("Bal 000 ()"));
    EXPECT_LT(box->model()->rowCount(), count);
}

TEST_F(SalesWindowsTest, GroupAnalysisListsTheGroupsProductsInThePeriod)
{
    // The group must exist as a category to be offered. Every product joins it with a sale price
    // of 3,00.
    ProgramDatabase::exec(QStringLiteral("INSERT INTO Kategoriler (KategoriAdi) VALUES ('İÇECEK')"));
    ProgramDatabase::exec(QStringLiteral("UPDATE Urunler SET GrupAdi = 'İÇECEK', BirimSatisFiyati = 30000"));
    QWidget* history = openTile(5, "formTumSatislar");
    ASSERT_NE(history, nullptr);
    click(history, QStringLiteral("BitBtn3"));
    QWidget* window = topLevel(QStringLiteral("formGrupEkstresi"));
    ASSERT_NE(window, nullptr);
    // No group is preselected, and showing without one leaves the totals blank.
    EXPECT_EQ(part<QComboBox>(window, QStringLiteral("GrupAdi"))->currentIndex(), -1);
    click(window, QStringLiteral("BtnGosterS")); // no group: nothing happens
    EXPECT_EQ(labelText(window, "Label1"), QStringLiteral(" "));

    choose(window, QStringLiteral("GrupAdi"), QStringLiteral("İÇECEK"));
    part<QRadioButton>(window, QStringLiteral("zamanAraligi"))->click();
    click(window, QStringLiteral("BtnGosterS"));
    auto* grid = part<QTableWidget>(window, QStringLiteral("sg"));
    // Çay sold 2 + 1 in sales 2 and 3; Şeker sold 1 + 1 in sales 3 and 4.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Çay"));
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("3"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Şeker"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("2")); // the sale of 40 days ago is outside
    EXPECT_EQ(labelText(window, "Label1"), QStringLiteral("5"));
    // Turnover adds the recorded line amounts, 20,00 + 10,00 + 5,00 + 4,00 = 39,00, while the
    // profit below uses the current prices.
    EXPECT_EQ(labelText(window, "Label2"), QStringLiteral("39,00"));
    // (3,00 − 6,00) × 3 + (3,00 − 2,50) × 2
    EXPECT_EQ(labelText(window, "Label7"), QStringLiteral("-8,00"));

    // Switching the mode clears the grid and totals until the next show.
    part<QRadioButton>(window, QStringLiteral("tumKayitlar"))->click();
    EXPECT_EQ(grid->item(0, 0), nullptr);
    EXPECT_EQ(labelText(window, "Label2"), QStringLiteral(" "));
    window->close();
    flushDeletes();
}

// "TÜM ÜRÜNLER RAPORU" reads its products under the progress its click starts: asked with each row read, before any
// page is laid out, and "İptal" there shows and says nothing.
TEST_F(SalesWindowsTest, ProductsReportReadsUnderItsProgressAndItsCancelStopsTheRead)
{
    // Tile 6 opens the reports window as a top-level window.
    TMdiForm* main = open();
    QTest::mouseClick(part<HomeTileButton>(main, QStringLiteral("sSpeedButton6")), Qt::LeftButton);
    QWidget* reports = topLevel(QStringLiteral("FormRAPORLAR"));
    ASSERT_NE(reports, nullptr);
    FakePrinterSink sink;
    bool previewed = false;
    // Queued before the click: if a preview became the active modal window, this timer would note
    // it and reject it, so a preview after the cancel would show as previewed.
    QTimer::singleShot(0, [&] {
        if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
            previewed = true;
            preview->reject();
        }
    });
    {
        // Within this scope the progress is answered with a cancel. The checks read what was
        // recorded: the last row reached, the pages laid out, and the dialog's button and label
        // texts.
        CancelDuringTheRead user;
        click(reports, QStringLiteral("sSpeedButton2"));
        EXPECT_EQ(user.lastRow, 2) << "the read stops at once";
        EXPECT_EQ(user.pagesLaidOut, 0);
        EXPECT_EQ(user.cancelText, QStringLiteral("İptal"));
        EXPECT_TRUE(user.label.startsWith(QStringLiteral("Rapor hazırlanıyor..."))) << user.label.toStdString();
    }
    // The short wait lets the queued timer run before previewed is checked.
    QTest::qWait(10);
    EXPECT_FALSE(previewed);
    EXPECT_EQ(shownReportProgress(), nullptr);
    EXPECT_TRUE(testPrompt().texts().isEmpty()) << testPrompt().texts().join(u'|').toStdString();
    EXPECT_TRUE(sink.jobs.isEmpty());
    // sSpeedButton6 of the reports window closes it.
    click(reports, QStringLiteral("sSpeedButton6"));
    flushDeletes();
}

TEST_F(SalesWindowsTest, ReportsWindowPrintsTheDebtsAndOneCustomersSales)
{
    // Raw debts of 125000 and -25000 print as 12,50 and -2,50.
    ProgramDatabase::exec(QStringLiteral("INSERT INTO Musteriler (MusteriNo, AdiSoyadi, TelefonNumarasi, ToplamBorc) "
                                         "VALUES (1, 'Zeynep', '555', 125000), (2, 'Ahmet', '444', -25000)"));
    // Sales 1 and 3 and their lines are tied to Zeynep; sale 1 is 40 days old.
    ProgramDatabase::exec(QStringLiteral("UPDATE Satislar SET MusteriNo = 1 WHERE SatisNo IN (1, 3)"));
    ProgramDatabase::exec(QStringLiteral("UPDATE SatilanUrunler SET MusteriNo = 1 WHERE SatisNo IN (1, 3)"));
    TMdiForm* main = open();
    QTest::mouseClick(part<HomeTileButton>(main, QStringLiteral("sSpeedButton6")), Qt::LeftButton);
    QWidget* reports = topLevel(QStringLiteral("FormRAPORLAR"));
    ASSERT_NE(reports, nullptr);
    // The main window stays disabled while the reports window is open.
    EXPECT_FALSE(main->isEnabled());

    FakePrinterSink sink;
    const QStringList debts = printFromPreview(reports, "sSpeedButton17", sink);
    for (const char* text : {"Müşteri No", "Zeynep", "Ahmet", "12,50", "-2,50", "10,00", "ŞAHİN MARKET"})
        EXPECT_TRUE(debts.contains(QString::fromUtf8(text))) << text;

    click(reports, QStringLiteral("sSpeedButton1"));
    QWidget* options = topLevel(QStringLiteral("formSatisRaporuS"));
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(reports->isEnabled());
    auto* customers = part<QComboBox>(options, QStringLiteral("comboMusteriAdi"));
    // The customer list preselects Ahmet before Zeynep is chosen.
    EXPECT_EQ(customers->currentText(), QStringLiteral("Ahmet"));
    choose(options, QStringLiteral("comboMusteriAdi"), QStringLiteral("Zeynep"));
    // Only sale 3 lies in the last 30 days; its lines add up to 15,00 before the discount of 1,50.
    const QStringList sales = printFromPreview(options, "BitBtn1", sink);
    for (const char* text : {"CARİ/MÜŞTERİ SATIŞ RAPORU", "Müşteri Adı : Zeynep", "FİŞ NO : 3", "İNDİRİM : 1,50",
                             "FİŞ TUTAR : 15,00", "GENEL FİŞ TOPLAM  :"})
        EXPECT_TRUE(sales.contains(QString::fromUtf8(text))) << text;
    // Sale 1 lies outside the default 30-day period, so its receipt number must not be printed.
    EXPECT_FALSE(sales.contains(QStringLiteral("FİŞ NO : 1")));
    // Printing closes the options window; after the deferred delete it is gone and the reports
    // window is enabled again.
    flushDeletes();
    EXPECT_EQ(topLevel(QStringLiteral("formSatisRaporuS")), nullptr);
    EXPECT_TRUE(reports->isEnabled());

    click(reports, QStringLiteral("sSpeedButton6"));
    flushDeletes();
    EXPECT_TRUE(main->isEnabled());
}

// The reports window closed while its preview shows (a close from a timer, the end of the program) goes once the
// preview has returned: deleted under the preview, it took the preview along from under its caller. The report prints
// once from the preview all the same, and the main window is usable again.
TEST_F(SalesWindowsTest, ReportsWindowClosedWhileItsPreviewShowsGoesOnceThePreviewHasReturned)
{
    TMdiForm* main = open();
    QTest::mouseClick(part<HomeTileButton>(main, QStringLiteral("sSpeedButton6")), Qt::LeftButton);
    const QPointer<QWidget> reports = topLevel(QStringLiteral("FormRAPORLAR"));
    ASSERT_FALSE(reports.isNull());
    FakePrinterSink sink;
    bool windowThereAfterItsClose = false;
    QTimer answer;
    // The handler closes the reports window while the preview's loop runs, then answers from a
    // timer, so the close is done before anything prints.
    const WhenPreviewShows preview([&](ReportPreview* shown) {
        reports->close();
        // The preview's loop goes on with the close done; then it prints and closes.
        answer.setSingleShot(true);
        // With the preview as the connection's context, the slot never runs once the preview is
        // gone. It records whether the reports window still exists, then prints and closes the
        // preview.
        QObject::connect(&answer, &QTimer::timeout, shown, [&, shown] {
            windowThereAfterItsClose = !reports.isNull();
            click(shown, QStringLiteral("yazdirButton"));
            click(shown, QStringLiteral("kapatButton"));
        });
        answer.start(10);
    });
    click(reports, QStringLiteral("sSpeedButton17"));
    EXPECT_TRUE(preview.shown());
    // The reports window outlived its own close until the preview returned, and exactly one job
    // was printed.
    EXPECT_TRUE(windowThereAfterItsClose);
    EXPECT_EQ(sink.jobs.size(), 1);
    // Only the deferred deletes remove the closed reports window; after them the main window is
    // enabled again.
    flushDeletes();
    EXPECT_TRUE(reports.isNull());
    EXPECT_TRUE(main->isEnabled());
}
