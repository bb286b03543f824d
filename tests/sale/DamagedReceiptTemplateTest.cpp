// A cash sale whose receipt template is damaged: the sale is recorded once, the till emptied, and the cashier
// told why the receipt did not come as the template says, on the till's notice: the sale is paid, and the next
// customer's scan must not go into a box.
#include "SaleScreenFixture.h"

#include "report/ReportPictures.h"
#include "report/ui/ReportPreview.h"
#include "sale/SaleNoticeBar.h"
#include "sale/logic/ReceiptModes.h"
#include "support/CostlyPictures.h"
#include "support/FakePrinterSink.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

using namespace karven;
using namespace karven::test;

namespace {

const QString overflowMessage =
    QStringLiteral("Fiş şablonu bu satışta kullanılamadı: Şablondaki bir ifade hatalı: sonuç, programın "
                   "hesaplayabileceği en büyük tutarı aşıyor. İfade: \"[99999999999999 * 99999999999999]\". "
                   "Yerleşik fiş şablonu kullanılacak.");
// Its start: the refusal goes on naming the group header whose text costs the work.
const QString tooMuchWorkMessage = QStringLiteral(
    "Fiş şablonu bu satışta kullanılamadı: Şablon bu veri için çok fazla iş gerektiriyor; en çok işi \"G");
const QString deepNestingMessage =
    QStringLiteral(
        "\"deep-nesting-receipt.sablon\" şablon dosyası yüklenemedi: Şablondaki bir ifade hatalı: iç içe en çok 256 "
        "düzey olabilir. İfade: \"[%1…]\". Yerleşik şablon kullanılacak.")
        .arg(QStringLiteral("(").repeated(60));

// Closes every receipt preview that opens while it lives, and counts them.
class PreviewCloser
{
public:
    PreviewCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget())) {
                ++opened;
                preview->close();
            }
        });
        m_timer.start(20);
    }
    int opened = 0;

private:
    QTimer m_timer;
};

// What the till told of the sale once it was paid: no box (the next customer's scan would go into it), the news on
// its notice, which is then put away as the cashier's touch does.
QStringList toldAfterThePayment(const TFormUrunSatis& screen, const ScriptedPrompt& boxes)
{
    EXPECT_EQ(boxes.texts(), QStringList()) << "a box after the payment";
    auto* bar = screen.findChild<SaleNoticeBar*>(QStringLiteral("SaleNoticeBar"));
    if (!bar)
        return {};
    const QStringList news = bar->waiting();
    EXPECT_EQ(bar->isVisible(), !news.isEmpty());
    while (!bar->waiting().isEmpty())
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
    return news;
}

} // namespace

