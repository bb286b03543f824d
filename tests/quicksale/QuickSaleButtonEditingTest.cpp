/*
 * Tests how quick-sale buttons are edited: putting a product on a button, moving or copying its
 * picture file into RESIMLER, making thumbnails, removing pictures, storing colours, and cleaning
 * up after a picture change that stopped partway. ButtonEditingTest gives each test a TestDatabase
 * whose folder is also the shop folder. It seeds products through ShopSeed, reads the rows back
 * through QuickSaleButtonStore, and builds a fresh QuickSaleButtonEditing for every call.
 * PictureChangeStopTest adds a step hook that halts a change at a chosen step. It then checks that
 * every product still shows its old or its new picture, and that the next assignment removes
 * whatever files the halt left behind.
 */
#include "quicksale/logic/QuickSaleButtonEditing.h"

#include "data/QuickSaleButtonStore.h"
#include "platform/FileWriter.h"
#include "support/ReadOnlyPath.h"
#include "support/db/ShopSeed.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

// Every file failure reported by the editor starts with this text, so the tests match it with
// startsWith. The full-disk test shows the whole form: this text, a newline, then the quoted file
// path and the cause.
const QString kFileFailure = QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.");

// A fresh shop whose folder is the working folder the picture paths are relative to.
class ButtonEditingTest : public ::testing::Test
{
protected:
    // Any error from opening or creating the test database stops the test here, before a fixture
    // helper touches a broken database.
    void SetUp() override { ASSERT_TRUE(m_database.error().isEmpty()) << m_database.error().toStdString(); }

    // The database file's own folder is the shop folder, so stored relative paths such as
    // RESIMLER/buton12.jpg resolve against it.
    QString folder() const { return QFileInfo(m_database.path()).path(); }
    QString file(const QString& relative) const { return QDir(folder()).filePath(relative); }
    // A new editor is built on each call, so a step hook set on one editor (see stoppedAt) never
    // reaches the next one.
    QuickSaleButtonEditing editing() const { return QuickSaleButtonEditing(m_database.db(), folder()); }

