/*
 * Checks the quick-sale button logic and the background picture cache. Free functions do four
 * jobs: turn a product row into a button product, and turn a button product, price mode and
 * fallback colour into a look (caption, colour, resolved picture path). They also build a table
 * indexed by button number minus two from a product list, and turn an optional settings row into
 * page titles and colours. The picture fixture writes real image files into a temporary folder and
 * asks the cache for them. It waits until the background reading stops before reading what the
 * cache kept.
 */
#include "quicksale/logic/QuickSaleButtons.h"
#include "quicksale/logic/QuickSalePictureCache.h"

#include "data/ProductStore.h"
#include "support/Hang.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace karven;

namespace {

// Builds a button product from raw currency amounts. Going by the captions below, a raw amount is
// in ten-thousandths of the shown unit, so 125000 shows as 12,50.
QuickSaleButtonProduct product(int number, const QString& name, qint64 price1Raw, qint64 price2Raw,
                               const QString& picture = {}, const QString& colour = {})
{
    QuickSaleButtonProduct p;
    p.number = number;
    p.name = name;
    p.price1 = Currency::fromRaw(price1Raw);
    p.price2 = Currency::fromRaw(price2Raw);
    p.picturePath = picture;
    p.colourText = colour;
    return p;
}

} // namespace

TEST(QuickSaleButtonNumber, OnlyTheExactDecimalTextOfAButtonSelectsIt)
{
    // Only "2" through "449", written plainly, select a button. Leading zeros, signs, spaces,
    // trailing letters and numbers outside that range all give 0.
    const std::pair<QString, int> cases[] = {
        {"2", 2}, {"7", 7},   {"449", 449}, {"", 0},   {"07", 0}, {" 7", 0},   {"7 ", 0},
        {"1", 0}, {"450", 0}, {"0", 0},     {"+7", 0}, {"-7", 0}, {"1000", 0}, {"7a", 0},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(quickSaleButtonNumber(text), number) << text.toStdString();
}

TEST(QuickSaleButtonProductOfARow, TakesTheButtonFieldsAndDropsRowsOnNoButton)
{
    Product row;
    row.UrunAdi = QStringLiteral("AYRAN");
    row.BirimSatisFiyati = Currency::fromRaw(125000);
    row.BirimSatisFiyati2 = Currency::fromRaw(150000);
    // The product keeps the stored text with its backslash; resolving it against a folder happens
    // later, in resolvePicturePath.
    row.URUN_RESIM = QStringLiteral("RESIMLER\\5.jpg");
    row.BUTON_RENK = QStringLiteral("clLime");
    row.HIZLIBUTON_NO = QStringLiteral("5");
    const std::optional<QuickSaleButtonProduct> p = quickSaleButtonProduct(row);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->number, 5);
    EXPECT_EQ(p->name, "AYRAN");
    EXPECT_EQ(p->price1, Currency::fromRaw(125000));
    EXPECT_EQ(p->price2, Currency::fromRaw(150000));
    EXPECT_EQ(p->picturePath, "RESIMLER\\5.jpg");
    EXPECT_EQ(p->colourText, "clLime");

    // Each of these texts selects no button, so the row gives no button product at all, rather
    // than one numbered 0.
    for (const char* number : {"", "07", "450", " 5"}) {
        row.HIZLIBUTON_NO = QString::fromLatin1(number);
        EXPECT_FALSE(quickSaleButtonProduct(row)) << number;
    }
}

TEST(QuickSaleCaption, NameLineBreakAndThePriceOfTheMode)
{
    // 12345000 raw is 1234,5 and shows as "1.234,50", with a dot between thousands. 123456 raw is
    // 12,3456 and shows rounded to "12,35".
    const QuickSaleButtonProduct p = product(5, QStringLiteral("ÇAY & KEK"), 12345000, 123456);
    EXPECT_EQ(quickSaleCaption(p, QuickSalePriceMode::First), QStringLiteral("ÇAY & KEK\r\n1.234,50"));
    EXPECT_EQ(quickSaleCaption(p, QuickSalePriceMode::Second), QStringLiteral("ÇAY & KEK\r\n12,35"));
    // A product without a name or price shows the line break and a zero price.
    EXPECT_EQ(quickSaleCaption(product(6, QString(), 0, 0), QuickSalePriceMode::First), QStringLiteral("\r\n0,00"));
    // Without a second price the button shows the first price, as the sale charges it.
    EXPECT_EQ(quickSaleCaption(product(7, QStringLiteral("SU"), 25000, 0), QuickSalePriceMode::Second),
              QStringLiteral("SU\r\n2,50"));
}

