#include "quicksale/logic/QuickSaleButtonEditing.h"

#include "data/QuickSaleButtonStore.h"
#include "support/ReadOnlyPath.h"
#include "support/db/ShopSeed.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <optional>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

const QString kFileFailure = QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.");

// A fresh shop whose folder is the working folder the picture paths are relative to.
class ButtonEditingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_database.error().isEmpty()) << m_database.error().toStdString(); }

    QString folder() const { return QFileInfo(m_database.path()).path(); }
    QString file(const QString& relative) const { return QDir(folder()).filePath(relative); }
    QuickSaleButtonEditing editing() const { return QuickSaleButtonEditing(m_database.db(), folder()); }

    // A file with the given content (a name of its own, so a moved file can be recognised).
    void writeFile(const QString& relative, const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(file(relative)).path());
        QFile f(file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray content(const QString& relative) const
    {
        QFile f(file(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(file(relative)); }

    qint64 product(const QString& name, const QString& button = {}, const QString& picture = {},
                   const QString& colour = {}) const
    {
        return ShopSeed(m_database.db())
            .product(name)
            .price(Currency::fromRaw(125000))
            .button(button)
            .picture(picture)
            .colour(colour)
            .add();
    }
    ButtonFields fields(qint64 urunNo) const { return *QuickSaleButtonStore(m_database.db()).byId(urunNo); }

    // A picture to choose, saved with Qt from image.
    QString picture(const QString& name, const QImage& image, const char* format) const
    {
        const QString path = file(QStringLiteral("Fotolar/") + name);
        QDir().mkpath(QFileInfo(path).path());
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    TestDatabase m_database;
};

void expectFields(const ButtonFields& row, const char* button, const char* picture, const char* colour)
{
    EXPECT_EQ(row.HIZLIBUTON_NO, QString::fromUtf8(button));
    EXPECT_EQ(row.URUN_RESIM, QString::fromUtf8(picture));
    EXPECT_EQ(row.BUTON_RENK, QString::fromUtf8(colour));
}

TEST(QuickSaleThumbnail, SizeFollowsTheScreenHeightAlone)
{
    const struct
    {
        int height;
        QSize size;
    } cases[] = {{600, {142, 71}},   {720, {169, 84}},   {768, {179, 89}},   {800, {186, 93}},
                 {900, {208, 104}},  {1024, {236, 117}}, {1050, {241, 120}}, {1080, {248, 123}},
                 {1200, {274, 137}}, {1440, {327, 163}}, {2160, {485, 242}}};
    for (const auto& c : cases)
        EXPECT_EQ(quickSaleThumbnailSize(c.height), c.size) << c.height;
}

TEST_F(ButtonEditingTest, AProductWithoutButtonOrPictureGoesOnTheButton)
{
    const qint64 simit = product(QStringLiteral("SİMİT"));
    const QuickSaleButtonEditing::Assignment done = editing().assign(simit, 40);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    EXPECT_EQ(done.formerButton, 0);
    EXPECT_EQ(done.shown.number, 40);
    EXPECT_EQ(done.shown.name, QStringLiteral("SİMİT"));
    expectFields(fields(simit), "40", "", "");
    EXPECT_FALSE(exists(QStringLiteral("RESIMLER")));
}

TEST_F(ButtonEditingTest, MovingToAnotherButtonTakesThePictureFileAndTheColour)
{
    const struct
    {
        const char* stored; // the product's picture path before
        int from;
        int to;
        const char* expected; // its picture path after
    } cases[] = {
        {"RESIMLER/buton12.jpg", 12, 40, "RESIMLER/buton40.jpg"},
        {"RESIMLER/buton449.jpeg", 449, 2, "RESIMLER/buton2.jpeg"},
        {"RESIMLER\\buton7.PNG", 7, 3, "RESIMLER/buton3.PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const QString old = QString::fromUtf8(c.stored).replace(u'\\', u'/');
        writeFile(old, c.stored);
        const qint64 id = product(QStringLiteral("KEK"), QString::number(c.from), QString::fromUtf8(c.stored),
                                  QStringLiteral("clRed"));
        const QuickSaleButtonEditing::Assignment done = editing().assign(id, c.to);
        ASSERT_TRUE(done.ok) << done.error.toStdString();
        EXPECT_EQ(done.formerButton, c.from);
        expectFields(fields(id), QByteArray::number(c.to).constData(), c.expected, "clRed");
        EXPECT_EQ(content(QString::fromUtf8(c.expected)), QByteArray(c.stored));
        EXPECT_FALSE(exists(old));
        EXPECT_EQ(done.shown.colourText, QStringLiteral("clRed"));
        EXPECT_EQ(done.shown.picturePath, QString::fromUtf8(c.expected));
    }
}

TEST_F(ButtonEditingTest, AnAbsolutePathWithADoubledSeparatorIsMovedAndStoredRelative)
{
    writeFile(QStringLiteral("RESIMLER/buton12.jpg"), "12");
    const qint64 id =
        product(QStringLiteral("KEK"), QStringLiteral("12"), folder() + QStringLiteral("//RESIMLER\\buton12.jpg"));
    ASSERT_TRUE(editing().assign(id, 40).ok);
    expectFields(fields(id), "40", "RESIMLER/buton40.jpg", "");
    EXPECT_EQ(content(QStringLiteral("RESIMLER/buton40.jpg")), QByteArray("12"));
}

TEST_F(ButtonEditingTest, AnOccupiedButtonLosesItsProductAndNoOneElseKeepsTheReplacedFile)
{
    writeFile(QStringLiteral("RESIMLER/buton40.jpg"), "first");
    writeFile(QStringLiteral("RESIMLER/buton12.jpg"), "second");
    const qint64 first = product(QStringLiteral("BİRİNCİ"), QStringLiteral("40"),
                                 QStringLiteral("RESIMLER/buton40.jpg"), QStringLiteral("clLime"));
    const qint64 second =
        product(QStringLiteral("İKİNCİ"), QStringLiteral("12"), QStringLiteral("RESIMLER/buton12.jpg"));
    // Taken off 40 earlier by the menu: it still names the file of button 40.
    const qint64 earlier = product(QStringLiteral("ESKİ"), {}, QStringLiteral("RESIMLER/buton40.jpg"));

    const QuickSaleButtonEditing::Assignment done = editing().assign(second, 40);
    ASSERT_TRUE(done.ok) << done.error.toStdString();
    expectFields(fields(first), "", "", "");
    expectFields(fields(earlier), "", "", "");
    expectFields(fields(second), "40", "RESIMLER/buton40.jpg", "");
    EXPECT_EQ(content(QStringLiteral("RESIMLER/buton40.jpg")), QByteArray("second"));
    EXPECT_FALSE(exists(QStringLiteral("RESIMLER/buton12.jpg")));
}

TEST_F(ButtonEditingTest, AFailedMoveLeavesRowsAndFilesAsTheyWere)
{
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "a folder in the way");
        QDir(file(QStringLiteral("RESIMLER"))).removeRecursively();
        m_database.exec(QStringLiteral("DELETE FROM Urunler"));
        writeFile(QStringLiteral("RESIMLER/buton12.jpg"), "12");
        const qint64 holder = product(QStringLiteral("BİRİNCİ"), QStringLiteral("40"), {}, QStringLiteral("clRed"));
        const qint64 moved = product(QStringLiteral("İKİNCİ"), QStringLiteral("12"),
                                     QStringLiteral("RESIMLER/buton12.jpg"), QStringLiteral("clLime"));
        std::optional<ReadOnlyPath> locked;
        if (readOnly)
            locked.emplace(file(QStringLiteral("RESIMLER")));
        else
            QDir().mkpath(file(QStringLiteral("RESIMLER/buton40.jpg")));

        const QuickSaleButtonEditing::Assignment done = editing().assign(moved, 40);
        locked.reset();
        EXPECT_FALSE(done.ok);
        EXPECT_TRUE(done.error.startsWith(kFileFailure)) << done.error.toStdString();
        expectFields(fields(holder), "40", "", "clRed");
        expectFields(fields(moved), "12", "RESIMLER/buton12.jpg", "clLime");
        EXPECT_EQ(content(QStringLiteral("RESIMLER/buton12.jpg")), QByteArray("12"));
        EXPECT_FALSE(QFileInfo(file(QStringLiteral("RESIMLER/buton40.jpg"))).isFile());
    }
}

TEST_F(ButtonEditingTest, APictureThatIsGoneOrLivesElsewhereIsNotTakenAlong)
{
    // A path to a missing file is dropped, so that it can never name another product's picture.
    const qint64 lost = product(QStringLiteral("KAYIP"), QStringLiteral("9"), QStringLiteral("RESIMLER/buton9.jpg"));
    ASSERT_TRUE(editing().assign(lost, 41).ok);
    expectFields(fields(lost), "41", "", "");

    // A picture outside the picture folder is copied; the shop's own file stays where it was.
    writeFile(QStringLiteral("Fotolar/kek.png"), "kek");
    const qint64 elsewhere = product(QStringLiteral("KEK"), {}, file(QStringLiteral("Fotolar/kek.png")));
    ASSERT_TRUE(editing().assign(elsewhere, 42).ok);
    expectFields(fields(elsewhere), "42", "RESIMLER/buton42.png", "");
    EXPECT_EQ(content(QStringLiteral("RESIMLER/buton42.png")), QByteArray("kek"));
    EXPECT_TRUE(exists(QStringLiteral("Fotolar/kek.png")));
}

TEST_F(ButtonEditingTest, TakeOffEmptiesButtonAndColourAndKeepsThePicture)
{
    writeFile(QStringLiteral("RESIMLER/buton9.jpg"), "9");
    const qint64 on = product(QStringLiteral("AYRAN"), QStringLiteral("9"), QStringLiteral("RESIMLER/buton9.jpg"),
                              QStringLiteral("clRed"));
    const qint64 other = product(QStringLiteral("ÇAY"), QStringLiteral("10"), {}, QStringLiteral("clLime"));
    QString error;
    EXPECT_TRUE(editing().takeOff(9, &error));
    expectFields(fields(on), "", "RESIMLER/buton9.jpg", "");
    expectFields(fields(other), "10", "", "clLime");
    EXPECT_TRUE(exists(QStringLiteral("RESIMLER/buton9.jpg")));
    EXPECT_FALSE(editing().takeOff(9, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(editing().hasProduct(9), std::optional<bool>(false));
    EXPECT_EQ(editing().hasProduct(10), std::optional<bool>(true));
}

// The first eight luminance quantisation values of a JPEG file, in the order stored, and whether its frame
// is baseline with three components of width × height.
struct JpegFacts
{
    QList<int> luminance;
    bool baseline = false;
    bool progressive = false;
    int components = 0;
    QSize size;
};

JpegFacts readJpeg(const QByteArray& data)
{
    JpegFacts facts;
    for (int i = 2; i + 4 < data.size();) {
        if (uchar(data[i]) != 0xFF)
            break;
        const uchar marker = uchar(data[i + 1]);
        const int length = (uchar(data[i + 2]) << 8) | uchar(data[i + 3]);
        const int body = i + 4;
        if (marker == 0xDB && facts.luminance.isEmpty()) {
            for (int k = 0; k < 8; ++k)
                facts.luminance << uchar(data[body + 1 + k]);
        } else if (marker == 0xC0 || marker == 0xC2) {
            facts.baseline = marker == 0xC0;
            facts.progressive = marker == 0xC2;
            facts.size = QSize((uchar(data[body + 3]) << 8) | uchar(data[body + 4]),
                               (uchar(data[body + 1]) << 8) | uchar(data[body + 2]));
            facts.components = uchar(data[body + 5]);
        } else if (marker == 0xDA) {
            break;
        }
        i += 2 + length;
    }
    return facts;
}

TEST_F(ButtonEditingTest, APictureBecomesAThumbnailOfTheButtonKindAndSize)
{
    const qint64 kek = product(QStringLiteral("KEK"), QStringLiteral("37"));
    QImage square(400, 400, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.fillRect(0, 0, 200, 400, Qt::blue);
    }

    // A JPEG keeps the letter case of its extension; it is written anew, baseline at quality 70.
    QString shown;
    QString error;
    ASSERT_EQ(editing().addPicture(37, picture(QStringLiteral("kek.JPG"), square, "jpeg"), 768, &shown, &error),
              QuickSaleButtonEditing::Outcome::Done)
        << error.toStdString();
    expectFields(fields(kek), "37", "RESIMLER/buton37.JPG", "");
    EXPECT_EQ(shown, file(QStringLiteral("RESIMLER/buton37.JPG")));
    const JpegFacts jpeg = readJpeg(content(QStringLiteral("RESIMLER/buton37.JPG")));
    EXPECT_TRUE(jpeg.baseline);
    EXPECT_FALSE(jpeg.progressive);
    EXPECT_EQ(jpeg.components, 3);
    EXPECT_EQ(jpeg.size, QSize(179, 89));
    // The standard luminance table scaled for quality 70, in zig-zag order.
    EXPECT_EQ(jpeg.luminance, (QList<int>{10, 7, 7, 8, 7, 6, 10, 8}));

    // A PNG with see-through parts: stretched over white; the JPEG of the same button goes.
    ASSERT_EQ(editing().addPicture(37, picture(QStringLiteral("yeni.urun.son.png"), square, "png"), 1080, &shown),
              QuickSaleButtonEditing::Outcome::Done);
    expectFields(fields(kek), "37", "RESIMLER/buton37.png", "");
    EXPECT_FALSE(exists(QStringLiteral("RESIMLER/buton37.JPG")));
    const QImage thumbnail(file(QStringLiteral("RESIMLER/buton37.png")));
    EXPECT_EQ(thumbnail.size(), QSize(248, 123));
    EXPECT_FALSE(thumbnail.hasAlphaChannel());
    EXPECT_EQ(thumbnail.pixelColor(5, 60), QColor(Qt::blue));
    EXPECT_EQ(thumbnail.pixelColor(240, 60), QColor(Qt::white));

    // Bitmaps stay bitmaps.
    ASSERT_EQ(editing().addPicture(37, picture(QStringLiteral("kek.bmp"), square, "bmp"), 768, &shown),
              QuickSaleButtonEditing::Outcome::Done);
    EXPECT_EQ(QImageReader(file(QStringLiteral("RESIMLER/buton37.bmp"))).format(), QByteArray("bmp"));
    EXPECT_FALSE(exists(QStringLiteral("RESIMLER/buton37.png")));
}

TEST_F(ButtonEditingTest, AnUnusablePictureChangesNothing)
{
    writeFile(QStringLiteral("RESIMLER/buton12.png"), "old");
    const qint64 kek = product(QStringLiteral("KEK"), QStringLiteral("12"), QStringLiteral("RESIMLER/buton12.png"));
    writeFile(QStringLiteral("Fotolar/kek.gif"), "GIF89a");
    writeFile(QStringLiteral("Fotolar/bozuk.jpg"), "not a picture");
    const struct
    {
        const char* chosen;
        const char* message;
    } cases[] = {
        {"Fotolar/kek.gif", "Resim/Fotoğraf geçerli değildir. Lütfen .PNG .JPG .JPEG .BMP uzantısına sahip "
                            "resim/fotoğraf seçin."},
        {"Fotolar/bozuk.jpg", "HATA! Geçerli olmayan Resim."},
    };
    for (const auto& c : cases) {
        QString error;
        QString shown;
        EXPECT_EQ(editing().addPicture(12, file(QString::fromUtf8(c.chosen)), 768, &shown, &error),
                  QuickSaleButtonEditing::Outcome::Failed);
        EXPECT_EQ(error, QString::fromUtf8(c.message));
        expectFields(fields(kek), "12", "RESIMLER/buton12.png", "");
        EXPECT_EQ(content(QStringLiteral("RESIMLER/buton12.png")), QByteArray("old"));
        EXPECT_FALSE(exists(QStringLiteral("RESIMLER/buton12.jpg")));
    }
    QString shown;
    EXPECT_EQ(editing().addPicture(13, file(QStringLiteral("Fotolar/kek.gif")), 768, &shown),
              QuickSaleButtonEditing::Outcome::NoProduct);
}

TEST_F(ButtonEditingTest, RemovingThePictureDeletesOnlyTheButtonsOwnFile)
{
    writeFile(QStringLiteral("RESIMLER/buton12.jpg"), "12");
    writeFile(QStringLiteral("Fotolar/kek.jpg"), "kek");
    const qint64 own = product(QStringLiteral("KEK"), QStringLiteral("12"), QStringLiteral("RESIMLER/buton12.jpg"),
                               QStringLiteral("clRed"));
    const qint64 foreign =
        product(QStringLiteral("ÇÖREK"), QStringLiteral("13"), file(QStringLiteral("Fotolar/kek.jpg")));
    const qint64 missing =
        product(QStringLiteral("POĞAÇA"), QStringLiteral("14"), QStringLiteral("RESIMLER/buton14.jpg"));

    EXPECT_EQ(editing().removePicture(12), QuickSaleButtonEditing::Outcome::Done);
    expectFields(fields(own), "12", "", "clRed");
    EXPECT_FALSE(exists(QStringLiteral("RESIMLER/buton12.jpg")));

    EXPECT_EQ(editing().removePicture(13), QuickSaleButtonEditing::Outcome::Done);
    EXPECT_EQ(fields(foreign).URUN_RESIM, QString());
    EXPECT_TRUE(exists(QStringLiteral("Fotolar/kek.jpg")));

    EXPECT_EQ(editing().removePicture(14), QuickSaleButtonEditing::Outcome::Done);
    EXPECT_EQ(fields(missing).URUN_RESIM, QString());
    EXPECT_EQ(editing().removePicture(15), QuickSaleButtonEditing::Outcome::NoProduct);
}

TEST_F(ButtonEditingTest, AColourIsStoredAsItsColourText)
{
    const qint64 kek = product(QStringLiteral("KEK"), QStringLiteral("12"), {}, QStringLiteral("clLime"));
    EXPECT_EQ(editing().saveColour(12, QColor(255, 0, 0)), QuickSaleButtonEditing::Outcome::Done);
    EXPECT_EQ(fields(kek).BUTON_RENK, QStringLiteral("clRed"));
    EXPECT_EQ(editing().saveColour(12, QColor(0x21, 0x6F, 0xC5)), QuickSaleButtonEditing::Outcome::Done);
    EXPECT_EQ(fields(kek).BUTON_RENK, QStringLiteral("$00C56F21"));
    EXPECT_EQ(editing().colourOf(12, Qt::black), QColor(0x21, 0x6F, 0xC5));
    EXPECT_EQ(editing().colourOf(13, Qt::black), QColor(Qt::black));
    // The product went from the button while the editor was open.
    EXPECT_EQ(editing().saveColour(13, QColor(255, 0, 0)), QuickSaleButtonEditing::Outcome::NoProduct);
}

} // namespace