    // A file with the given content (a name of its own, so a moved file can be recognised).
    void writeFile(const QString& relative, const QByteArray& content) const
    {
        // Parent folders are made first, so nested names such as RESIMLER/REKLAM/buton8.jpg can be
        // written without setup.
        QDir().mkpath(QFileInfo(file(relative)).path());
        QFile f(file(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Callers give each file content that differs from every other file's, so after a move,
        // content() shows which original ended up under which name.
        f.write(content);
    }
    QByteArray content(const QString& relative) const
    {
        QFile f(file(relative));
        // A missing or unreadable file reads as an empty array, the same value an Expected entry
        // uses to mean "no picture".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(file(relative)); }

    // Adds one product at a fixed raw price of 125000 and returns its UrunNo. An empty button,
    // picture or colour is stored as given, so these default to no button, no picture and no
    // colour.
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
    // Dereferences the lookup without checking it, so this may only be called for a product that
    // still exists.
    ButtonFields fields(qint64 urunNo) const { return *QuickSaleButtonStore(m_database.db()).byId(urunNo); }

    // A picture to choose, saved with Qt from image.
    QString picture(const QString& name, const QImage& image, const char* format) const
    {
        // Chosen pictures go under Fotolar, outside RESIMLER, the way a picture the user picks
        // from elsewhere would.
        const QString path = file(QStringLiteral("Fotolar/") + name);
        QDir().mkpath(QFileInfo(path).path());
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // that return void.
        EXPECT_TRUE(image.save(path, format));
        return path;
    }

    TestDatabase m_database;
};

// The three columns are compared as text, so an empty literal means the column must hold an empty
// string.
void expectFields(const ButtonFields& row, const char* button, const char* picture, const char* colour)
{
    EXPECT_EQ(row.HIZLIBUTON_NO, QString::fromUtf8(button));
    EXPECT_EQ(row.URUN_RESIM, QString::fromUtf8(picture));
    EXPECT_EQ(row.BUTON_RENK, QString::fromUtf8(colour));
}

TEST(QuickSaleThumbnail, SizeFollowsTheScreenHeightAlone)
{
    // Sizes for common screen heights. The 768 and 1080 rows are the sizes the thumbnail test
    // below expects for its JPEG and PNG.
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
    // A product with no button and no picture: assigning it must report 0 as its former button and
    // must not create the picture folder.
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
    // In every case the file keeps the letter case of its extension. A stored backslash path is
    // written back with forward slashes.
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
        // A backslash is an ordinary character in a POSIX file name, so the file is created under
        // the forward-slash form the stored path stands for.
        const QString old = QString::fromUtf8(c.stored).replace(u'\\', u'/');
        // The file holds its own stored path as content, so the check on the new name proves the
        // file was moved and not made anew.
        writeFile(old, c.stored);
        const qint64 id = product(QStringLiteral("KEK"), QString::number(c.from), QString::fromUtf8(c.stored),
                                  QStringLiteral("clRed"));
        const QuickSaleButtonEditing::Assignment done = editing().assign(id, c.to);
        ASSERT_TRUE(done.ok) << done.error.toStdString();
        EXPECT_EQ(done.formerButton, c.from);
        expectFields(fields(id), QByteArray::number(c.to).constData(), c.expected, "clRed");
        EXPECT_EQ(content(QString::fromUtf8(c.expected)), QByteArray(c.stored));
        // The old name must be gone, so the file was moved rather than copied.
        EXPECT_FALSE(exists(old));
        EXPECT_EQ(done.shown.colourText, QStringLiteral("clRed"));
        EXPECT_EQ(done.shown.picturePath, QString::fromUtf8(c.expected));
    }
}

// The stored path is absolute, repeats a separator and uses a backslash, yet it points inside the
// shop's RESIMLER. It must be recognised as that file and stored back as a relative path.
TEST_F(ButtonEditingTest, AnAbsolutePathWithADoubledSeparatorIsMovedAndStoredRelative)
{
    writeFile(QStringLiteral("RESIMLER/buton12.jpg"), "12");
    const qint64 id =
        product(QStringLiteral("KEK"), QStringLiteral("12"), folder() + QStringLiteral("//RESIMLER\\buton12.jpg"));
    ASSERT_TRUE(editing().assign(id, 40).ok);
    expectFields(fields(id), "40", "RESIMLER/buton40.jpg", "");
    EXPECT_EQ(content(QStringLiteral("RESIMLER/buton40.jpg")), QByteArray("12"));
}

// Moving the second product onto button 40 replaces buton40.jpg with its own picture. The holder
// of 40 must lose its button, picture and colour. So must the earlier product that only names the
// old file, so neither ends up showing the second product's picture.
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
    // Two ways the move fails: a read-only RESIMLER folder, or a folder already standing where
    // buton40.jpg would go.
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "a folder in the way");
        QDir(file(QStringLiteral("RESIMLER"))).removeRecursively();
        m_database.exec(QStringLiteral("DELETE FROM Urunler"));
        writeFile(QStringLiteral("RESIMLER/buton12.jpg"), "12");
        const qint64 holder = product(QStringLiteral("BİRİNCİ"), QStringLiteral("40"), {}, QStringLiteral("clRed"));
        const qint64 moved = product(QStringLiteral("İKİNCİ"), QStringLiteral("12"),
                                     QStringLiteral("RESIMLER/buton12.jpg"), QStringLiteral("clLime"));
        // ReadOnlyPath is only constructed in the read-only run. Resetting the optional hands the
        // folder's permissions back, so the checks and the next run's removeRecursively can work
        // in it.
        std::optional<ReadOnlyPath> locked;
        if (readOnly)
            locked.emplace(file(QStringLiteral("RESIMLER")));
        else
            QDir().mkpath(file(QStringLiteral("RESIMLER/buton40.jpg")));

        // The holder of 40 would be cleared by a successful move, so its row still holding 40 and
        // clRed shows that the row changes were undone along with the file failure.
        const QuickSaleButtonEditing::Assignment done = editing().assign(moved, 40);
        locked.reset();
        EXPECT_FALSE(done.ok);
        EXPECT_TRUE(done.error.startsWith(kFileFailure)) << done.error.toStdString();
        expectFields(fields(holder), "40", "", "clRed");
        expectFields(fields(moved), "12", "RESIMLER/buton12.jpg", "clLime");
        EXPECT_EQ(content(QStringLiteral("RESIMLER/buton12.jpg")), QByteArray("12"));
        // In the second run the blocking folder is still at that path; in neither run may a
        // regular file have been placed there.
        EXPECT_FALSE(QFileInfo(file(QStringLiteral("RESIMLER/buton40.jpg"))).isFile());
    }
}