TEST(QuickSaleOwnColour, ReadableTextsGiveTheirColourAnythingElseNone)
{
    // Colour names are matched without regard to letter case, so "clRed" and "CLLIME" both read.
    EXPECT_EQ(quickSaleOwnColour(QStringLiteral("clRed")), QColor(255, 0, 0));
    EXPECT_EQ(quickSaleOwnColour(QStringLiteral("CLLIME")), QColor(0, 255, 0));
    // A "$" text is hexadecimal with its lowest byte taken as red, so $00C56F21 gives red 0x21,
    // green 0x6F and blue 0xC5. Plain decimal 255 fills the same lowest byte and so is pure red.
    EXPECT_EQ(quickSaleOwnColour(QStringLiteral("$00C56F21")), QColor(0x21, 0x6F, 0xC5));
    EXPECT_EQ(quickSaleOwnColour(QStringLiteral("255")), QColor(255, 0, 0));
    // Surrounding spaces, unknown names and a bare "$" give no colour, which leaves the fallback
    // to the caller.
    for (const char* bad : {"", " clRed", "clRed ", "mavi", "$", "255 "})
        EXPECT_FALSE(quickSaleOwnColour(QString::fromLatin1(bad))) << bad;
}

TEST(QuickSalePicturePath, StoredPathsResolveAgainstTheWorkingFolder)
{
    const QString folder = QStringLiteral("/srv/dukkan");
    // Backslashes become slashes and a relative path is joined to the working folder. An absolute
    // path is kept as it is, and a blank or whitespace-only path resolves to an empty string,
    // meaning no picture.
    EXPECT_EQ(resolvePicturePath(QStringLiteral("RESIMLER\\5.jpg"), folder), "/srv/dukkan/RESIMLER/5.jpg");
    EXPECT_EQ(resolvePicturePath(QStringLiteral("RESIMLER/a b.png"), folder), "/srv/dukkan/RESIMLER/a b.png");
    EXPECT_EQ(resolvePicturePath(QStringLiteral("/var/resim/5.png"), folder), "/var/resim/5.png");
    EXPECT_EQ(resolvePicturePath(QString(), folder), "");
    EXPECT_EQ(resolvePicturePath(QStringLiteral("   "), folder), "");
}

TEST(QuickSaleButtonLookOf, OwnColourElseDefaultAndNoPictureWithoutPath)
{
    const QColor fallback(0, 128, 0);
    const QString folder = QStringLiteral("/w");

    // The own colour is readable, so it wins over the fallback, and the picture path is resolved
    // against /w.
    const QuickSaleButtonLook own = quickSaleButtonLook(product(5, "A", 10000, 20000, "RESIMLER\\5.png", "clRed"),
                                                        QuickSalePriceMode::First, fallback, folder);
    EXPECT_EQ(own.caption, QStringLiteral("A\r\n1,00"));
    EXPECT_EQ(own.colour, QColor(255, 0, 0));
    EXPECT_EQ(own.picturePath, "/w/RESIMLER/5.png");

    // "mavi" is unreadable, so the fallback green is used. An empty stored picture leaves no path,
    // and Second mode shows 20000 raw as 2,00.
    const QuickSaleButtonLook unreadable =
        quickSaleButtonLook(product(20, "B", 10000, 20000, {}, "mavi"), QuickSalePriceMode::Second, fallback, folder);
    EXPECT_EQ(unreadable.caption, QStringLiteral("B\r\n2,00"));
    EXPECT_EQ(unreadable.colour, fallback);
    EXPECT_TRUE(unreadable.picturePath.isEmpty());

    // This is the look of a button with no product: no caption, no picture, only the fallback
    // colour.
    const QuickSaleButtonLook empty = quickSaleEmptyLook(fallback);
    EXPECT_TRUE(empty.caption.isEmpty());
    EXPECT_EQ(empty.colour, fallback);
    EXPECT_TRUE(empty.picturePath.isEmpty());
}

TEST(QuickSaleButtonTableOf, OneProductPerButtonTheFirstWinsOutsideNumbersDropped)
{
    // Two products claim button 5 and two lie outside 2..449. The table keeps one slot per button
    // at index number minus two, so only "first" on 5 and "last" on 449 are loaded.
    const QuickSaleButtonTable table =
        quickSaleButtonTable({product(5, "first", 0, 0), product(5, "second", 0, 0), product(449, "last", 0, 0),
                              product(1, "x", 0, 0), product(450, "y", 0, 0)});
    int loaded = 0;
    for (const auto& slot : table)
        loaded += slot.has_value();
    EXPECT_EQ(loaded, 2);
    ASSERT_TRUE(table[5 - 2]);
    EXPECT_EQ(table[5 - 2]->name, "first");
    ASSERT_TRUE(table[449 - 2]);
}