TEST_F(SaleScreenTest, ACashSaleWithADamagedReceiptTemplateIsRecordedOnceAndSaysWhyTheReceiptFailed)
{
    struct Case
    {
        const char* file;
        const char* mode; // NakitSatisFisi: "1" prints at once, "2" shows the receipt first
        QString message;
        bool receipt;             // a receipt comes out: the built-in one standing in, or the template's own
        bool listsTheCart = true; // the receipt names the bread (the samples below print only their own texts)
    };
    const Case cases[] = {
        // Refused by the layout for this sale: the built-in receipt stands in.
        {"overflow-receipt.sablon", "2", overflowMessage, true},
        {"overflow-receipt.sablon", "1", overflowMessage, true},
        // Accepted by the loader, but more work than a sale of one line allows (a second at the till before).
        {"groups-x-narrow-grown.sablon", "2", tooMuchWorkMessage, true},
        {"groups-x-narrow-grown.sablon", "1", tooMuchWorkMessage, true},
        {"deep-nesting-receipt.sablon", "2", deepNestingMessage, true},
        {"deep-nesting-receipt.sablon", "1", deepNestingMessage, true},
        // Refused before its size becomes a whole number.
        {"font-size-1e15.sablon", "1",
         QStringLiteral("\"font-size-1e15.sablon\" şablon dosyası yüklenemedi: \"PageFooter1\" içinde yazı boyu "
                        "geçersiz. Yerleşik şablon kullanılacak."),
         true},
        // Not damaged, only long: its receipt comes out, the note elided to its box.
        {"long-text-receipt.sablon", "2", QString(), true},
        // Beyond what a template may hold: refused at once, not laid out for seconds.
        {"pages-x-pageobjects-1000.sablon", "1",
         QStringLiteral("\"pages-x-pageobjects-1000.sablon\" şablon dosyası yüklenemedi: \"sayfa\" içinde 1.000 nesne "
                        "var (en çok 300). Yerleşik şablon kullanılacak."),
         true},
        // Within the bounds, and laid out at once: a word of 50 000 letters.
        {"wrap-nospace-50000.sablon", "1", QString(), true, false},
        // A sum of 49 000 letters in the cart band, laid out again for every line: refused at once.
        {"sum-long-argument.sablon", "1",
         QStringLiteral("\"sum-long-argument.sablon\" şablon dosyası yüklenemedi: \"MasterData1\" bandının nesne "
                        "metinleri toplam 48.979 karakter (her satırda yinelenen bir bantta en çok 1.200). Yerleşik "
                        "şablon kullanılacak."),
         true},
    };
    addProduct(QStringLiteral("EKMEK"), "8690001", 125000);
    exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 1000000"));
    for (const char* file : {"overflow-receipt.sablon", "deep-nesting-receipt.sablon", "font-size-1e15.sablon",
                             "long-text-receipt.sablon", "pages-x-pageobjects-1000.sablon", "wrap-nospace-50000.sablon",
                             "sum-long-argument.sablon", "groups-x-narrow-grown.sablon"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KARVEN_TEMPLATE_FIXTURES "/") + QString::fromLatin1(file),
                                QDir(folder()).filePath(QString::fromLatin1(file))));
    }
    show();
    int sales = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " mode " + c.mode);
        SettingsStore().setValue(QStringLiteral("NakitSatisFisi"), QString::fromLatin1(c.mode));
        SettingsStore().setValue(QStringLiteral("FisTasarim"), QString::fromLatin1(c.file));
        FakePrinterSink printer;
        PreviewCloser previews;
        prompt().clear();

        auto* barcode = child<QLineEdit>("seriNumarasi");
        QTest::keyClicks(barcode, QStringLiteral("8690001"));
        QTest::keyClick(barcode, Qt::Key_Return);
        ASSERT_EQ(child<QTableView>("DBGrid1")->model()->rowCount(), 1);
        press("NakitSatis");

        const QStringList told = toldAfterThePayment(*m_screen, prompt());
        if (c.message == tooMuchWorkMessage) {
            ASSERT_EQ(told.size(), 1);
            const QString said = told.first();
            EXPECT_TRUE(said.startsWith(c.message) &&
                        said.endsWith(QStringLiteral("\" metni istiyor. Daha sade bir şablon kullanın. Yerleşik fiş "
                                                     "şablonu kullanılacak.")))
                << said.toStdString();
        } else {
            EXPECT_EQ(told, c.message.isEmpty() ? QStringList() : QStringList{c.message})
                << told.join(u'|').toStdString();
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Satislar").toInt(), ++sales);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SatilanUrunler").toInt(), sales);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(), 0);
        EXPECT_EQ(child<QTableView>("DBGrid1")->model()->rowCount(), 0);
        EXPECT_EQ(child<QLabel>("labelToplamTutar")->text(), QStringLiteral("0,00"));
        const bool prints = QByteArray(c.mode) == "1";
        EXPECT_EQ(printer.jobs.size(), c.receipt && prints ? 1 : 0);
        EXPECT_EQ(previews.opened, c.receipt && !prints ? 1 : 0);
        if (!printer.jobs.isEmpty() && c.listsTheCart) {
            const QStringList printed = printer.jobs.first().document.pages.first().texts();
            EXPECT_TRUE(printed.join(u'|').contains(QStringLiteral("EKMEK"))) << printed.join(u'|').toStdString();
        }
    }
}

