// A template's pictures: decoded by a process of their own within bounds that follow their size, refused by name when
// they do not decode within them, decoded once at the size they print and kept between layouts until their file
// changes, and charged the same whether decoded now or kept.
#include "ReportTestSupport.h"

#include "report/ReportPictureDecoder.h"
#include "report/ReportPictures.h"
#include "support/CostlyPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace karven;
using namespace karven::test;
using Kind = ReportBand::Kind;

namespace {

ReportData cart(int lines)
{
    QList<QVariantMap> rows;
    for (int i = 0; i < lines; ++i)
        rows.append(receiptLine(QStringLiteral("Ürün %1").arg(i), 1, "2.50", "2.50"));
    ReportData data;
    data.addDataSet(reportNames::cartLines, rows);
    return data;
}

ReportObject pictureObject(const QString& file, QRectF rect)
{
    ReportObject picture;
    picture.type = ReportObject::Type::Picture;
    picture.name = QStringLiteral("Picture1");
    picture.rect = rect;
    picture.text = file;
    return picture;
}

// A 58 mm receipt: the picture in the report title (50 × 20 mm), or under every cart line (50 × 4 mm).
ReportTemplate receipt(const QString& titlePicture, const QString& linePicture = {})
{
    ReportTemplate report;
    report.page = {58, 297, QMarginsF(1, 1, 1, 1), true};
    if (!titlePicture.isEmpty())
        report.bands.append(reportBand(Kind::ReportTitle, QStringLiteral("ReportTitle1"), 20,
                                       {pictureObject(titlePicture, QRectF(0, 0, 50, 20))}));
    QList<ReportObject> line{reportText({0, 0, 40, 4}, QStringLiteral("[%1.\"UrunAdi\"]").arg(reportNames::cartLines))};
    if (!linePicture.isEmpty())
        line.append(pictureObject(linePicture, QRectF(0, 4, 50, 4)));
    ReportBand band = reportBand(Kind::MasterData, QStringLiteral("MasterData1"), 8, line);
    band.dataSet = reportNames::cartLines;
    report.bands.append(band);
    return report;
}

struct Laid
{
    bool done = false;
    QString error;
    ReportLayoutWork work;
    ReportDocument document;
    qint64 decoders = 0; // decoders started
};

Laid layOut(const ReportTemplate& report, int lines)
{
    Laid laid;
    const qint64 before = reportPictureDecoderStarts();
    laid.done = layoutReport(report, cart(lines), reportMoment(), &laid.document, &laid.error, &laid.work);
    laid.decoders = reportPictureDecoderStarts() - before;
    return laid;
}

QImage pictureOf(const Laid& laid)
{
    for (const ReportPage& page : laid.document.pages) {
        for (const PlacedObject& object : page.objects) {
            if (object.object.type == ReportObject::Type::Picture)
                return object.picture;
        }
    }
    return {};
}

QString tooSlow(const QString& file)
{
    return QStringLiteral("\"%1\" resmi açılamadı: çözülmesi, boyutunun gerektirdiğinden çok uzun sürdü (dosya bozuk "
                          "ya da gereğinden karmaşık). Resmi yeniden kaydedin.")
        .arg(file);
}

class ReportPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clearReportPictureCache();
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { clearReportPictureCache(); }

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString path(const char* name) const { return path(QString::fromLatin1(name)); }

private:
    QTemporaryDir m_dir;
};

} // namespace

// Pictures whose decoding costs far more than their pixels (thousands of empty scans, compressed data running on past a
// 1 × 1 frame, megabytes of blanks before one sample) are stopped by their decoder's bound, and one larger than a
// picture may be is refused before it is decoded: each refused naming the file, once; a second layout finds the
// refusal kept and starts no decoder.
TEST_F(ReportPicturesTest, CostlyPicturesAreRefusedByTheDecodersBoundsNamingThem)
{
    struct Case
    {
        const char* file;
        std::function<bool(const QString&)> write;
        QString refusal; // %1: the file
    };
    const QString large = QStringLiteral("\"%1\" resmi çok büyük: 8.000 × 6.000 nokta (en çok 36 milyon nokta). Resmi "
                                         "küçültüp yeniden kaydedin.");
    const Case cases[] = {
        {"bos-taramalar.jpg", [](const QString& file) { return writeEmptyScansJpeg(file, 2048, 30000); },
         tooSlow(QStringLiteral("%1"))},
        {"uzayan.gif", [](const QString& file) { return writeRunOnGif(file, 1700 * 1024); },
         tooSlow(QStringLiteral("%1"))},
        {"bosluklu.pgm", [](const QString& file) { return writePaddedPgm(file, 60 * 1024 * 1024); },
         tooSlow(QStringLiteral("%1"))},
        {"foto.bmp",
         [](const QString& file) {
             QImage photo(8000, 6000, QImage::Format_Mono);
             photo.fill(1);
             return photo.save(file);
         },
         large},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(c.file);
        ASSERT_TRUE(c.write(file));
        const Laid first = layOut(receipt(file), 1);
        EXPECT_FALSE(first.done);
        EXPECT_EQ(first.error, c.refusal.arg(file));
        EXPECT_EQ(first.decoders, 1);
        const Laid again = layOut(receipt(file), 1);
        EXPECT_EQ(again.error, first.error);
        EXPECT_EQ(again.decoders, 0);
    }
}

