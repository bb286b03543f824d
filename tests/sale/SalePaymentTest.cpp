/*
 * Tests SalePayment::pay, which posts the cashier sale and then, by each payment type's
 * receipt-mode setting, prints, previews, asks or does nothing, reporting through a finished
 * callback and a news callback. The fixture installs a scripted asker and a recording output
 * through SalePayment's static setters in SetUp and sets both back to nullptr in TearDown. Prints
 * go to a FakePrinterSink that knows one printer, Fis58. The tests cover the mode table, per-type
 * settings, question texts, empty carts, print and template failures, footer lines, a discounted
 * receipt's PDF and the real question window.
 */
#include "sale/SalePayment.h"

#include "SaleFixture.h"
#include "data/ShopStore.h"
#include "platform/Formats.h"
#include "platform/SettingsStore.h"
#include "report/BuiltinReports.h"
#include "report/Report.h"
#include "report/ReportTemplateFile.h"
#include "report/ReportTestSupport.h"
#include "report/ui/ReportPreview.h"
#include "sale/UnitDialog.h"
#include "support/FakePrinterSink.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace karven;
using namespace karven::test;

namespace {

// Answers the receipt question from a script and remembers what it was asked.
class ScriptedAsker final : public ReceiptAsker
{
public:
    // Records the question, then answers at once with the next scripted answer; when none is left
    // it fails the test and answers Kapat so that pay still finishes.
    void ask(const ReceiptQuestionText& text, QWidget*, std::function<void(ReceiptAnswer)> answered) override
    {
        questions.append(text);
        if (answers.isEmpty()) {
            ADD_FAILURE() << "receipt question not scripted";
            answered(ReceiptAnswer::Kapat);
            return;
        }
        // Answers are used up in order, one per question, so a test scripts exactly as many as it
        // expects questions.
        answered(answers.takeFirst());
    }
    QList<ReceiptAnswer> answers;
    QList<ReceiptQuestionText> questions;
};

// Prints through the printer sink as the program does; records a preview instead of opening it.
class RecordingOutput final : public ReceiptOutput
{
public:
    // Shows nothing and reports success, keeping the printer name and document in the sink's Job
    // shape so a test can loop over print jobs and previews together.
    bool preview(const ReportPages& pages, const QString& printer, QWidget*, QString*) override
    {
        previews.append({printer, pages.document()});
        return true;
    }
    QList<FakePrinterSink::Job> previews;
};

// Collects the text of every placed object on every page in order; the tests only check
// membership, so layout does not matter.
QStringList pageTexts(const ReportDocument& document)
{
    QStringList texts;
    for (const ReportPage& page : document.pages)
        for (const PlacedObject& object : page.objects)
            texts << object.text;
    return texts;
}

class SalePaymentTest : public SaleFixture
{
protected:
    void SetUp() override
    {
        SaleFixture::SetUp();
        // The three receipt-mode keys, the printer and the template name are removed so each test
        // starts from absent settings, which ask the question.
        SettingsStore settings;
        for (const char* name :
             {"NakitSatisFisi", "KrediKartSatisFisi", "VeresiyeSatisFisi", "FisYazicisi", "FisTasarim"})
            settings.remove(QString::fromLatin1(name));
        // The setters are static and outlive the fixture, which is why TearDown must clear both.
        SalePayment::setAsker(&m_asker);
        SalePayment::setOutput(&m_output);
        ShopInfo shop;
        shop.UreticiAdi = QStringLiteral("Güneş Market");
        shop.Adres = QStringLiteral("Çarşı Cad. 5");
        // The shop name is printed by the built-in receipt; TemplateFileOrBuiltIn looks for it to
        // tell the fallback receipt from a template file.
        ASSERT_TRUE(ShopStore(m_t.db()).saveShop(shop));
        // Clears boxes left over from setup so tests can compare exactly what pay showed.
        testPrompt().clear();
    }

    void TearDown() override
    {
        SalePayment::setAsker(nullptr);
        SalePayment::setOutput(nullptr);
        SaleFixture::TearDown();
    }

    // The ASSERT inside this helper returns only from the helper, not from the calling test.
    void setMode(PaymentType type, const QString& mode) { ASSERT_TRUE(receiptModeSetting(type).set(mode)); }

