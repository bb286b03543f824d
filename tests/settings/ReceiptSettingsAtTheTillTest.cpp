// What the settings window saves about receipts is what the till does at the next payment.
#include "settings/UnitUreticiBilgileriD.h"

#include "platform/ScreenMetrics.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "report/BuiltinReports.h"
#include "report/ReportPictures.h"
#include "report/ReportTemplateFile.h"
#include "sale/SaleNoticeBar.h"
#include "sale/UnitUrunSatis.h"
#include "sale/logic/ReceiptModes.h"
#include "support/CostlyPictures.h"
#include "support/FakePrinterSink.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/db/TestDatabase.h"
#include "users/logic/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace karven;
using namespace karven::test;

namespace {

class ReceiptSettingsAtTheTillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_database.error().isEmpty());
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        SettingsStore settings;
        for (const QString& name : settings.names())
            settings.remove(name);
        m_database.exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, "
                                       "StoktakiBirimMiktari) VALUES ('EKMEK', '8690001', 125000, 1000000)"));
    }

    void TearDown() override
    {
        m_screen.reset();
        flushDeletes();
        ScreenMetrics::resetForTesting();
    }

    // In the settings window: the cash group's choice saved, and the receipt printer chosen and saved.
    void setUpCashReceipt(const char* mode, const QString& printer = {})
    {
        QPointer<TformUreticiBilgileriD> window = TformUreticiBilgileriD::open(m_database.db(), nullptr, {});
        part<QRadioButton>(window, (std::string("NakitSatisFisi") + mode).c_str())->click();
        click(window, "sBitBtn1");
        if (!printer.isEmpty()) {
            choose(window, "ComboBox1", printer);
            click(window, "sBitBtn4");
        }
        QTest::mouseClick(part<QAbstractButton>(window, "kapat"), Qt::LeftButton);
        flushDeletes();
        EXPECT_TRUE(window.isNull());
        testPrompt().clear();
    }

    // A cash sale of one bread on a freshly opened sale screen.
    void sellForCash()
    {
        m_screen = std::make_unique<TFormUrunSatis>(m_database.db(), m_session);
        m_screen->setGeometry(0, 0, 1366, 768);
        m_screen->show();
        auto* barcode = part<QLineEdit>(m_screen.get(), "seriNumarasi");
        typeInto(barcode, QStringLiteral("8690001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        QTest::mouseClick(part<QWidget>(m_screen.get(), "NakitSatis"), Qt::LeftButton);
    }

    int sales() const { return m_database.scalar(QStringLiteral("SELECT COUNT(*) FROM Satislar")).toInt(); }

    TestDatabase m_database;
    FakePrinterSink m_printers{{QStringLiteral("Fis58"), QStringLiteral("Mutfak")}};
    Session m_session;
    std::unique_ptr<TFormUrunSatis> m_screen;
};

} // namespace

TEST_F(ReceiptSettingsAtTheTillTest, CashSetToNoReceiptAsksNothingAndPrintsNothing)
{
    setUpCashReceipt("4");
    sellForCash();
    EXPECT_EQ(sales(), 1);
    EXPECT_EQ(topLevel("FormDialog"), nullptr);
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    EXPECT_TRUE(m_printers.jobs.isEmpty());
}

TEST_F(ReceiptSettingsAtTheTillTest, AskingIsWhatTheTillDoesUntilTheCashGroupIsSaved)
{
    setUpCashReceipt("3");
    sellForCash();
    QWidget* question = topLevel("FormDialog");
    ASSERT_NE(question, nullptr) << "the question window is what asking looks like";
    EXPECT_EQ(sales(), 0);
    question->close();
    flushDeletes();
}

TEST_F(ReceiptSettingsAtTheTillTest, AutomaticPrintingGoesToThePrinterChosenInTheSettings)
{
    setUpCashReceipt("1", QStringLiteral("Mutfak"));
    sellForCash();
    EXPECT_EQ(sales(), 1);
    ASSERT_EQ(m_printers.jobs.size(), 1);
    EXPECT_EQ(m_printers.jobs.first().printerName, QStringLiteral("Mutfak"));
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
}

