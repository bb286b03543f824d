// A template's pictures: decoded beside the layout by a process of their own within bounds that follow their size,
// refused by name when they do not decode within them, decoded once at the size they print and kept between layouts
// by their file's content, and charged the same whether decoded now, kept or not ready.
#include "ReportTestSupport.h"

#include "report/Report.h"
#include "report/ReportPictureDecoder.h"
#include "report/ReportPictures.h"
#include "support/CostlyPictures.h"
#include "support/Hang.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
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

// As the till lays a receipt out: with the pictures that are ready, none decoded here.
Laid layOutAsTheTill(const ReportTemplate& report, int lines)
{
    Laid laid;
    const qint64 before = reportPictureDecoderStarts();
    laid.done = layoutReport(report, cart(lines), reportMoment(), &laid.document, &laid.error, &laid.work);
    laid.decoders = reportPictureDecoderStarts() - before;
    return laid;
}

// As a template is chosen: the pictures a first layout finds not ready are decoded, then it is laid out again.
Laid layOut(const ReportTemplate& report, int lines, QString* problem = nullptr)
{
    const qint64 before = reportPictureDecoderStarts();
    QList<ReportPictureWanted> wanted;
    {
        ReportPicturesMissed missed;
        layOutAsTheTill(report, lines);
        wanted = missed.wanted();
    }
    const QString failed = decodeReportPictures(wanted);
    if (problem)
        *problem = failed;
    // Whatever is still not ready is not handed on to be decoded beside.
    const ReportPicturesMissed stillMissed;
    Laid laid = layOutAsTheTill(report, lines);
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

#if defined(__SANITIZE_ADDRESS__)
#define KARVEN_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARVEN_TEST_ASAN 1
#endif
#endif
#ifdef KARVEN_TEST_ASAN
// The sanitized decoder is given four times the processor time (app/picturereader.cpp).
constexpr int sanitizedSlower = 4;
#else
constexpr int sanitizedSlower = 1;
#endif

// The processor time of the processes this one started and waited for.
double childrenProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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
// 1 × 1 frame, megabytes of blanks before one sample) are stopped by their decoder's processor time, the whole of it
// and no more, twice so that one stop is no verdict; one larger than a picture may be is refused before it is decoded.
// Each is refused naming the file; a second layout finds the refusal kept and starts no decoder.
TEST_F(ReportPicturesTest, CostlyPicturesAreRefusedByTheDecodersBoundsNamingThem)
{
    struct Case
    {
        const char* file;
        std::function<bool(const QString&)> write;
        QString refusal; // %1: the file
        int decoders;
    };
    const QString large = QStringLiteral("\"%1\" resmi çok büyük: 8.000 × 6.000 nokta (en çok 36 milyon nokta). Resmi "
                                         "küçültüp yeniden kaydedin.");
    const Case cases[] = {
        {"bos-taramalar.jpg", [](const QString& file) { return writeEmptyScansJpeg(file, 2048, EmptyScans); },
         tooSlow(QStringLiteral("%1")), 2},
        {"uzayan.gif", [](const QString& file) { return writeRunOnGif(file, 1700 * 1024); },
         tooSlow(QStringLiteral("%1")), 2},
        {"foto.bmp",
         [](const QString& file) {
             QImage photo(8000, 6000, QImage::Format_Mono);
             photo.fill(1);
             return photo.save(file);
         },
         large, 1},
    };
    // Each millisecond of a decoder's processor time counts eight times: the refusal is the same at an eighth of the
    // cost, which a decoder at its low priority gets slowly on a busy machine.
    constexpr int Counted = 8;
    setReportPictureDecoderLaunch(ReportPictureDecoderLaunch{
        reportPictureDecoderLaunch().program, {QStringLiteral("--slower"), QString::number(Counted)}, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(c.file);
        ASSERT_TRUE(c.write(file));
        const double before = childrenProcessorSeconds();
        const Laid first = layOut(receipt(file), 1);
        const double spent = childrenProcessorSeconds() - before;
        EXPECT_FALSE(first.done);
        EXPECT_EQ(first.error, c.refusal.arg(file));
        EXPECT_EQ(first.decoders, c.decoders);
        if (c.decoders == 2) {
            // Each decoder had its whole processor time (a 1 × 1 picture's, the JPEG's 2 048 × 2 048, and the file's
            // bytes' share), no more.
            const QSize size = QImageReader(file).size();
            const double bound =
                double(reportPictureTimeMs(qint64(std::max(1, size.width())) * std::max(1, size.height()),
                                           QFileInfo(file).size())) *
                sanitizedSlower / Counted / 1000;
            EXPECT_GE(spent, 2 * bound * 0.98);
            EXPECT_LE(spent, 2 * bound + 2);
        }
        const Laid again = layOut(receipt(file), 1);
        EXPECT_EQ(again.error, first.error);
        EXPECT_EQ(again.decoders, 0);
    }
}

// A small picture in a large file (60 MB of blanks before the one sample of a 1 × 1 PGM) costs its decoder about a
// second of reading: its bytes have their share of the processor time, so it prints on every machine, not on a fast
// one alone.
TEST_F(ReportPicturesTest, ASmallPictureInALargeFileIsPaidByItsBytesAndPrints)
{
    const QString file = path("bosluklu.pgm");
    ASSERT_TRUE(writePaddedPgm(file, 60 * 1024 * 1024));
    QString problem;
    const Laid laid = layOut(receipt(file), 1, &problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_TRUE(laid.done) << laid.error.toStdString();
    EXPECT_EQ(laid.decoders, 1);
    EXPECT_FALSE(pictureOf(laid).isNull());
}

// A decoder that does not answer within its wall time (stopped, on a stalled share) is stopped; that says nothing of
// the file: nothing is kept, the template is not refused, and the next asking decodes it.
TEST_F(ReportPicturesTest, ADecoderOverItsWallTimeIsStoppedAndNoVerdictIsKept)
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
    QString problem;
    const Laid laid = layOut(receipt(file), 1, &problem);
    setReportPictureDecoderLaunch(std::nullopt);
    EXPECT_TRUE(laid.done) << laid.error.toStdString();
    EXPECT_TRUE(pictureOf(laid).isNull());
    EXPECT_EQ(problem, QStringLiteral("\"%1\" resmi hazırlanamadı: resim okuyucusu dışarıdan durduruldu ya da yanıt "
                                      "vermedi. Yeniden deneyin.")
                           .arg(file));
    EXPECT_EQ(laid.decoders, 1);
    const Laid again = layOut(receipt(file), 1);
    EXPECT_EQ(again.decoders, 1);
    EXPECT_EQ(pictureOf(again).pixel(10, 10), QColor(Qt::blue).rgb());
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
    EXPECT_EQ(first.work.pictures, reportPictureWork + 320 * 160 * reportPicturePixelWork);

    const Laid second = layOut(report, 3);
    ASSERT_TRUE(second.done);
    EXPECT_EQ(second.decoders, 0);
    EXPECT_EQ(second.work.used, first.work.used);
    EXPECT_EQ(second.work.pictures, first.work.pictures);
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

// A different picture file under every line: the pictures' allowance bounds how many one layout holds, decoded or
// kept, so a long sale is refused by name after a bounded number of decoders, and a second try decodes nothing more.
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

    // Nine files and their pixels fit in the allowance; the copies are found kept by their content.
    const Laid hundred = layOut(report, 100);
    EXPECT_FALSE(hundred.done);
    EXPECT_EQ(hundred.error.toStdString(), reportPicturesOverAllowance(path("p10.png")).toStdString());
    EXPECT_EQ(hundred.decoders, 0);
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
    EXPECT_LE(laid.decoders, 1);
    // The file that would take the pictures past their allowance is refused before it is looked for.
    EXPECT_EQ(laid.error.toStdString(), reportPicturesOverAllowance(path("p10.png")).toStdString());
    EXPECT_LT(laid.work.used, laid.work.budget / 2);
    const Laid again = layOut(report, 1000);
    EXPECT_EQ(again.decoders, 0);
    EXPECT_EQ(again.error, laid.error);
    EXPECT_EQ(again.work.used, laid.work.used);
}

// The pictures one layout decodes hold at most the pixels of one picture as large as may be, however long the sale: a
// second large photo is refused by name, the same whether it was kept from a layout where it fitted alone or not.
TEST_F(ReportPicturesTest, ThePixelsOfALayoutsPicturesTogetherAreBounded)
{
    QImage photo(4800, 4000, QImage::Format_Mono);
    photo.fill(1);
    const QString first = path("foto1.bmp");
    const QString second = path("foto2.bmp");
    ASSERT_TRUE(photo.save(first));
    photo.fill(0);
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
}

namespace {

// A stand-in for the decoder: the shell script runs first, then the real decoder ("$0") on the same arguments.
ReportPictureDecoderLaunch standIn(const QString& script, int timeLimitMs = 0)
{
    return {
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, reportPictureDecoderLaunch().program}, timeLimitMs};
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QList<QImage> picturesOf(const Laid& laid)
{
    QList<QImage> pictures;
    for (const ReportPage& page : laid.document.pages) {
        for (const PlacedObject& object : page.objects) {
            if (object.object.type == ReportObject::Type::Picture)
                pictures.append(object.picture);
        }
    }
    return pictures;
}

} // namespace

// The till's layout never waits for a decoder: a picture whose decoder is held prints as nothing and the layout is
// done at once; the picture is decoded beside it, and the next layout prints it.
TEST_F(ReportPicturesTest, APictureNotReadyDoesNotHoldTheLayout)
{
    const QString file = path("logo.png");
    ASSERT_TRUE(filled({40, 20}, Qt::blue).save(file));
    const QString release = path("birak");
    setReportPictureDecoderLaunch(
        standIn(QStringLiteral(
                    "i=0; while [ ! -e '%1' ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done; exec \"$0\" \"$@\"")
                    .arg(release),
                10000));
    const Laid laid = layOutAsTheTill(receipt(file), 1);
    EXPECT_TRUE(laid.done) << laid.error.toStdString();
    EXPECT_TRUE(pictureOf(laid).isNull());
    // The layout came back while the decoder was still held.
    EXPECT_FALSE(QFile::exists(release));
    EXPECT_GT(reportPicturesPending(), 0);
    QFile(release).open(QIODevice::WriteOnly);
    EXPECT_TRUE(waitForReportPicturesForTests());
    setReportPictureDecoderLaunch(std::nullopt);
    const Laid next = layOutAsTheTill(receipt(file), 1);
    EXPECT_EQ(next.decoders, 0);
    EXPECT_EQ(pictureOf(next).pixel(5, 5), QColor(Qt::blue).rgb());
}

// A PDF written by saveReportPdf has a picture not decoded before: it is made ready first, by the prepare given (the
// window's wait) or in the calling thread. A prepare that fails writes no PDF and says why.
TEST_F(ReportPicturesTest, APdfHasAPictureNotDecodedBefore)
{
    const QString file = path("logo.png");
    ASSERT_TRUE(filled({200, 80}, Qt::blue).save(file));
    struct Case
    {
        const char* name;
        bool withPrepare;
        bool prepared;
    };
    for (const Case& c : {Case{"in the calling thread", false, true}, Case{"by prepare", true, true},
                          Case{"prepare fails", true, false}}) {
        SCOPED_TRACE(c.name);
        clearReportPictureCache();
        QList<ReportPictureWanted> asked;
        const ReportPicturesPrepare prepare = [&](const QList<ReportPictureWanted>& pictures, QString* problem) {
            asked = pictures;
            if (!c.prepared) {
                *problem = QStringLiteral("durduruldu");
                return false;
            }
            *problem = decodeReportPictures(pictures);
            return problem->isEmpty();
        };
        const QString pdf = path("fis.pdf");
        QFile::remove(pdf);
        QString error;
        const bool saved =
            saveReportPdf(receipt(file), cart(1), pdf, &error, c.withPrepare ? prepare : ReportPicturesPrepare());
        EXPECT_EQ(asked.size(), c.withPrepare ? 1 : 0);
        if (!c.prepared) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(error, QStringLiteral("durduruldu"));
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        ASSERT_TRUE(saved) << error.toStdString();
        // The picture fills 50 × 20 mm from 1 mm inside the page's corner: its middle at 26 × 11 mm.
        const QString stem = path("sayfa");
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                             QStringLiteral("-singlefile"), pdf, stem});
        const QImage page(stem + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        const QColor middle = page.pixelColor(qRound(26 / 25.4 * 100), qRound(11 / 25.4 * 100));
        EXPECT_TRUE(middle.blue() > 200 && middle.red() < 60 && middle.green() < 60)
            << "the picture printed as nothing: " << middle.name().toStdString();
    }
}

// The program's own decoder runs at a low priority, and on a busy machine may get a small share of a core for a long
// time: it is given up only when its processor time stands still (here: stopped), never for the clock alone, and that
// is no verdict on the file.
TEST_F(ReportPicturesTest, ADecoderWhoseProcessorTimeStandsStillIsGivenUpWithoutAVerdict)
{
    const QString file = path("logo.png");
    ASSERT_TRUE(filled({40, 20}, Qt::blue).save(file));
    // No time limit of the stand-in's own: the program's watch decides, as for the real decoder.
    setReportPictureDecoderLaunch(standIn(QStringLiteral("kill -STOP $$; exec \"$0\" \"$@\""), 0));
    QElapsedTimer clock;
    clock.start();
    QString problem;
    const Laid first = layOut(receipt(file), 1, &problem);
    const qint64 tookMs = clock.elapsed();
    setReportPictureDecoderLaunch(std::nullopt);
    EXPECT_EQ(problem, QStringLiteral("\"%1\" resmi hazırlanamadı: resim okuyucusu dışarıdan durduruldu ya da yanıt "
                                      "vermedi. Yeniden deneyin.")
                           .arg(file));
    // Given up for the standstill, well before the clock's bound (over a minute) would.
    EXPECT_LT(tookMs, 50000);
    const Laid again = layOut(receipt(file), 1);
    EXPECT_EQ(again.decoders, 1);
    EXPECT_EQ(pictureOf(again).pixel(5, 5), QColor(Qt::blue).rgb());
}

// Whether a picture prints depends on its file: a decoder killed or stopped from outside, or one that crashed once, is
// no verdict (the picture prints once a decoder answers), and only a decoder that crashes on it twice refuses it.
TEST_F(ReportPicturesTest, OnlyTheFileDecidesWhetherItsPicturePrints)
{
    const QString damaged = QStringLiteral("\"%1\" resmi açılamadı: dosya bozuk ya da bu sürümde okunamıyor.");
    const QString noAnswer = QStringLiteral("\"%1\" resmi hazırlanamadı: resim okuyucusu dışarıdan durduruldu ya da "
                                            "yanıt vermedi. Yeniden deneyin.");
    const struct
    {
        const char* what;
        const char* once; // what the stand-in does before the real decoder, the first time only ("" every time)
        const char* always;
        QString problem; // what the first preparation tells; %1 the file
        bool prints;     // at the second preparation
        QString refusal; // %1 the file
    } cases[] = {
        {"killed", "kill -KILL $$", "", noAnswer, true, {}},
        {"terminated", "kill -TERM $$", "", noAnswer, true, {}},
        {"stopped", "kill -STOP $$", "", noAnswer, true, {}},
        {"crashed once", "kill -SEGV $$", "", {}, true, {}},
        {"crashes always", "", "kill -SEGV $$", {}, false, damaged},
        {"aborts always", "", "kill -ABRT $$", {}, false, damaged},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearReportPictureCache();
        const QString file = path(QStringLiteral("logo%1.png").arg(++n));
        ASSERT_TRUE(filled({40, 20}, QColor(n, 100, 200)).save(file));
        const QString marker = path(QStringLiteral("ilk%1").arg(n));
        // No time limit of the stand-in's own: the program's watch gives up the stopped one, and the real decoder it
        // runs at its low priority answers however busy the machine is.
        setReportPictureDecoderLaunch(standIn(
            QStringLiteral("if [ ! -e '%1' ]; then : > '%1'; %2; fi; %3; "
                           "exec \"$0\" \"$@\"")
                .arg(marker, QString::fromLatin1(c.once).isEmpty() ? QStringLiteral(":") : QString::fromLatin1(c.once),
                     QString::fromLatin1(c.always).isEmpty() ? QStringLiteral(":") : QString::fromLatin1(c.always))));
        QString problem;
        const Laid first = layOut(receipt(file), 1, &problem);
        EXPECT_EQ(problem, c.problem.arg(file));
        const Laid second = layOut(receipt(file), 1, &problem);
        setReportPictureDecoderLaunch(std::nullopt);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        if (c.prints) {
            EXPECT_TRUE(second.done) << second.error.toStdString();
            EXPECT_EQ(pictureOf(second).pixel(5, 5), QColor(n, 100, 200).rgb());
        } else {
            EXPECT_FALSE(first.done);
            EXPECT_EQ(first.error, c.refusal.arg(file));
            EXPECT_EQ(first.decoders, 2);
            EXPECT_EQ(second.error, first.error);
            EXPECT_EQ(second.decoders, 0);
        }
    }
}

// A photo prints on a busy machine as on a quiet one: the decoder's processor time is bounded far above what it takes,
// even when each of its milliseconds counts eight times.
TEST_F(ReportPicturesTest, APhotoIsAcceptedOnABusyMachine)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x * 7 + y * 3) & 255, (x * y) & 255, (x ^ y) & 255);
    }
    const QString file = path("foto.jpg");
    QImageWriter writer(file);
    writer.setProgressiveScanWrite(true);
    writer.setQuality(92);
    ASSERT_TRUE(writer.write(photo));
    setReportPictureDecoderLaunch(ReportPictureDecoderLaunch{
        reportPictureDecoderLaunch().program, {QStringLiteral("--slower"), QStringLiteral("8")}, 0});
    QString problem;
    const Laid laid = layOut(receipt(file), 1, &problem);
    setReportPictureDecoderLaunch(std::nullopt);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_TRUE(laid.done) << laid.error.toStdString();
    EXPECT_EQ(pictureOf(laid).size(), QSize(213, 160));
}