    // Pays as the till does, keeping the news of the sale it tells on its screen.
    SalePayment::Outcome pay(PaymentType type)
    {
        SalePayment::Outcome outcome;
        bool finished = false;
        // The scripted asker and recording output answer synchronously, so the finished callback
        // has already run by the time pay returns; news goes to m_news rather than a box.
        SalePayment::pay(
            *m_sale, type, nullptr,
            [&](const SalePayment::Outcome& o) {
                outcome = o;
                finished = true;
            },
            [this](const QString& news) { m_news << news; });
        // EXPECT rather than ASSERT, so a pay that never finishes returns a default Outcome and
        // the test carries on with it.
        EXPECT_TRUE(finished);
        return outcome;
    }

    ScriptedAsker m_asker;
    QStringList m_news;
    RecordingOutput m_output;
    // Fis58 is the only printer name the sink knows; any other name, as in
    // PrintFailureIsReportedAndTheSaleStaysPosted, cannot be printed to.
    FakePrinterSink m_printer{{QStringLiteral("Fis58")}};
};

} // namespace

// "1" prints, "2" previews, "3" asks, "4" does nothing, and an empty or unknown value asks just as
// "3" does.
TEST_F(SalePaymentTest, ReceiptModesTable)
{
    struct Case
    {
        const char* mode;
        bool asks;
        bool prints;
        bool previews;
    };
    const Case cases[] = {
        {"1", false, true, false},  {"2", false, false, true}, {"3", true, false, false},
        {"4", false, false, false}, {"", true, false, false},  {"x", true, false, false},
    };
    // Names the sink's only printer so that mode "1" prints instead of failing.
    SettingsStore().setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Fis58"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_printer.jobs.clear();
        m_output.previews.clear();
        m_asker.questions.clear();
        setMode(PaymentType::Nakit, QString::fromLatin1(c.mode));
        // Only the asking modes get an answer; Hayir posts without printing or previewing.
        if (c.asks)
            m_asker.answers = {ReceiptAnswer::Hayir};
        // Each round's post empties the cart, so every round scans one tea and posts one sale,
        // giving the six rows checked after the loop.
        scan(m_tea);
        const SalePayment::Outcome outcome = pay(PaymentType::Nakit);
        ASSERT_EQ(outcome.result, SalePayment::Result::Posted);
        EXPECT_EQ(m_asker.questions.size(), c.asks ? 1 : 0);
        ASSERT_EQ(m_printer.jobs.size(), c.prints ? 1 : 0);
        EXPECT_EQ(m_output.previews.size(), c.previews ? 1 : 0);
        EXPECT_TRUE(m_sale->isEmpty());
        if (c.prints) {
            EXPECT_EQ(m_printer.jobs[0].printerName, QStringLiteral("Fis58"));
        }
        // Whatever the receipt, it carries the number the sale really got.
        for (const FakePrinterSink::Job& job : m_printer.jobs + m_output.previews)
            EXPECT_TRUE(pageTexts(job.document).contains(QString::number(outcome.sale->header.SatisNo)));
    }
    EXPECT_EQ(count("Satislar"), 6);
    // No mode, not even an unknown one, opens a box.
    EXPECT_TRUE(testPrompt().texts().isEmpty()) << testPrompt().texts().join(u'|').toStdString();
}

// Cash is "4", credit is "1" and card's key is removed: card then asks and credit prints, which
// shows each type reads its own key.
TEST_F(SalePaymentTest, AbsentModeAsksAndEachPaymentTypeReadsItsOwnSetting)
{
    setMode(PaymentType::Nakit, QStringLiteral("4"));
    setMode(PaymentType::Veresiye, QStringLiteral("1"));
    ASSERT_TRUE(receiptModeSetting(PaymentType::Kart).remove());
    scan(m_tea);
    m_asker.answers = {ReceiptAnswer::Hayir};
    EXPECT_EQ(pay(PaymentType::Kart).result, SalePayment::Result::Posted);
    ASSERT_EQ(m_asker.questions.size(), 1);
    EXPECT_EQ(m_asker.questions[0].paymentLine, QStringLiteral("Ödeme Türü : KART "));

    scan(m_tea);
    // The customer set on the sale reaches the printed receipt's customer line.
    m_sale->setCustomer(m_customer.MusteriNo, m_customer.AdiSoyadi);
    EXPECT_EQ(pay(PaymentType::Veresiye).result, SalePayment::Result::Posted);
    ASSERT_EQ(m_printer.jobs.size(), 1);
    EXPECT_TRUE(pageTexts(m_printer.jobs[0].document).contains(QStringLiteral("Müşteri :Ayşe Yılmaz")));
}