namespace {

// The built-in receipt with one own text, so that a receipt printed with it can be told apart.
ReportTemplate ownReceipt()
{
    ReportTemplate own = receiptReport();
    own.bands.first().objects.first().text = QStringLiteral("KENDİ FİŞİMİZ");
    return own;
}

// The built-in receipt with a barcode on every cart line that no barcode can carry: the file loads, and a receipt
// cannot be laid out.
QByteArray receiptWithAnUnencodableBarcode()
{
    ReportTemplate report = ownReceipt();
    ReportObject barcode;
    barcode.type = ReportObject::Type::Barcode;
    barcode.barcodeType = BarcodeType::Code128;
    barcode.rect = QRectF(0, 0, 50, 10);
    barcode.text = QStringLiteral("[Line#]") + QString(150, u'7');
    for (ReportBand& band : report.bands) {
        if (band.kind == ReportBand::Kind::MasterData)
            band.objects.append(barcode);
    }
    return reportTemplateToJson(report);
}

// A receipt whose title is 49 990 letters in a box 2 mm wide that grows: its work lies in its fixed part, within what
// a sale of 100 lines allows and beyond what a sale of one line does.
QByteArray receiptWithALongNarrowTitle()
{
    ReportTemplate report = ownReceipt();
    ReportObject title = reportText({0, 0, 2, 4}, QString(49990, u'Ş'));
    title.wordWrap = true;
    title.stretch = true;
    report.bands.prepend(reportBand(ReportBand::Kind::ReportTitle, QStringLiteral("Baslik"), 4, {title}));
    return reportTemplateToJson(report);
}

// A receipt roll of one-page bands, one band more than a template may hold: made by hand, as nothing saves it.
QByteArray receiptOfTooManyBands()
{
    ReportTemplate report;
    report.page.width = 58;
    report.page.height = 10;
    report.page.margins = {};
    report.pageObjects.append(reportText({0, 0, 50, 4}, QStringLiteral("SAYFA [Page#]")));
    for (qsizetype i = 0; i <= reportTemplateMaximumBands; ++i)
        report.bands.append(reportBand(ReportBand::Kind::Footer, QStringLiteral("B%1").arg(i), 10));
    return reportTemplateToJson(report);
}

void writeFile(const char* name, const QByteArray& content)
{
    QFile file(QString::fromLatin1(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

QStringList printedTexts(const FakePrinterSink& printers)
{
    QStringList texts;
    for (const FakePrinterSink::Job& job : printers.jobs) {
        for (const ReportPage& page : job.document.pages)
            texts += page.texts();
    }
    return texts;
}

} // namespace

// "FİŞ AYARI" refuses a template that the till would refuse, with the loader's own message or the fault of its layout
// over a made-up sale of 100 lines, and keeps what was stored: the next sale prints with the old choice.
TEST_F(ReceiptSettingsAtTheTillTest, ATemplateTheTillWouldRefuseIsRefusedWhenChosen)
{
    setUpCashReceipt("1");
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("fis2.sablon"), ownReceipt(), nullptr));
    writeFile("bozuk.sablon", "{ bozuk");
    writeFile("bantlar.sablon", receiptOfTooManyBands());
    writeFile("barkod.sablon", receiptWithAnUnencodableBarcode());
    writeFile("baslik.sablon", receiptWithALongNarrowTitle());

    QPointer<TformUreticiBilgileriD> window = TformUreticiBilgileriD::open(m_database.db(), nullptr, {});
    choose(window, "ComboBox1", QStringLiteral("Mutfak"));
    choose(window, "ComboBox2", QStringLiteral("fis2.sablon"));
    click(window, "sBitBtn4");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("İşleminiz Başarılı Bir Şekilde Kaydedilmiştir.")});
    const struct
    {
        const char* file;
        std::string message;
    } cases[] = {
        {"bantlar.sablon", "\"bantlar.sablon\" şablon dosyası yüklenemedi: şablonda 101 bant var (en çok 100)."},
        {"bozuk.sablon", "\"bozuk.sablon\" şablon dosyası yüklenemedi: dosya geçerli bir JSON değil (konum 3)."},
        {"barkod.sablon", "\"barkod.sablon\" fiş tasarımı 100 satırlık örnek bir satışla yerleştirilemedi: Barkoda "
                          "çevrilemedi: Code 128 barkodu için çok uzun; en çok 60 harf ya da işaret taşır. Barkod: "
                          "\"177777777777777777777777777777777777777777777777777777777777…\"."},
        // The refusal names the text that costs the work (its first 60 letters): painting its 49 990 lines is more
        // than even a sale of 100 lines allows.
        {"baslik.sablon",
         "\"baslik.sablon\" fiş tasarımı 100 satırlık örnek bir satışla yerleştirilemedi: Şablon bu veri "
         "için çok fazla iş gerektiriyor; en çok işi \"Baslik\" bandındaki \"" +
             QString(60, u'Ş').toStdString() + "…\" metni istiyor. Daha sade bir şablon kullanın."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        testPrompt().clear();
        choose(window, "ComboBox1", QStringLiteral("Fis58"));
        choose(window, "ComboBox2", QString::fromLatin1(c.file));
        click(window, "sBitBtn4");
        ASSERT_EQ(testPrompt().shown().size(), 1);
        EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Warning);
        EXPECT_EQ(testPrompt().texts().first().toStdString(), c.message + " Fiş ayarları kaydedilmedi.");
        EXPECT_EQ(part<QComboBox>(window, "ComboBox2")->currentText(), QStringLiteral("fis2.sablon"));
        EXPECT_EQ(settings::FisTasarim.value(), QStringLiteral("fis2.sablon"));
        EXPECT_EQ(settings::FisYazicisi.value(), QStringLiteral("Mutfak"));
    }
    QTest::mouseClick(part<QAbstractButton>(window, "kapat"), Qt::LeftButton);
    flushDeletes();
    testPrompt().clear();

    sellForCash();
    EXPECT_EQ(sales(), 1);
    ASSERT_EQ(m_printers.jobs.size(), 1);
    EXPECT_EQ(m_printers.jobs.first().printerName, QStringLiteral("Mutfak"));
    EXPECT_TRUE(printedTexts(m_printers).contains(QStringLiteral("KENDİ FİŞİMİZ")));
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    for (const char* file : {"fis2.sablon", "bozuk.sablon", "bantlar.sablon", "barkod.sablon", "baslik.sablon"})
        QFile::remove(QString::fromLatin1(file));
}