// The costly samples at the size they were found at: a cash sale of 100 lines is recorded once and prints either the
// template's own receipt or, refused for too much work, the built-in one with the cause said.
TEST_F(SaleScreenTest, AHundredLineCashSaleWithACostlyTemplateIsRecordedOnceAndPrintsOneReceipt)
{
    struct Case
    {
        const char* file;
        bool refused; // too much work for this sale: the built-in receipt stands in
    };
    const Case cases[] = {
        {"sum-loops-in-visibleif.sablon", true},
        {"sum-100-contexts.sablon", false},
        {"narrow-grown-1190-per-line.sablon", true},
        {"groups-x-narrow-grown.sablon", true},
        {"pageobjects-pagenum-narrow.sablon", true},
        // Laid out at once, but painting their bars and frames costs seconds: the budget counts the painting too.
        {"barcodes-140-per-line-58mm.sablon", true},
        {"framed-600-per-line.sablon", true},
    };
    constexpr int Lines = 100;
    for (int i = 0; i < Lines; ++i)
        addProduct(QStringLiteral("ÜRÜN %1").arg(i), QStringLiteral("869%1").arg(i, 4, 10, QLatin1Char('0')), 10000);
    exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 1000000"));
    for (const Case& c : cases) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KARVEN_TEMPLATE_FIXTURES "/") + QString::fromLatin1(c.file),
                                QDir(folder()).filePath(QString::fromLatin1(c.file))));
    }
    SettingsStore().setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("1"));
    show();
    int sales = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SettingsStore().setValue(QStringLiteral("FisTasarim"), QString::fromLatin1(c.file));
        FakePrinterSink printer;
        prompt().clear();
        auto* barcode = child<QLineEdit>("seriNumarasi");
        for (int i = 0; i < Lines; ++i) {
            QTest::keyClicks(barcode, QStringLiteral("869%1").arg(i, 4, 10, QLatin1Char('0')));
            QTest::keyClick(barcode, Qt::Key_Return);
        }
        ASSERT_EQ(child<QTableView>("DBGrid1")->model()->rowCount(), Lines);
        press("NakitSatis");

        ++sales;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Satislar").toInt(), sales);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SatilanUrunler").toInt(), sales * Lines);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(), 0);
        ASSERT_EQ(printer.jobs.size(), 1);
        const QStringList told = toldAfterThePayment(*m_screen, prompt());
        if (c.refused) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.first().startsWith(
                QStringLiteral("Fiş şablonu bu satışta kullanılamadı: Şablon bu veri için çok fazla iş gerektiriyor; "
                               "en çok işi ")))
                << told.first().toStdString();
            // The built-in receipt names every line.
            QStringList printed;
            for (const ReportPage& page : printer.jobs.first().document.pages)
                printed += page.texts();
            EXPECT_TRUE(printed.join(u'|').contains(QStringLiteral("ÜRÜN 99"))) << printed.join(u'|').toStdString();
        } else {
            EXPECT_EQ(told, QStringList());
        }
    }
}