// Tea 10,00 plus sugar 70,00 is 80,00; the discount of 5 brings the total line to 75,00, and the
// discount line shows 5,00.
TEST_F(SalePaymentTest, QuestionTextsAndAnswers)
{
    setMode(PaymentType::Nakit, QStringLiteral("3"));
    scan(m_tea);
    scan(m_sugar);
    m_sale->setDiscountText(QStringLiteral("5"));

    // "KAPAT": nothing posted, nothing printed, the sale as it was.
    m_asker.answers = {ReceiptAnswer::Kapat};
    // Kapat stops before posting: no Satislar row, and both lines and the discount text stay, so
    // the same cart is paid next.
    EXPECT_EQ(pay(PaymentType::Nakit).result, SalePayment::Result::Cancelled);
    ASSERT_EQ(m_asker.questions.size(), 1);
    EXPECT_EQ(m_asker.questions[0].paymentLine, QStringLiteral("Ödeme Türü : NAKİT "));
    EXPECT_EQ(m_asker.questions[0].totalLine, QStringLiteral("Toplam Tutar : 75,00"));
    EXPECT_EQ(m_asker.questions[0].discountLine, QStringLiteral("İndirim : 5,00"));
    EXPECT_EQ(count("Satislar"), 0);
    EXPECT_EQ(m_sale->lineCount(), 2);
    EXPECT_EQ(m_sale->discountText(), QStringLiteral("5"));
    EXPECT_TRUE(m_printer.jobs.isEmpty());

    // "EVET": posted, then previewed from the posted sale.
    m_asker.answers = {ReceiptAnswer::Evet};
    const SalePayment::Outcome outcome = pay(PaymentType::Nakit);
    EXPECT_EQ(outcome.result, SalePayment::Result::Posted);
    // Evet posts first and then previews the posted sale, so this is one preview and not a print.
    EXPECT_TRUE(outcome.previewed);
    EXPECT_EQ(m_output.previews.size(), 1);
    EXPECT_EQ(outcome.sale->header.ToplamTutar, money("75"));

    // make needs no sale: Veresiye with a customer puts the name line first, joined by CRLF, and
    // an empty discount reads "0 TL".
    EXPECT_EQ(
        ReceiptQuestionText::make(PaymentType::Veresiye, QStringLiteral("Ali"), QStringLiteral("1,00"), {}).paymentLine,
        QStringLiteral("Müşteri Adı : Ali\r\nÖdeme Türü : VERESİYE "));
    EXPECT_EQ(ReceiptQuestionText::make(PaymentType::Kart, {}, {}, {}).discountLine, QStringLiteral("İndirim : 0 TL"));
}

// Refusal goes by line count, not amount: an empty cart is refused with a box, while a 0,00 line
// posts and takes stock from 3 to 2.
TEST_F(SalePaymentTest, EmptyCartIsRefusedByLineCount)
{
    setMode(PaymentType::Nakit, QStringLiteral("4"));
    SalePayment::Outcome outcome = pay(PaymentType::Nakit);
    EXPECT_EQ(outcome.result, SalePayment::Result::Refused);
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Satılacak Ürünler Listesi Boş.")});

    // A line of amount 0 is still a sale.
    Product gift = product("Hediye", "777", "0", "3");
    scan(gift);
    EXPECT_EQ(pay(PaymentType::Nakit).result, SalePayment::Result::Posted);
    EXPECT_EQ(stockOf(gift), money("2"));
}