// A template stored before its bounds were checked: the sale is recorded once, with the built-in receipt and the
// template's refusal, not with a hundred pages.
TEST_F(ReceiptSettingsAtTheTillTest, ATemplateBeyondItsBoundsStoredEarlierGivesTheBuiltInReceipt)
{
    setUpCashReceipt("1", QStringLiteral("Fis58"));
    writeFile("bantlar.sablon", receiptOfTooManyBands());
    ASSERT_TRUE(settings::FisTasarim.set(QStringLiteral("bantlar.sablon")));

    sellForCash();
    EXPECT_EQ(sales(), 1);
    ASSERT_EQ(m_printers.jobs.size(), 1);
    EXPECT_EQ(m_printers.jobs.first().document.pages.size(), 1);
    EXPECT_TRUE(printedTexts(m_printers).contains(QStringLiteral("1*EKMEK")));
    // The sale is paid: told on the till's notice, not in a box the next scan would go into.
    EXPECT_EQ(testPrompt().texts(), QStringList());
    const auto* notices = part<SaleNoticeBar>(m_screen.get(), "SaleNoticeBar");
    ASSERT_EQ(notices->waiting().size(), 1);
    EXPECT_EQ(notices->waiting().first().toStdString(),
              "\"bantlar.sablon\" şablon dosyası yüklenemedi: şablonda 101 bant var (en çok 100). Yerleşik şablon "
              "kullanılacak.");
    QFile::remove(QStringLiteral("bantlar.sablon"));
}

namespace {

// The pictures a receipt printed, in order.
QList<QImage> printedPictures(const FakePrinterSink& printers)
{
    QList<QImage> pictures;
    for (const FakePrinterSink::Job& job : printers.jobs) {
        for (const ReportPage& page : job.document.pages) {
            for (const PlacedObject& object : page.objects) {
                if (object.object.type == ReportObject::Type::Picture)
                    pictures.append(object.picture);
            }
        }
    }
    return pictures;
}

// "logolu.sablon" printing "logo.png", a logo of one colour, with no picture decoded yet (as after a start).
void writeLogoTemplate(QColor colour)
{
    QImage logo(400, 160, QImage::Format_RGB32);
    logo.fill(colour);
    ASSERT_TRUE(logo.save(QStringLiteral("logo.png")));
    writeFile("logolu.sablon", test::pictureReceiptTemplate(QStringLiteral("logo.png"), {}).toUtf8());
    clearReportPictureCache();
}

// The picture decoder held until the file release is made (10 s at most), then the real one.
void holdDecoderUntil(const QString& release)
{
    setReportPictureDecoderLaunch(ReportPictureDecoderLaunch{
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("i=0; while [ ! -e '%1' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done; "
                        "exec \"$0\" \"$@\"")
             .arg(release),
         reportPictureDecoderLaunch().program},
        20000});
}

} // namespace