// A decoder that does not answer within its time is stopped, and the picture refused by name.
TEST_F(ReportPicturesTest, ADecoderOverItsTimeIsStoppedAndThePictureRefused)
{
    const QString file = path("logo.png");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(file));
    setReportPictureDecoderLaunch(
        ReportPictureDecoderLaunch{QStringLiteral("/bin/sh"),
                                   {QStringLiteral("-c"), QStringLiteral("echo 'KARVEN-PICTURE 1'; exec sleep 60"),
                                    QStringLiteral("karven-picture")},
                                   300});
    const Laid laid = layOut(receipt(file), 1);
    setReportPictureDecoderLaunch(std::nullopt);
    EXPECT_FALSE(laid.done);
    EXPECT_EQ(laid.error, tooSlow(file));
    EXPECT_EQ(laid.decoders, 1);
}

// A picture is decoded once, at the size it prints in its box at the printer's resolution, and kept: the next layout
// starts no decoder and spends the same units. A new file of the same name is decoded again.
TEST_F(ReportPicturesTest, APictureIsDecodedOnceAtItsPrintedSizeAndKeptUntilItsFileChanges)
{
    const QString file = path("logo.png");
    QImage logo(1600, 800, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(file));
    const ReportTemplate report = receipt(file);
    const QSize box = reportPictureDots(QSizeF(50, 20));
    ASSERT_EQ(box, QSize(400, 160));

    const Laid first = layOut(report, 3);
    ASSERT_TRUE(first.done) << first.error.toStdString();
    EXPECT_EQ(first.decoders, 1);
    EXPECT_EQ(pictureOf(first).size(), QSize(320, 160));
    EXPECT_EQ(pictureOf(first).pixel(100, 100), QColor(Qt::red).rgb());
    EXPECT_GE(first.work.used, reportPictureWork + 320 * 160 * reportPicturePixelWork);

    const Laid second = layOut(report, 3);
    ASSERT_TRUE(second.done);
    EXPECT_EQ(second.decoders, 0);
    EXPECT_EQ(second.work.used, first.work.used);
    EXPECT_EQ(pictureOf(second).cacheKey(), pictureOf(first).cacheKey());

    QImage other(100, 100, QImage::Format_RGB32);
    other.fill(Qt::green);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(other.save(file));
    const Laid changed = layOut(report, 3);
    ASSERT_TRUE(changed.done);
    EXPECT_EQ(changed.decoders, 1);
    EXPECT_EQ(pictureOf(changed).size(), QSize(100, 100));
    EXPECT_EQ(pictureOf(changed).pixel(50, 50), QColor(Qt::green).rgb());
}

// A picture with alpha prints as Qt's smooth scaling makes it, whatever the decoder does to spare a copy of it.
TEST_F(ReportPicturesTest, APictureWithAlphaIsScaledAsQtScalesIt)
{
    QImage gradient(900, 500, QImage::Format_ARGB32);
    for (int y = 0; y < gradient.height(); ++y) {
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgba(x % 256, y % 256, (x * y) % 256, (x + y) % 256));
    }
    const QString file = path("yari-saydam.png");
    ASSERT_TRUE(gradient.save(file));
    const QImage read(file);
    ASSERT_EQ(read.format(), QImage::Format_ARGB32);

    const Laid laid = layOut(receipt(file), 1);
    ASSERT_TRUE(laid.done) << laid.error.toStdString();
    const QImage expected = read.scaled(QSize(288, 160), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(pictureOf(laid), expected);
}

// A different picture file under every line: the meter bounds how many one layout holds, decoded or kept, so a long
// sale is refused for its work after a bounded number of decoders, and a second try decodes nothing more.
TEST_F(ReportPicturesTest, ThePicturesOneLayoutHoldsAreBoundedByTheMeter)
{
    QImage picture(1400, 1400, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 200));
    const QString first = path("p1.png");
    ASSERT_TRUE(picture.save(first));
    for (int line = 2; line <= 100; ++line)
        ASSERT_TRUE(QFile::copy(first, path(QStringLiteral("p%1.png").arg(line))));
    const ReportTemplate report = receipt(QString(), path("p[Line#].png"));

    const Laid one = layOut(report, 1);
    ASSERT_TRUE(one.done) << one.error.toStdString();
    EXPECT_EQ(one.decoders, 1);
    EXPECT_EQ(pictureOf(one).size(), QSize(32, 32));

    const Laid hundred = layOut(report, 100);
    EXPECT_FALSE(hundred.done);
    EXPECT_TRUE(hundred.error.startsWith(QStringLiteral("Şablon bu veri için çok fazla iş gerektiriyor; en çok işi ")))
        << hundred.error.toStdString();
    EXPECT_TRUE(hundred.error.contains(QStringLiteral("\"MasterData1\" bandındaki \"Picture1\" nesnesi istiyor.")))
        << hundred.error.toStdString();
    EXPECT_LE(hundred.decoders, reportLayoutBudget(100) / reportPictureWork);
    const Laid again = layOut(report, 100);
    EXPECT_EQ(again.decoders, 0);
    EXPECT_EQ(again.work.used, hundred.work.used);
}