// The sink does not know this printer, so printing fails after the sale has been posted.
TEST_F(SalePaymentTest, PrintFailureIsReportedAndTheSaleStaysPosted)
{
    setMode(PaymentType::Kart, QStringLiteral("1"));
    SettingsStore().setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Olmayan Yazıcı"));
    scan(m_tea);
    const SalePayment::Outcome outcome = pay(PaymentType::Kart);
    EXPECT_EQ(outcome.result, SalePayment::Result::Posted);
    EXPECT_FALSE(outcome.printed);
    EXPECT_EQ(count("Satislar"), 1);
    // The cart is cleared even though the receipt failed.
    EXPECT_TRUE(m_sale->isEmpty());
    // News of the paid sale, naming it, for the till's notice: no box opens under the next customer's scan.
    EXPECT_TRUE(testPrompt().texts().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    ASSERT_EQ(m_news.size(), 1);
    // The news names sale 1, a time of day and the amount 10,00, then the printer error.
    const QRegularExpression news(
        QStringLiteral("^Fiş No 1, saat \\d\\d:\\d\\d, tutar 10,00: Satış kaydedildi, ancak fiş yazdırılamadı\\. "
                       "\"Olmayan Yazıcı\" adlı yazıcı bulunamadı\\. Yazdırılamadı\\.$"));
    EXPECT_TRUE(m_news.first().contains(news)) << m_news.first().toStdString();
    // The same text is also returned in the outcome.
    EXPECT_EQ(outcome.receiptError, m_news.first());

    // A caller with no screen to show news on is told in a box.
    scan(m_tea);
    // With no callbacks, the news is shown in a box instead; this is sale 2.
    SalePayment::pay(*m_sale, PaymentType::Kart);
    EXPECT_EQ(count("Satislar"), 2);
    ASSERT_EQ(testPrompt().texts().size(), 1);
    EXPECT_TRUE(testPrompt().texts()[0].startsWith(QStringLiteral("Fiş No 2, saat ")));
}

TEST_F(SalePaymentTest, TemplateFileOrBuiltIn)
{
    setMode(PaymentType::Nakit, QStringLiteral("1"));
    // A template file of the working folder is used.
    ReportTemplate own = receiptReport();
    own.bands.first().objects.first().text = QStringLiteral("KENDİ FİŞİMİZ");
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("fis.sablon"), own, nullptr));
    SettingsStore().setValue(QStringLiteral("FisTasarim"), QStringLiteral("fis.sablon"));
    scan(m_tea);
    pay(PaymentType::Nakit);
    ASSERT_EQ(m_printer.jobs.size(), 1);
    EXPECT_TRUE(pageTexts(m_printer.jobs[0].document).contains(QStringLiteral("KENDİ FİŞİMİZ")));

    // A broken file, a missing one or a path outside the folder: news of the paid sale (no box: the next scan would
    // go into it), and the built-in receipt.
    QFile broken(QStringLiteral("bozuk.sablon"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ bozuk");
    broken.close();
    // Unreadable content, an absent file and a path that leaves the working folder each fall back
    // to the built-in receipt, which carries the shop name.
    for (const char* name : {"bozuk.sablon", "yok.sablon", "../fis.sablon"}) {
        SCOPED_TRACE(name);
        testPrompt().clear();
        m_news.clear();
        m_printer.jobs.clear();
        SettingsStore().setValue(QStringLiteral("FisTasarim"), QString::fromLatin1(name));
        scan(m_tea);
        EXPECT_EQ(pay(PaymentType::Nakit).result, SalePayment::Result::Posted);
        ASSERT_EQ(m_printer.jobs.size(), 1);
        EXPECT_TRUE(pageTexts(m_printer.jobs[0].document).contains(QStringLiteral("Güneş Market")));
        EXPECT_EQ(testPrompt().texts(), QStringList());
        ASSERT_EQ(m_news.size(), 1);
        // Said once, not twice over.
        const QString shown = m_news[0];
        // The fallback note says "kullanılacak" once and ends with one of the two phrases.
        EXPECT_EQ(shown.count(QStringLiteral("kullanılacak")), 1) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("şablon kullanılacak.")) ||
                    shown.endsWith(QStringLiteral("tasarımı kullanılacak.")))
            << shown.toStdString();
    }
    // The files sit in the working directory, so they are removed so that later tests do not read
    // them.
    QFile::remove(QStringLiteral("fis.sablon"));
    QFile::remove(QStringLiteral("bozuk.sablon"));
}

// There are always three lines. With no session the payment and customer lines move up and an
// empty string pads the end; with no customer the last line is empty. These lines write VERESIYE
// and NAKIT without the dotted İ used in the question text.
TEST_F(SalePaymentTest, FooterLinesBySession)
{
    const Session cashier{QStringLiteral("Ali"), QStringLiteral("Kasiyer 1")};
    EXPECT_EQ(receiptFooterLines(cashier, PaymentType::Veresiye, QStringLiteral("Ayşe")),
              (QStringList{QStringLiteral("Kasiyer 1 : Ali"), QStringLiteral("Ödeme Türü : VERESIYE"),
                           QStringLiteral("Müşteri :Ayşe")}));
    EXPECT_EQ(receiptFooterLines(Session{}, PaymentType::Veresiye, QStringLiteral("Ayşe")),
              (QStringList{QStringLiteral("Ödeme Türü : VERESIYE"), QStringLiteral("Müşteri :Ayşe"), QString()}));
    EXPECT_EQ(receiptFooterLines(cashier, PaymentType::Nakit, QString()),
              (QStringList{QStringLiteral("Kasiyer 1 : Ali"), QStringLiteral("Ödeme Türü : NAKIT"), QString()}));
}