// "FİŞ AYARI" has the template's pictures decoded beside the window: while a held decoder works, the window's events
// are handled (here a timer's, which lets the decoder go), and the template is then saved; the first sale after a new
// start finds the pictures warmed and prints the logo.
TEST_F(ReceiptSettingsAtTheTillTest, ChoosingATemplateDecodesItsPicturesWhileTheWindowAnswers)
{
    setUpCashReceipt("1", QStringLiteral("Fis58"));
    writeLogoTemplate(Qt::darkBlue);
    const QString release = QDir::current().absoluteFilePath(QStringLiteral("birak"));
    holdDecoderUntil(release);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3)
            QFile(release).open(QIODevice::WriteOnly);
    });
    timer.start(20);

    QPointer<TformUreticiBilgileriD> window = TformUreticiBilgileriD::open(m_database.db(), nullptr, {});
    choose(window, "ComboBox2", QStringLiteral("logolu.sablon"));
    click(window, "sBitBtn4");
    timer.stop();
    setReportPictureDecoderLaunch(std::nullopt);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("İşleminiz Başarılı Bir Şekilde Kaydedilmiştir.")});
    EXPECT_EQ(settings::FisTasarim.value(), QStringLiteral("logolu.sablon"));
    QTest::mouseClick(part<QAbstractButton>(window, "kapat"), Qt::LeftButton);
    flushDeletes();
    testPrompt().clear();

    // A new start: nothing kept, the receipt's pictures warmed beside the window.
    clearReportPictureCache();
    warmReceiptPictures();
    ASSERT_TRUE(waitForReportPicturesForTests());
    sellForCash();
    EXPECT_EQ(sales(), 1);
    const QList<QImage> pictures = printedPictures(m_printers);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.first().pixel(10, 10), QColor(Qt::darkBlue).rgb());
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    for (const char* file : {"logolu.sablon", "logo.png", "birak"})
        QFile::remove(QString::fromLatin1(file));
}

// A payment never waits for a decoder: at the first sale after a start, with the logo's decoder held, NAKİT records the
// sale once and prints the receipt without the logo, saying nothing; the logo is decoded beside the till and the next
// receipt prints it.
TEST_F(ReceiptSettingsAtTheTillTest, APaymentDoesNotWaitForAPictureThatIsNotReady)
{
    setUpCashReceipt("1", QStringLiteral("Fis58"));
    writeLogoTemplate(Qt::darkRed);
    ASSERT_TRUE(settings::FisTasarim.set(QStringLiteral("logolu.sablon")));
    const QString release = QDir::current().absoluteFilePath(QStringLiteral("birak"));
    holdDecoderUntil(release);

    sellForCash();
    // The payment came back with the decoder still held.
    EXPECT_FALSE(QFile::exists(release));
    EXPECT_GT(reportPicturesPending(), 0);
    EXPECT_EQ(sales(), 1);
    ASSERT_EQ(m_printers.jobs.size(), 1);
    EXPECT_TRUE(printedTexts(m_printers).join(u'|').contains(QStringLiteral("EKMEK")));
    QList<QImage> pictures = printedPictures(m_printers);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures.first().isNull());
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();

    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(waitForReportPicturesForTests());
    setReportPictureDecoderLaunch(std::nullopt);
    m_printers.jobs.clear();
    m_screen.reset();
    sellForCash();
    EXPECT_EQ(sales(), 2);
    pictures = printedPictures(m_printers);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures.first().pixel(10, 10), QColor(Qt::darkRed).rgb());
    for (const char* file : {"logolu.sablon", "logo.png", "birak"})
        QFile::remove(QString::fromLatin1(file));
}