// However long the sale, a layout's pictures take no more than a 100-line sale's budget: a picture file per line of a
// 1 000-line sale is refused by name after as many decoders as a 100-line sale allows, not seven times as many.
TEST_F(ReportPicturesTest, ALongSaleHoldsNoMorePictureFilesThanAHundredLineOne)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const QString first = path("p1.png");
    ASSERT_TRUE(picture.save(first));
    for (int line = 2; line <= 1000; ++line)
        ASSERT_TRUE(QFile::copy(first, path(QStringLiteral("p%1.png").arg(line))));
    const ReportTemplate report = receipt(QString(), path("p[Line#].png"));

    const Laid laid = layOut(report, 1000);
    EXPECT_FALSE(laid.done);
    EXPECT_TRUE(laid.work.overBudget);
    EXPECT_LE(laid.decoders, reportLayoutPictureWork / reportPictureWork);
    // The file that would take the pictures past their allowance is refused before its decoder starts.
    EXPECT_EQ(laid.error.toStdString(),
              reportPicturesOverAllowance(path(QStringLiteral("p%1.png").arg(laid.decoders + 1))).toStdString());
    EXPECT_LT(laid.work.used, laid.work.budget / 2);
    const Laid again = layOut(report, 1000);
    EXPECT_EQ(again.decoders, 0);
    EXPECT_EQ(again.error, laid.error);
    EXPECT_EQ(again.work.used, laid.work.used);
}

// The pictures one layout decodes hold at most the pixels of one picture as large as may be, however long the sale: a
// second large photo is refused by name as soon as its decoder tells its size, and the same when it was kept from a
// layout where it fitted alone.
TEST_F(ReportPicturesTest, ThePixelsOfALayoutsPicturesTogetherAreBounded)
{
    QImage photo(4800, 4000, QImage::Format_Mono);
    photo.fill(1);
    const QString first = path("foto1.bmp");
    const QString second = path("foto2.bmp");
    ASSERT_TRUE(photo.save(first));
    ASSERT_TRUE(photo.save(second));
    ASSERT_GT(2 * qint64(photo.width()) * photo.height(), reportPictureMostPixels);
    ReportTemplate both = receipt(first);
    ReportObject another = pictureObject(second, QRectF(0, 0, 50, 20));
    another.name = QStringLiteral("Picture2");
    both.bands.first().objects.append(another);
    const QString refusal =
        QStringLiteral("\"%1\" resmi basılamadı: şablonun resimleri birlikte çok büyük (hepsi en çok "
                       "36 milyon nokta). Daha az ya da daha küçük resim kullanın.")
            .arg(second);

    const Laid alone = layOut(receipt(second), 10);
    ASSERT_TRUE(alone.done) << alone.error.toStdString();
    const Laid kept = layOut(both, 10);
    EXPECT_FALSE(kept.done);
    EXPECT_EQ(kept.error.toStdString(), refusal.toStdString());
    EXPECT_EQ(kept.decoders, 1);

    clearReportPictureCache();
    const Laid cold = layOut(both, 10);
    EXPECT_EQ(cold.error, refusal);
    EXPECT_EQ(cold.decoders, 2);
    EXPECT_EQ(cold.work.used, kept.work.used);
    const Laid again = layOut(both, 10);
    EXPECT_EQ(again.error, refusal);
    EXPECT_EQ(again.work.used, kept.work.used);

    // Its decoder is not waited for past the size: a stand-in that tells the size and ends there is not taken for a
    // damaged picture.
    clearReportPictureCache();
    setReportPictureDecoderLaunch(ReportPictureDecoderLaunch{
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("case \"$1\" in *foto2.bmp) printf 'KARVEN-PICTURE 1\\nsize 4800 4000\\n'; exit 0;; esac; "
                        "exec \"$0\" \"$@\""),
         reportPictureDecoderLaunch().program},
        0});
    const Laid stopped = layOut(both, 10);
    setReportPictureDecoderLaunch(std::nullopt);
    EXPECT_EQ(stopped.error.toStdString(), refusal.toStdString());
    EXPECT_EQ(stopped.decoders, 2);
}