TEST_F(ButtonEditingTest, APictureThatIsGoneOrLivesElsewhereIsNotTakenAlong)
{
    // A path to a missing file is dropped, so that it can never name another product's picture.
    const qint64 lost = product(QStringLiteral("KAYIP"), QStringLiteral("9"), QStringLiteral("RESIMLER/buton9.jpg"));
    // No file exists at RESIMLER/buton9.jpg, so the product arrives on 41 with an empty picture
    // instead of a path that might later name another product's file.
    ASSERT_TRUE(editing().assign(lost, 41).ok);
    expectFields(fields(lost), "41", "", "");

    // A picture outside the picture folder is copied; the shop's own file stays where it was.
    writeFile(QStringLiteral("Fotolar/kek.png"), "kek");
    // An absolute path outside RESIMLER is copied to the button's name, keeping its .png
    // extension, and the source is left in place.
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
    // Taking a product off a button clears the button number and the colour, but leaves the
    // picture path and its file as they were. Button 10's product is untouched.
    EXPECT_TRUE(editing().takeOff(9, &error));
    expectFields(fields(on), "", "RESIMLER/buton9.jpg", "");
    expectFields(fields(other), "10", "", "clLime");
    EXPECT_TRUE(exists(QStringLiteral("RESIMLER/buton9.jpg")));
    // A second take-off of the now-empty button 9 returns false with an empty error. An empty
    // error means there was nothing to take off, not that something failed.
    EXPECT_FALSE(editing().takeOff(9, &error));
    EXPECT_TRUE(error.isEmpty());
    // hasProduct answers with an engaged optional in both cases here: false for the emptied button
    // 9, true for button 10.
    EXPECT_EQ(editing().hasProduct(9), std::optional<bool>(false));
    EXPECT_EQ(editing().hasProduct(10), std::optional<bool>(true));
}

// The first eight luminance quantisation values of a JPEG file, in the order stored, and whether its frame
// is baseline with three components of width × height.
struct JpegFacts
{
    // Filled from the first quantisation segment only; later tables never overwrite it.
    QList<int> luminance;
    bool baseline = false;
    bool progressive = false;
    int components = 0;
    QSize size;
};

// Walks the JPEG marker segments as the JPEG standard lays them out, stopping at the start-of-scan
// marker or at any byte that is not 0xFF.
JpegFacts readJpeg(const QByteArray& data)
{
    JpegFacts facts;
    // Starting at 2 skips the start-of-image marker, which carries no length. The bound keeps the
    // marker and its two length bytes inside the data.
    for (int i = 2; i + 4 < data.size();) {
        if (uchar(data[i]) != 0xFF)
            break;
        const uchar marker = uchar(data[i + 1]);
        // The segment length is big-endian and counts its own two bytes but not the marker.
        const int length = (uchar(data[i + 2]) << 8) | uchar(data[i + 3]);
        const int body = i + 4;
        // A quantisation segment's body starts with one precision-and-table byte, so the eight
        // values begin at body + 1.
        if (marker == 0xDB && facts.luminance.isEmpty()) {
            for (int k = 0; k < 8; ++k)
                facts.luminance << uchar(data[body + 1 + k]);
        } else if (marker == 0xC0 || marker == 0xC2) {
            // 0xC0 is a baseline frame and 0xC2 a progressive one. Either marker fills size and
            // components.
            facts.baseline = marker == 0xC0;
            facts.progressive = marker == 0xC2;
            // A frame body holds one precision byte, then height, then width, each two bytes
            // big-endian. So width comes from body + 3 and height from body + 1.
            facts.size = QSize((uchar(data[body + 3]) << 8) | uchar(data[body + 4]),
                               (uchar(data[body + 1]) << 8) | uchar(data[body + 2]));
            facts.components = uchar(data[body + 5]);
        } else if (marker == 0xDA) {
            break;
        }
        // Example: a segment at i = 2 with length 67 puts the next marker at 2 + 2 + 67 = 71.
        i += 2 + length;
    }
    return facts;
}