// A kept picture is found by its file's content and by the size it prints at: a logo replaced by another of the same
// size with its time kept (cp -p) prints the new one, and a logo used small and then large prints large.
TEST_F(ReportPicturesTest, AKeptPictureIsFoundByItsContentAndPrintedSize)
{
    const QString file = path("logo.bmp");
    ASSERT_TRUE(filled({1600, 800}, Qt::red).save(file));
    const QDateTime modified = QFileInfo(file).lastModified();
    ReportTemplate small = receipt(QString());
    small.bands.first().objects.append(pictureObject(file, QRectF(0, 4, 10, 4)));
    const Laid first = layOut(small, 1);
    ASSERT_TRUE(first.done) << first.error.toStdString();
    EXPECT_EQ(pictureOf(first).size(), QSize(64, 32));
    const Laid large = layOut(receipt(file), 1);
    EXPECT_EQ(pictureOf(large).size(), QSize(320, 160));

    const QString other = path("yeni.bmp");
    ASSERT_TRUE(filled({1600, 800}, Qt::green).save(other));
    ASSERT_EQ(QFileInfo(other).size(), QFileInfo(file).size());
    {
        QFile from(other);
        QFile to(file);
        ASSERT_TRUE(from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(to.write(from.readAll()), QFileInfo(other).size());
        to.close();
        ASSERT_TRUE(to.open(QIODevice::ReadWrite));
        ASSERT_TRUE(to.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(QFileInfo(file).lastModified(), modified);
    const Laid replaced = layOut(receipt(file), 1);
    EXPECT_EQ(replaced.decoders, 1);
    EXPECT_EQ(pictureOf(replaced).pixel(10, 10), QColor(Qt::green).rgb());
}

// The pictures are paid from their own allowance, not from the sale's: a receipt with a logo, a banner and a QR
// picture is laid out at one line, and a template laid out at 1 and at 100 lines is laid out at every length between.
TEST_F(ReportPicturesTest, OrdinaryTemplatesWithPicturesAreLaidOutAtEveryLength)
{
    const QString logo = path("logo.png");
    const QString banner = path("afis.png");
    const QString qr = path("kare.png");
    ASSERT_TRUE(filled({400, 160}, Qt::black).save(logo));
    ASSERT_TRUE(filled({600, 100}, Qt::darkRed).save(banner));
    ASSERT_TRUE(filled({120, 120}, Qt::darkGreen).save(qr));
    ReportTemplate three = receipt(logo);
    three.bands.first().objects.append(pictureObject(banner, QRectF(0, 0, 50, 8)));
    three.bands.first().objects.append(pictureObject(qr, QRectF(0, 0, 16, 16)));
    const Laid one = layOut(three, 1);
    ASSERT_TRUE(one.done) << one.error.toStdString();
    EXPECT_EQ(picturesOf(one).size(), 3);
    for (const QImage& picture : picturesOf(one))
        EXPECT_FALSE(picture.isNull());

    // The logo, and under the first two lines a picture of their own.
    ASSERT_TRUE(filled({64, 64}, Qt::blue).save(path("p1.png")));
    ASSERT_TRUE(filled({64, 64}, Qt::cyan).save(path("p2.png")));
    const ReportTemplate perLine = receipt(logo, path("p[Line#].png"));
    for (const int lines : {1, 100, 2, 3, 5, 10, 50, 92, 99}) {
        SCOPED_TRACE(lines);
        const Laid laid = layOut(perLine, lines);
        EXPECT_TRUE(laid.done) << laid.error.toStdString();
        const QList<QImage> pictures = picturesOf(laid);
        EXPECT_EQ(std::count_if(pictures.begin(), pictures.end(), [](const QImage& p) { return !p.isNull(); }),
                  1 + std::min(lines, 2));
    }
}

// A picture file that changes is decoded again beside the window, before a layout asks for it: the next layout finds
// the new picture ready.
TEST_F(ReportPicturesTest, AChangedPictureFileIsDecodedAgainBeforeALayoutAsks)
{
    const QString file = path("logo.png");
    ASSERT_TRUE(filled({40, 20}, Qt::red).save(file));
    const Laid first = layOut(receipt(file), 1);
    ASSERT_EQ(pictureOf(first).pixel(5, 5), QColor(Qt::red).rgb());
    // The watch on the file is set in the application's thread.
    QCoreApplication::processEvents();

    ASSERT_TRUE(filled({40, 20}, Qt::green).save(file));
    bool ready = false;
    QElapsedTimer waited;
    waited.start();
    while (!ready && waited.elapsed() < HangMs) {
        QCoreApplication::processEvents();
        waitForReportPicturesForTests();
        const ReportPicturesMissed notHandedOn;
        const Laid laid = layOutAsTheTill(receipt(file), 1);
        ready = notHandedOn.wanted().isEmpty() && pictureOf(laid).pixel(5, 5) == QColor(Qt::green).rgb();
    }
    EXPECT_TRUE(ready);
}