// A receipt with a logo, a banner and a QR picture is accepted by "FİŞ AYARI" and prints all three at a sale of one
// line: its pictures are paid from their own allowance, not from the sale's.
TEST_F(ReceiptSettingsAtTheTillTest, AReceiptWithAFewPicturesIsAcceptedAndPrintsAtAOneLineSale)
{
    setUpCashReceipt("1", QStringLiteral("Fis58"));
    const struct
    {
        const char* file;
        QSize size;
        QRectF box;
    } pictures[] = {
        {"logo.png", {400, 160}, {0, 0, 50, 20}},
        {"afis.png", {600, 100}, {0, 20, 50, 8}},
        {"kare.png", {120, 120}, {0, 28, 16, 16}},
    };
    ReportTemplate report = ownReceipt();
    QList<ReportObject> objects;
    for (const auto& p : pictures) {
        QImage image(p.size, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(QString::fromLatin1(p.file)));
        ReportObject picture;
        picture.type = ReportObject::Type::Picture;
        picture.rect = p.box;
        picture.text = QString::fromLatin1(p.file);
        objects.append(picture);
    }
    report.bands.prepend(reportBand(ReportBand::Kind::ReportTitle, QStringLiteral("Resimler"), 44, objects));
    writeFile("resimli.sablon", reportTemplateToJson(report));
    clearReportPictureCache();

    QPointer<TformUreticiBilgileriD> window = TformUreticiBilgileriD::open(m_database.db(), nullptr, {});
    choose(window, "ComboBox2", QStringLiteral("resimli.sablon"));
    click(window, "sBitBtn4");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("İşleminiz Başarılı Bir Şekilde Kaydedilmiştir.")});
    QTest::mouseClick(part<QAbstractButton>(window, "kapat"), Qt::LeftButton);
    flushDeletes();
    testPrompt().clear();

    sellForCash();
    EXPECT_EQ(sales(), 1);
    const QList<QImage> printed = printedPictures(m_printers);
    ASSERT_EQ(printed.size(), 3);
    for (const QImage& picture : printed)
        EXPECT_EQ(picture.pixel(5, 5), QColor(Qt::darkGreen).rgb());
    EXPECT_TRUE(testPrompt().shown().isEmpty()) << testPrompt().texts().join(" | ").toStdString();
    for (const char* file : {"resimli.sablon", "logo.png", "afis.png", "kare.png"})
        QFile::remove(QString::fromLatin1(file));
}

// "İptal" on the pictures' progress of "FİŞ AYARI" keeps what was stored and says so; the decoding goes on beside the
// window.
TEST_F(ReceiptSettingsAtTheTillTest, StoppingThePicturesProgressKeepsTheStoredTemplate)
{
    setUpCashReceipt("1", QStringLiteral("Fis58"));
    writeLogoTemplate(Qt::darkYellow);
    const QString release = QDir::current().absoluteFilePath(QStringLiteral("birak"));
    holdDecoderUntil(release);
    QString label;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<QProgressDialog*>(widget);
            if (!progress || !progress->isVisible() || widget->objectName() != QLatin1String("resimProgress") ||
                !label.isEmpty())
                continue;
            label = progress->labelText();
            if (auto* cancel = progress->findChild<QPushButton*>())
                cancel->click();
        }
    });
    timer.start(20);

    QPointer<TformUreticiBilgileriD> window = TformUreticiBilgileriD::open(m_database.db(), nullptr, {});
    choose(window, "ComboBox2", QStringLiteral("logolu.sablon"));
    click(window, "sBitBtn4");
    timer.stop();
    EXPECT_EQ(label, QStringLiteral("Şablonun resimleri hazırlanıyor…"));
    EXPECT_EQ(testPrompt().texts(),
              QStringList{QStringLiteral("\"logolu.sablon\" fiş tasarımı kullanılamadı: Resimlerin hazırlanması "
                                         "durduruldu. Fiş ayarları kaydedilmedi.")});
    EXPECT_TRUE(settings::FisTasarim.value().isEmpty());
    QFile(release).open(QIODevice::WriteOnly);
    EXPECT_TRUE(waitForReportPicturesForTests());
    setReportPictureDecoderLaunch(std::nullopt);
    QTest::mouseClick(part<QAbstractButton>(window, "kapat"), Qt::LeftButton);
    flushDeletes();
    for (const char* file : {"logolu.sablon", "logo.png", "birak"})
        QFile::remove(QString::fromLatin1(file));
}