TEST_F(SalePaymentTest, ReceiptPdfOfADiscountedSale)
{
    m_session = {QStringLiteral("Ali"), QStringLiteral("Kasiyer 1")};
    // The multiplier applies to the next scan only: tea 3 × 10,00 = 30,00, olive 0,555 × 12,50 =
    // 6,9375 charged as 6,94, and sugar back at 70,00, for 106,94.
    m_sale->setMultiplierText(QStringLiteral("3"));
    scan(m_tea);
    m_sale->setMultiplierText(QStringLiteral("0,555"));
    Product olive = product("Zeytin", "8690009", "12.5", "10");
    scan(olive); // 6,9375 charged as 6,94
    scan(m_sugar);
    // A discount of 6,94 brings the paid total down to 100,00.
    ASSERT_TRUE(m_sale->setDiscountText(QStringLiteral("6,94")).ok);
    Sale posted;
    ASSERT_TRUE(m_sale->post(PaymentType::Nakit, &posted).ok);

    ReportData data;
    // The session given here supplies the "Kasiyer 1 : Ali" footer line.
    ASSERT_TRUE(receiptData(m_t.db(), posted, m_session, &data, nullptr));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fis.pdf"));
    QString error;
    ASSERT_TRUE(saveReportPdf(receiptTemplate(QString()), data, pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);

    EXPECT_TRUE(text.contains(QStringLiteral("İndirim :"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ödenen :")));
    EXPECT_TRUE(text.contains(QStringLiteral("100,00"))); // the paid total
    EXPECT_TRUE(text.contains(QStringLiteral("106,94"))); // the lines' sum
    EXPECT_TRUE(text.contains(QStringLiteral("Kasiyer 1 : Ali")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fiş No :")));

    // The line amounts printed add up to the printed total.
    Currency sum;
    for (const SaleLine& line : posted.lines) {
        EXPECT_TRUE(text.contains(reportNumberText(line.UrunSatisTutari)));
        sum += line.UrunSatisTutari;
    }
    EXPECT_EQ(sum, money("106.94"));
    // With the total at 100,00, the lines' 106,94 is matched only by adding Kazanc, which holds
    // the 6,94 here.
    EXPECT_EQ(posted.header.ToplamTutar + posted.header.Kazanc, sum);
}

// With no asker installed, pay opens the real question window over the screen and disables it; the
// chosen button's answer finishes through the callback.
TEST_F(SalePaymentTest, QuestionWindowButtons)
{
    SalePayment::setAsker(nullptr); // the real TFormDialog
    setMode(PaymentType::Nakit, QStringLiteral("3"));
    QWidget screen;
    screen.show();
    scan(m_tea);

    struct Case
    {
        const char* button;
        SalePayment::Result result;
        int previews;
    };
    const Case cases[] = {{"BitBtn2", SalePayment::Result::Cancelled, 0},
                          {"BitBtn1", SalePayment::Result::Posted, 0},
                          {"BitBtn3", SalePayment::Result::Posted, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A cancelled round leaves the tea in the cart, while a posted round empties it and needs
        // a new scan.
        if (m_sale->isEmpty())
            scan(m_tea);
        m_output.previews.clear();
        std::optional<SalePayment::Outcome> outcome;
        // pay returns false while the window waits, and outcome stays unset until a button is
        // clicked.
        EXPECT_FALSE(SalePayment::pay(*m_sale, PaymentType::Nakit, &screen,
                                      [&](const SalePayment::Outcome& o) { outcome = o; }));
        TFormDialog* dialog = screen.findChild<TFormDialog*>(QStringLiteral("FormDialog"));
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(screen.isEnabled());
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Ödeme Türü : NAKİT "));
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Label5"))->text(),
                  QStringLiteral("Yazdırmak ister misiniz?"));
        // BitBtn2 cancels, BitBtn1 posts without a preview, and BitBtn3 posts and previews.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->result, c.result);
        EXPECT_EQ(m_output.previews.size(), c.previews);
        EXPECT_TRUE(screen.isEnabled());
        // The window is deleted later; sending the deferred deletes lets the next check see it
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(screen.findChild<TFormDialog*>());
    }
    // Two of the three rounds post.
    EXPECT_EQ(count("Satislar"), 2);
}