// Receipt templates whose pictures cost far more than they show, generated here: thousands of empty scans in a JPEG,
// a GIF whose data runs on past its 1 × 1 frame, a PGM padded with blanks, a photo larger than a picture may be, and a
// picture file per cart line. "FİŞ AYARI"'s check refuses each, naming the picture; a cash sale of 100 lines with each
// as the receipt template is recorded once and prints the built-in receipt, the cashier told why.
TEST_F(SaleScreenTest, AHundredLineCashSaleWithACostlyPictureInItsTemplateIsRecordedOnceAndSaysWhy)
{
    struct Case
    {
        const char* file;
        QString cause; // what the refusal says after the template's name
        int decoders;  // started by the check: a decoder out of its time is run once more before it is a verdict
    };
    const QString slow = QStringLiteral("resmi açılamadı: çözülmesi, boyutunun gerektirdiğinden çok uzun sürdü (dosya "
                                        "bozuk ya da gereğinden karmaşık). Resmi yeniden kaydedin.");
    // Nine files fit in the pictures' allowance; the copies of one picture are decoded once.
    const QString files = QStringLiteral("\"p10.png\" resmi basılamadı: şablon bu veri için çok fazla resim dosyası "
                                         "kullanıyor (örneğin her satıra ayrı bir resim). Daha az resim kullanın.");
    const Case cases[] = {
        {"jpeg.sablon", QStringLiteral("\"bos-taramalar.jpg\" ") + slow, 2},
        {"gif.sablon", QStringLiteral("\"uzayan.gif\" ") + slow, 2},
        {"foto.sablon",
         QStringLiteral("\"foto.bmp\" resmi çok büyük: 8.000 × 6.000 nokta (en çok 36 milyon nokta). "
                        "Resmi küçültüp yeniden kaydedin."),
         1},
        {"satir.sablon", files, 1},
    };
    // Each millisecond of a decoder's processor time counts eight times: the refusals are the same at an eighth of
    // the cost, which a decoder at its low priority gets slowly on a busy machine.
    setReportPictureDecoderLaunch(ReportPictureDecoderLaunch{
        reportPictureDecoderLaunch().program, {QStringLiteral("--slower"), QStringLiteral("8")}, 0});
    const QDir here(folder());
    ASSERT_TRUE(writeEmptyScansJpeg(here.filePath(QStringLiteral("bos-taramalar.jpg")), 2048, EmptyScans));
    ASSERT_TRUE(writeRunOnGif(here.filePath(QStringLiteral("uzayan.gif")), 1700 * 1024));
    QImage photo(8000, 6000, QImage::Format_Mono);
    photo.fill(1);
    ASSERT_TRUE(photo.save(here.filePath(QStringLiteral("foto.bmp"))));
    QImage line(1400, 1400, QImage::Format_ARGB32);
    line.fill(QColor(10, 20, 30, 200));
    ASSERT_TRUE(line.save(here.filePath(QStringLiteral("p1.png"))));
    for (int i = 2; i <= 100; ++i)
        ASSERT_TRUE(
            QFile::copy(here.filePath(QStringLiteral("p1.png")), here.filePath(QStringLiteral("p%1.png").arg(i))));
    const auto writeTemplate = [&](const char* file, const QString& title, const QString& perLine) {
        QFile out(here.filePath(QString::fromLatin1(file)));
        return out.open(QIODevice::WriteOnly) && out.write(pictureReceiptTemplate(title, perLine).toUtf8()) > 0;
    };
    ASSERT_TRUE(writeTemplate("jpeg.sablon", QStringLiteral("bos-taramalar.jpg"), {}));
    ASSERT_TRUE(writeTemplate("gif.sablon", QStringLiteral("uzayan.gif"), {}));
    ASSERT_TRUE(writeTemplate("foto.sablon", QStringLiteral("foto.bmp"), {}));
    ASSERT_TRUE(writeTemplate("satir.sablon", {}, QStringLiteral("p[Line#].png")));

    constexpr int Lines = 100;
    for (int i = 0; i < Lines; ++i)
        addProduct(QStringLiteral("ÜRÜN %1").arg(i), QStringLiteral("869%1").arg(i, 4, 10, QLatin1Char('0')), 10000);
    exec(QStringLiteral("UPDATE Urunler SET StoktakiBirimMiktari = 1000000"));
    SettingsStore().setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("1"));
    show();
    int sales = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const qint64 decoders = reportPictureDecoderStarts();
        QString refusal;
        EXPECT_FALSE(checkReceiptTemplate(QString::fromLatin1(c.file), &refusal));
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("\"%1\" fiş tasarımı ").arg(QLatin1String(c.file))))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith(c.cause)) << refusal.toStdString();

        SettingsStore().setValue(QStringLiteral("FisTasarim"), QString::fromLatin1(c.file));
        FakePrinterSink printer;
        prompt().clear();
        auto* barcode = child<QLineEdit>("seriNumarasi");
        for (int i = 0; i < Lines; ++i) {
            QTest::keyClicks(barcode, QStringLiteral("869%1").arg(i, 4, 10, QLatin1Char('0')));
            QTest::keyClick(barcode, Qt::Key_Return);
        }
        ASSERT_EQ(child<QTableView>("DBGrid1")->model()->rowCount(), Lines);
        press("NakitSatis");

        ++sales;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM Satislar").toInt(), sales);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM SatilanUrunler").toInt(), sales * Lines);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM GeciciSatilanUrunler").toInt(), 0);
        EXPECT_EQ(toldAfterThePayment(*m_screen, prompt()),
                  QStringList{QStringLiteral("Fiş şablonu bu satışta kullanılamadı: %1 Yerleşik fiş şablonu "
                                             "kullanılacak.")
                                  .arg(c.cause)});
        ASSERT_EQ(printer.jobs.size(), 1);
        QStringList printed;
        for (const ReportPage& page : printer.jobs.first().document.pages)
            printed += page.texts();
        EXPECT_TRUE(printed.join(u'|').contains(QStringLiteral("ÜRÜN 99"))) << printed.join(u'|').toStdString();
        // The pictures were decoded by the check; the till found the refusal kept.
        EXPECT_EQ(reportPictureDecoderStarts() - decoders, c.decoders);
    }
}