TEST_F(ButtonEditingTest, APictureBecomesAThumbnailOfTheButtonKindAndSize)
{
    // The product sits on button 37 with no picture, so each addPicture below replaces only the
    // picture.
    const qint64 kek = product(QStringLiteral("KEK"), QStringLiteral("37"));
    // A 400 × 400 square: its left half is opaque blue, its right half fully transparent.
    QImage square(400, 400, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.fillRect(0, 0, 200, 400, Qt::blue);
    }

    // A JPEG keeps the letter case of its extension; it is written anew, baseline at quality 70.
    QString shown;
    QString error;
    // At screen height 768 the table gives 179 × 89, the size checked below. The upper-case .JPG
    // of the chosen file carries over to buton37.JPG.
    ASSERT_EQ(editing().addPicture(37, picture(QStringLiteral("kek.JPG"), square, "jpeg"), 768, &shown, &error),
              QuickSaleButtonEditing::Outcome::Done)
        << error.toStdString();
    expectFields(fields(kek), "37", "RESIMLER/buton37.JPG", "");
    // What the editor returns for display is the absolute path of the new file, while the row
    // keeps the relative one.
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
    // Only the text after the last dot of yeni.urun.son.png counts as the extension, so the new
    // file is buton37.png.
    expectFields(fields(kek), "37", "RESIMLER/buton37.png", "");
    EXPECT_FALSE(exists(QStringLiteral("RESIMLER/buton37.JPG")));
    const QImage thumbnail(file(QStringLiteral("RESIMLER/buton37.png")));
    // The square is stretched to 248 × 123, not cropped. Column 5 still falls in the blue half and
    // column 240 in the formerly transparent half, which must now be opaque white.
    EXPECT_EQ(thumbnail.size(), QSize(248, 123));
    EXPECT_FALSE(thumbnail.hasAlphaChannel());
    EXPECT_EQ(thumbnail.pixelColor(5, 60), QColor(Qt::blue));
    EXPECT_EQ(thumbnail.pixelColor(240, 60), QColor(Qt::white));

    // Bitmaps stay bitmaps.
    ASSERT_EQ(editing().addPicture(37, picture(QStringLiteral("kek.bmp"), square, "bmp"), 768, &shown),
              QuickSaleButtonEditing::Outcome::Done);
    // The format is read from the file's content, not its name, so this shows the bytes really are
    // BMP.
    EXPECT_EQ(QImageReader(file(QStringLiteral("RESIMLER/buton37.bmp"))).format(), QByteArray("bmp"));
    EXPECT_FALSE(exists(QStringLiteral("RESIMLER/buton37.png")));
}

// Neither a GIF, nor a .jpg whose bytes are not an image, may touch the row, the old picture file,
// or create a file under the new extension.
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
        // The GIF is refused with the message about allowed extensions, even though its bytes
        // begin like a GIF. The broken .jpg passes the extension check and is refused with the
        // invalid-picture message.
        EXPECT_EQ(editing().addPicture(12, file(QString::fromUtf8(c.chosen)), 768, &shown, &error),
                  QuickSaleButtonEditing::Outcome::Failed);
        EXPECT_EQ(error, QString::fromUtf8(c.message));
        expectFields(fields(kek), "12", "RESIMLER/buton12.png", "");
        EXPECT_EQ(content(QStringLiteral("RESIMLER/buton12.png")), QByteArray("old"));
        EXPECT_FALSE(exists(QStringLiteral("RESIMLER/buton12.jpg")));
    }
    QString shown;
    // Button 13 has no product, so the same GIF yields NoProduct rather than Failed: the missing
    // product is reported ahead of the bad picture.
    EXPECT_EQ(editing().addPicture(13, file(QStringLiteral("Fotolar/kek.gif")), 768, &shown),
              QuickSaleButtonEditing::Outcome::NoProduct);
}

// The button's own file in RESIMLER is deleted. A picture elsewhere is only unlinked from the row,
// and a path to a missing file is simply cleared.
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
    // The colour survives removing the picture; only URUN_RESIM is emptied.
    expectFields(fields(own), "12", "", "clRed");
    EXPECT_FALSE(exists(QStringLiteral("RESIMLER/buton12.jpg")));

    EXPECT_EQ(editing().removePicture(13), QuickSaleButtonEditing::Outcome::Done);
    EXPECT_EQ(fields(foreign).URUN_RESIM, QString());
    EXPECT_TRUE(exists(QStringLiteral("Fotolar/kek.jpg")));

    EXPECT_EQ(editing().removePicture(14), QuickSaleButtonEditing::Outcome::Done);
    EXPECT_EQ(fields(missing).URUN_RESIM, QString());
    // No product is on button 15, which the editor reports as NoProduct.
    EXPECT_EQ(editing().removePicture(15), QuickSaleButtonEditing::Outcome::NoProduct);
}