TEST(QuickSalePageLookOf, SettingsRowWithFallbacksForUnreadableColours)
{
    // With no settings row, the look falls back to built-in titles: "GENEL" for page 1 and "PULU
    // k" for page k. The selector is red, and buttons get the same blue that $00C56F21 reads as.
    const QuickSalePageLook design = quickSalePageLook(std::nullopt);
    EXPECT_EQ(design.titles[0], "GENEL");
    EXPECT_EQ(design.titles[1], "PULU 2");
    EXPECT_EQ(design.titles[13], "PULU 14");
    EXPECT_EQ(design.selectorColour, QColor(255, 0, 0));
    EXPECT_EQ(design.defaultButtonColour, QColor(0x21, 0x6F, 0xC5));

    QuickSalePageSettings settings;
    for (int k = 1; k <= 14; ++k)
        settings.titles << QStringLiteral("SAYFA %1").arg(k);
    // An empty stored title stays empty rather than being replaced by a built-in one.
    settings.titles[2] = QString();
    settings.PLURENK = QStringLiteral("clNavy");
    settings.PULUHIZLITUSLAR = QStringLiteral("clGreen");
    const QuickSalePageLook stored = quickSalePageLook(settings);
    EXPECT_EQ(stored.titles[0], "SAYFA 1");
    EXPECT_EQ(stored.titles[2], "") << "an empty title stays empty";
    EXPECT_EQ(stored.titles[13], "SAYFA 14");
    EXPECT_EQ(stored.selectorColour, QColor(0, 0, 128));
    EXPECT_EQ(stored.defaultButtonColour, QColor(0, 128, 0));

    // Each unreadable or empty colour falls back on its own, while the stored titles are still
    // used.
    settings.PLURENK = QString();
    settings.PULUHIZLITUSLAR = QStringLiteral("yeşil");
    const QuickSalePageLook unreadable = quickSalePageLook(settings);
    EXPECT_EQ(unreadable.titles[0], "SAYFA 1");
    EXPECT_EQ(unreadable.selectorColour, QColor(255, 0, 0));
    EXPECT_EQ(unreadable.defaultButtonColour, QColor(0x21, 0x6F, 0xC5));
}

class QuickSalePictures : public ::testing::Test
{
protected:
    // Saves a yellow image in the given format under the given name. The name's extension need not
    // match the format, which lets tests store mismatched content.
    QString write(const QString& name, const char* format, QSize size = QSize(8, 6))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    // The picture once the cache has looked at the file (it reads in the background).
    QImage picture(const QString& path)
    {
        // Asking only starts a background read, so this waits until the cache is idle. If it is
        // not idle within HangMs, the wait fails the test instead of hanging it.
        m_cache.picture(path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_cache.busy(); }, karven::test::HangMs));
        // Returns what the finished read stored for the path, or a null image when it stored
        // nothing.
        return m_cache.cached(path);
    }

    QTemporaryDir m_dir;
    QuickSalePictureCache m_cache;
};

TEST_F(QuickSalePictures, KindFollowsTheExtensionAndFailuresGiveNoPicture)
{
    // The decoder follows the extension, in any letter case: png, jpg, jpeg and bmp are read.
    EXPECT_EQ(picture(write("a.png", "PNG")).size(), QSize(8, 6));
    EXPECT_FALSE(picture(write("b.JPG", "JPEG")).isNull()) << "extension letter case does not matter";
    EXPECT_FALSE(picture(write("c.jpeg", "JPEG")).isNull());
    EXPECT_FALSE(picture(write("d.bmp", "BMP")).isNull());

    // Content must match the kind the extension names. PNG data named .jpg, an unread kind such as
    // .gif, and a missing extension all give a null picture.
    EXPECT_TRUE(picture(write("e.jpg", "PNG")).isNull()) << "content that does not match the extension";
    EXPECT_TRUE(picture(write("f.gif", "PNG")).isNull()) << "a kind we do not read";
    EXPECT_TRUE(picture(write("g", "PNG")).isNull()) << "no extension";
    EXPECT_TRUE(picture(m_dir.filePath("missing.png")).isNull());
    // This is a FIFO with a picture extension. Opening one for reading can block until a writer
    // appears, so the cache has to pass over anything that is not a regular file.
    ASSERT_EQ(mkfifo(QFile::encodeName(m_dir.filePath("fifo.png")).constData(), 0600), 0);
    EXPECT_TRUE(picture(m_dir.filePath("fifo.png")).isNull()) << "only regular files are opened";
    EXPECT_TRUE(picture(QString()).isNull());

    // An existing .png holding text fails to decode, and that gives no picture rather than an
    // error.
    QFile broken(m_dir.filePath("h.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_TRUE(picture(broken.fileName()).isNull());
}

TEST_F(QuickSalePictures, AFileIsReadOnceUntilItChanges)
{
    const QString path = write("a.png", "PNG");
    ASSERT_FALSE(picture(path).isNull());
    // decodeCount counts actual decodes, so five more requests for the unchanged file must leave
    // it where it is.
    const int afterFirst = m_cache.decodeCount();
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(picture(path).isNull());
    EXPECT_EQ(m_cache.decodeCount(), afterFirst);

    // Rewriting the file with a new size changes it on disk. The next request therefore decodes
    // once more and shows 20 × 10.
    write("a.png", "PNG", QSize(20, 10));
    EXPECT_EQ(picture(path).size(), QSize(20, 10));
    EXPECT_EQ(m_cache.decodeCount(), afterFirst + 1);

    // The file is checked again on request, so after removal the cache gives nothing instead of
    // the old image.
    QFile::remove(path);
    EXPECT_TRUE(picture(path).isNull()) << "a removed file shows no picture, not the cached one";
}