TEST_F(ButtonEditingTest, AColourIsStoredAsItsColourText)
{
    const qint64 kek = product(QStringLiteral("KEK"), QStringLiteral("12"), {}, QStringLiteral("clLime"));
    // A pure red is stored under its name, clRed.
    EXPECT_EQ(editing().saveColour(12, QColor(255, 0, 0)), QuickSaleButtonEditing::Outcome::Done);
    EXPECT_EQ(fields(kek).BUTON_RENK, QStringLiteral("clRed"));
    EXPECT_EQ(editing().saveColour(12, QColor(0x21, 0x6F, 0xC5)), QuickSaleButtonEditing::Outcome::Done);
    // Any other colour is written as $00 followed by its blue, green and red bytes in hex. Red
    // 0x21, green 0x6F, blue 0xC5 gives $00C56F21, and colourOf reads it back to the same colour.
    EXPECT_EQ(fields(kek).BUTON_RENK, QStringLiteral("$00C56F21"));
    EXPECT_EQ(editing().colourOf(12, Qt::black), QColor(0x21, 0x6F, 0xC5));
    // For a button with no product, colourOf returns the fallback it was given.
    EXPECT_EQ(editing().colourOf(13, Qt::black), QColor(Qt::black));
    // The product went from the button while the editor was open.
    EXPECT_EQ(editing().saveColour(13, QColor(255, 0, 0)), QuickSaleButtonEditing::Outcome::NoProduct);
}

} // namespace

// A picture change stopped after each of its steps, as a kill would stop it, and one whose rows are refused.
class PictureChangeStopTest : public ButtonEditingTest
{
protected:
    using Step = QuickSaleButtonEditing::Step;

    // One product and the picture contents it may still show after a stopped change.
    struct Expected
    {
        qint64 urunNo;
        QList<QByteArray> allowed; // the contents it may show; an empty entry allows no picture
    };

    // Every product shows one of its allowed pictures: never a missing file, never another's.
    void expectOldOrNew(const QList<Expected>& products) const
    {
        for (const Expected& e : products) {
            const ButtonFields row = fields(e.urunNo);
            SCOPED_TRACE(row.URUN_RESIM.toStdString());
            if (row.URUN_RESIM.isEmpty()) {
                EXPECT_TRUE(e.allowed.contains(QByteArray())) << e.urunNo << " has no picture";
                continue;
            }
            // A missing file stops the whole test, since comparing its empty content would prove
            // nothing.
            ASSERT_TRUE(QFileInfo(file(row.URUN_RESIM)).isFile()) << e.urunNo << " names a missing file";
            EXPECT_TRUE(e.allowed.contains(content(row.URUN_RESIM))) << e.urunNo << " shows another picture";
        }
    }

    // Only files that a product names are left in the picture folder.
    void expectOnlyNamedFiles() const
    {
        QStringList named;
        for (const QString& path : QuickSaleButtonStore(m_database.db()).picturePaths())
            named << QFileInfo(path).fileName();
        for (const QString& name : QDir(file(QStringLiteral("RESIMLER"))).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(named.contains(name)) << name.toStdString() << " is left over";
    }

    // The hook is asked at each step. It answers false only at the chosen step, which makes the
    // change stop there as a kill would. With no step given the change runs through.
    QuickSaleButtonEditing stoppedAt(std::optional<Step> stop) const
    {
        QuickSaleButtonEditing e = editing();
        if (stop)
            e.setStepHook([stop](Step step) { return step != *stop; });
        return e;
    }

    static QList<Step> allSteps()
    {
        // Every step the hook can be asked about. The stop tests halt once at each of them.
        return {Step::FilePrepared, Step::OthersReleased, Step::OldFileKept, Step::FilePlaced, Step::RowsStored};
    }

    // Empties the picture folder and the product table, so each loop pass starts from the same
    // files and rows.
    void reset()
    {
        QDir(file(QStringLiteral("RESIMLER"))).removeRecursively();
        m_database.exec(QStringLiteral("DELETE FROM Urunler"));
    }
};

TEST_F(PictureChangeStopTest, AMoveToAnOccupiedButtonLeavesEveryProductItsOldOrItsNewPicture)
{
    // The first pass has no stop and serves as the full change, so ok must be true only there.
    // Each later pass stops at one step in turn.
    for (const std::optional<Step> stop : QList<std::optional<Step>>{std::nullopt} + [] {
             QList<std::optional<Step>> all;
             for (Step s : allSteps())
                 all << s;
             return all;
         }()) {
        // -1 in the trace marks the pass that runs without a stop.
        SCOPED_TRACE(stop ? int(*stop) : -1);
        reset();
        writeFile(QStringLiteral("RESIMLER/buton12.jpg"), "moved");
        writeFile(QStringLiteral("RESIMLER/buton40.jpg"), "holder");
        writeFile(QStringLiteral("RESIMLER/buton13.jpg"), "bystander");
        const qint64 moved =
            product(QStringLiteral("KEK"), QStringLiteral("12"), QStringLiteral("RESIMLER/buton12.jpg"));
        const qint64 holder =
            product(QStringLiteral("ÇAY"), QStringLiteral("40"), QStringLiteral("RESIMLER/buton40.jpg"));
        const qint64 bystander =
            product(QStringLiteral("SİMİT"), QStringLiteral("13"), QStringLiteral("RESIMLER/buton13.jpg"));

        // Three products, each with its own file; the bystander on 13 takes no part, so its file
        // must come through every stop unchanged.
        const bool ok = stoppedAt(stop).assign(moved, 40).ok;
        EXPECT_EQ(ok, !stop);
        // The holder's file is the one the moved picture replaces: afterwards it has none.
        expectOldOrNew({{moved, {"moved"}}, {holder, {"holder", QByteArray()}}, {bystander, {"bystander"}}});
        if (!stop) {
            expectFields(fields(moved), "40", "RESIMLER/buton40.jpg", "");
            expectFields(fields(holder), "", "", "");
        }

        // The next assignment clears what the stop left behind, and nothing else.
        const qint64 next = product(QStringLiteral("AYRAN"));
        // A plain assignment of a new product on 44 must clear the files the stop left behind,
        // without touching any file a row still names.
        ASSERT_TRUE(editing().assign(next, 44).ok);
        expectOldOrNew({{moved, {"moved"}}, {holder, {"holder", QByteArray()}}, {bystander, {"bystander"}}});
        expectOnlyNamedFiles();
    }
}

TEST_F(PictureChangeStopTest, ANewPictureLeavesEveryProductItsOldOrItsNewPicture)
{
    // Both kinds get every stop, twelve passes in all.
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const char* kind : {"png", "jpg"}) {
        for (const std::optional<Step> stop :
             QList<std::optional<Step>>{std::nullopt, Step::FilePrepared, Step::OthersReleased, Step::OldFileKept,
                                        Step::FilePlaced, Step::RowsStored}) {
            SCOPED_TRACE(std::string(kind) + " " + std::to_string(stop ? int(*stop) : -1));
            reset();
            writeFile(QStringLiteral("RESIMLER/buton12.png"), "old");
            writeFile(QStringLiteral("RESIMLER/buton13.png"), "bystander");
            const qint64 kek =
                product(QStringLiteral("KEK"), QStringLiteral("12"), QStringLiteral("RESIMLER/buton12.png"));
            const qint64 bystander =
                product(QStringLiteral("SİMİT"), QStringLiteral("13"), QStringLiteral("RESIMLER/buton13.png"));
            // The chosen file's extension decides the new name: buton12.png shares the old file's
            // name, while buton12.jpg is a different file.
            const QString chosen = picture(QStringLiteral("kek.") + kind, red, kind);

            QString shown;
            const QuickSaleButtonEditing::Outcome outcome = stoppedAt(stop).addPicture(12, chosen, 768, &shown);
            EXPECT_EQ(outcome == QuickSaleButtonEditing::Outcome::Done, !stop);
            // The new picture is the thumbnail of the chosen one.
            const QString newFile = QStringLiteral("RESIMLER/buton12.") + kind;
            QByteArray thumbnail;
            // The new file's bytes count as allowed only if the change finished, if the row
            // already names the new file, or for png. For png the old and new names match, so
            // whatever that file holds is what the product shows. An unnamed jpg left by a stop
            // adds nothing to the allowed list.
            if (!stop || fields(kek).URUN_RESIM == newFile || std::string_view(kind) == "png")
                thumbnail = content(newFile);
            // Whatever the stop left under the new name must never be the bystander's picture.
            EXPECT_NE(thumbnail, QByteArray("bystander"));
            expectOldOrNew({{kek, {"old", thumbnail}}, {bystander, {"bystander"}}});
            if (!stop) {
                EXPECT_EQ(fields(kek).URUN_RESIM, newFile);
                EXPECT_FALSE(QImage::fromData(content(newFile)).isNull());
            }

            const qint64 next = product(QStringLiteral("AYRAN"));
            ASSERT_TRUE(editing().assign(next, 44).ok);
            expectOldOrNew({{kek, {"old", thumbnail}}, {bystander, {"bystander"}}});
            expectOnlyNamedFiles();
        }
    }
}

TEST_F(PictureChangeStopTest, RefusedRowsLeaveEveryFileAsItWas)
{
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const char* kind : {"png", "jpg"}) {
        SCOPED_TRACE(kind);
        reset();
        writeFile(QStringLiteral("RESIMLER/buton12.png"), "old");
        writeFile(QStringLiteral("RESIMLER/buton40.png"), "holder");
        const qint64 kek = product(QStringLiteral("KEK"), QStringLiteral("12"), QStringLiteral("RESIMLER/buton12.png"));
        const qint64 holder =
            product(QStringLiteral("ÇAY"), QStringLiteral("40"), QStringLiteral("RESIMLER/buton40.png"));
        const QString chosen = picture(QStringLiteral("kek.") + kind, red, kind);
        // The temporary trigger refuses any update of the KEK row. Storing the rows fails only
        // after the files have been prepared, and every file step must then be undone.
        m_database.exec(QStringLiteral("CREATE TEMP TRIGGER fail BEFORE UPDATE ON Urunler WHEN NEW.UrunNo = %1 "
                                       "BEGIN SELECT RAISE(ABORT, 'kilitli'); END")
                            .arg(kek));

        QString shown;
        QString error;
        EXPECT_EQ(editing().addPicture(12, chosen, 768, &shown, &error), QuickSaleButtonEditing::Outcome::Failed);
        EXPECT_FALSE(error.isEmpty());
        // The same refusal also makes moving KEK onto the occupied button 40 fail.
        EXPECT_FALSE(editing().assign(kek, 40).ok);

        m_database.exec(QStringLiteral("DROP TRIGGER fail"));
        expectFields(fields(kek), "12", "RESIMLER/buton12.png", "");
        expectFields(fields(holder), "40", "RESIMLER/buton40.png", "");
        EXPECT_EQ(content(QStringLiteral("RESIMLER/buton12.png")), QByteArray("old"));
        EXPECT_EQ(content(QStringLiteral("RESIMLER/buton40.png")), QByteArray("holder"));
        // Exactly the two original files remain: no temporary, thumbnail or moved copy survives
        // the refusal.
        EXPECT_EQ(QDir(file(QStringLiteral("RESIMLER"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("buton12.png"), QStringLiteral("buton40.png")}));
    }
}

TEST_F(ButtonEditingTest, RemovingThePictureStoresTheEmptyTextAndCleaningSparesOtherFiles)
{
    writeFile(QStringLiteral("RESIMLER/buton12.jpg"), "12");
    const qint64 kek = product(QStringLiteral("KEK"), QStringLiteral("12"), QStringLiteral("RESIMLER/buton12.jpg"));
    EXPECT_EQ(editing().removePicture(12), QuickSaleButtonEditing::Outcome::Done);
    // typeof shows the removed picture is stored as empty text, not NULL.
    EXPECT_EQ(m_database
                  .scalar(QStringLiteral("SELECT typeof(URUN_RESIM) || ':' || URUN_RESIM FROM Urunler "
                                         "WHERE UrunNo = %1")
                              .arg(kek))
                  .toString(),
              QStringLiteral("text:"));

    // Files no row names go at the next assignment, but only the buttons' own and the temporaries a killed
    // write left (not a live writer's, nor a look-alike of the user's or of the earlier name form);
    // a name in another letter case or with Windows separators still holds its file.
    for (const char* name : {"buton3.jpg", "buton4.png.yaziliyor-0123456789abcdef", "buton5.JPG", "buton6.bmp",
                             "kek.jpg", "buton7.jpg.yedek", "REKLAM/buton8.jpg", "buton9.png.yaziliyor-notlar",
                             "buton10.png.yaziliyor-abc1", "buton11.png.yaziliyor-fedcba9876543210"})
        writeFile(QStringLiteral("RESIMLER/") + QString::fromUtf8(name), name);
    // An exclusive flock on one temporary stands in for a writer still working on it, so the
    // cleaning must leave it alone.
    const int live =
        ::open(QFile::encodeName(file(QStringLiteral("RESIMLER/buton11.png.yaziliyor-fedcba9876543210"))).constData(),
               O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    // The stored name differs in letter case and uses a backslash, yet it still keeps buton5.JPG
    // from being removed.
    product(QStringLiteral("ÇAY"), {}, QStringLiteral("RESIMLER\\BUTON5.jpg"));
    product(QStringLiteral("SİMİT"), {}, QStringLiteral("RESIMLER/buton6.bmp"));
    // The result is saved before the descriptor is closed, so the lock is released even when the
    // assertion after it fails.
    const bool assigned = editing().assign(kek, 20).ok;
    ::close(live);
    ASSERT_TRUE(assigned);
    QStringList left = QDir(file(QStringLiteral("RESIMLER"))).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, QStringList({QStringLiteral("buton10.png.yaziliyor-abc1"),
                                 QStringLiteral("buton11.png.yaziliyor-fedcba9876543210"), QStringLiteral("buton5.JPG"),
                                 QStringLiteral("buton6.bmp"), QStringLiteral("buton7.jpg.yedek"),
                                 QStringLiteral("buton9.png.yaziliyor-notlar"), QStringLiteral("kek.jpg")}));
    EXPECT_TRUE(exists(QStringLiteral("RESIMLER/REKLAM/buton8.jpg")));
}

TEST_F(ButtonEditingTest, OnAFullDiskAPictureIsRefusedAndTheOldOneStays)
{
    writeFile(QStringLiteral("RESIMLER/buton12.png"), "old");
    writeFile(QStringLiteral("RESIMLER/buton20.png"), "moved");
    const qint64 kek = product(QStringLiteral("KEK"), QStringLiteral("12"), QStringLiteral("RESIMLER/buton12.png"));
    const qint64 cay = product(QStringLiteral("ÇAY"), QStringLiteral("20"), QStringLiteral("RESIMLER/buton20.png"));
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString chosen = picture(QStringLiteral("kek.png"), red, "png");

    // File writes now go to /dev/full, where every write fails for lack of space. Both calls below
    // meet it before it is reset.
    setFileWriteDeviceForTests(QStringLiteral("/dev/full"));
    QString shown;
    QString error;
    const QuickSaleButtonEditing::Outcome added = editing().addPicture(12, chosen, 768, &shown, &error);
    // Moving ÇAY's picture from 20 to 21 writes through the same writer, so the move fails with
    // the same cause.
    const QuickSaleButtonEditing::Assignment moved = editing().assign(cay, 21);
    setFileWriteDeviceForTests(QString());

    const QString cause = QStringLiteral("diskte yer kalmadı");
    EXPECT_EQ(added, QuickSaleButtonEditing::Outcome::Failed);
    EXPECT_EQ(error, kFileFailure + QStringLiteral("\n\"%1\" dosyası kaydedilemedi: %2.")
                                        .arg(file(QStringLiteral("RESIMLER/buton12.png")), cause));
    EXPECT_FALSE(moved.ok);
    EXPECT_TRUE(moved.error.startsWith(kFileFailure)) << moved.error.toStdString();
    EXPECT_TRUE(moved.error.contains(cause));
    expectFields(fields(kek), "12", "RESIMLER/buton12.png", "");
    expectFields(fields(cay), "20", "RESIMLER/buton20.png", "");
    EXPECT_EQ(content(QStringLiteral("RESIMLER/buton12.png")), QByteArray("old"));
    EXPECT_EQ(content(QStringLiteral("RESIMLER/buton20.png")), QByteArray("moved"));
    // Neither failure leaves a temporary or a half-written file in RESIMLER.
    EXPECT_EQ(QDir(file(QStringLiteral("RESIMLER"))).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("buton12.png"), QStringLiteral("buton20.png")}));
}
