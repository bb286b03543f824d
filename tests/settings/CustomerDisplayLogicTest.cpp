/*
 * Exercises the helpers behind the customer display, none of which opens a window. They split the
 * second monitor between cart panel and picture and size the columns and fonts. They read the
 * slide interval from stored seconds and list and read advert pictures. AdvertSlideshow steps
 * through those pictures with an injected loader, and aboutLink accepts only web addresses. Each
 * test runs table rows through one helper and streams the row's input, so a failing row names
 * itself.
 */
#include "settings/logic/CustomerDisplayLogic.h"
#include "settings/logic/AboutLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace karven;

namespace {

// Reduces paths to bare file names, so the comparison does not depend on where the temporary
// folder was made.
QStringList names(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result << QFileInfo(path).fileName();
    return result;
}

// An ASSERT inside a void helper only returns from the helper; the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(CustomerDisplayLayoutTest, SplitAndColumnsFollowTheSecondMonitorFontsThePrimaryOrTheNarrowerDisplay)
{
    // The panel is 47 % of the second monitor's width rounded half to even, and the picture takes
    // the rest (1920 - 902 = 1018). scaleWidth is the narrower of the primary and the second
    // width: 1366, 1024, 850. The point sizes follow it and stop at 11 and 9.
    const struct
    {
        QSize second;
        int primaryWidth;
        int picture, panel, total;
        std::array<int, 5> columns;
        int scaleWidth, titlePoints, cellPoints;
    } cases[] = {
        // 1920 × 53 % = 1017,6 and × 47 % = 902,4; 1080 × 9,75 % = 105,3; fonts from the narrower primary.
        {{1920, 1080}, 1366, 1018, 902, 105, {82, 437, 93, 113, 129}, 1366, 15, 12},
        // 1024 × 47 % = 481,28; 768 × 9,75 % = 74,88; beside a 1920 till the fonts follow the display:
        // 21 and 17 points would shrink to a few pixels in its columns.
        {{1024, 768}, 1920, 543, 481, 75, {44, 233, 50, 60, 69}, 1024, 11, 9},
        // 850 × 53 % = 450,5 and 850 × 47 % = 399,5: both halves to even; the fonts never below readable.
        {{850, 600}, 1024, 450, 400, 58, {36, 194, 41, 50, 57}, 850, 11, 9},
    };
    for (const auto& c : cases) {
        const CustomerDisplayLayout layout = customerDisplayLayout(c.second, c.primaryWidth);
        EXPECT_EQ(layout.pictureWidth, c.picture) << c.second.width();
        EXPECT_EQ(layout.panelWidth, c.panel) << c.second.width();
        EXPECT_EQ(layout.totalHeight, c.total) << c.second.height();
        EXPECT_EQ(layout.columnWidths, c.columns) << c.second.width();
        EXPECT_EQ(layout.scaleWidth, c.scaleWidth) << c.primaryWidth;
        EXPECT_EQ(layout.titlePoints, c.titlePoints) << c.primaryWidth;
        EXPECT_EQ(layout.cellPoints, c.cellPoints) << c.primaryWidth;
    }
}

TEST(CustomerDisplayLayoutTest, FigureColumnsWidenForTheirFiguresAtTheCostOfTheNames)
{
    // The 1024 × 768 display: panel 481, columns 44, 233, 50, 60, 69 and "Stok Adı" down to 481 / 4 = 120.
    const CustomerDisplayLayout layout = customerDisplayLayout({1024, 768}, 1024);
    // A figure column that needs more than its share takes it from the name column, which may
    // shrink to a quarter of the panel. Past that, the room left is split in proportion to what
    // each figure column lacks. In the last row the rounded shares 1, 24, 41 and 46 add to 112, so
    // the names keep 121 rather than 120.
    const struct
    {
        const char* name;
        std::array<int, 5> needed;
        std::array<int, 5> columns;
    } cases[] = {
        {"all fit", {30, 500, 40, 55, 60}, {44, 233, 50, 60, 69}},
        {"the largest figures", {47, 0, 63, 90, 90}, {47, 166, 63, 90, 90}},
        // 3 + 53 + 90 + 101 = 247 wanted, 233 - 120 = 113 to give: each its share.
        {"more than the names can give", {47, 0, 103, 150, 170}, {45, 121, 74, 101, 115}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(customerDisplayColumns(layout, c.needed), c.columns) << c.name;
}

TEST(CustomerDisplaySlidesTest, IntervalFromTheStoredSecondsWithTheDefaultForAnythingUnusable)
{
    // Only whole seconds from 1 to 86400 are used, leading zeros allowed. Text, zero, negatives,
    // values over a day and numbers too large for an int all give the 5000 ms default.
    const struct
    {
        const char* stored;
        int ms;
    } cases[] = {
        {"3", 3000},  {"007", 7000},   {"86400", 86400000},      {"", 5000}, {"0", 5000}, {"abc", 5000},
        {"-4", 5000}, {"86401", 5000}, {"99999999999999", 5000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slideIntervalMs(QString::fromLatin1(c.stored)), c.ms) << c.stored;

    // slideSecondsError applies the same range to the settings box, with its own message for empty
    // input.
    EXPECT_EQ(slideSecondsError(QString()), QStringLiteral("Lütfen Saniye olarak bir rakam giriniz."));
    EXPECT_TRUE(slideSecondsError(QStringLiteral("12")).isEmpty());
    EXPECT_TRUE(slideSecondsError(QStringLiteral("007")).isEmpty());
    EXPECT_FALSE(slideSecondsError(QStringLiteral("0")).isEmpty());
    EXPECT_FALSE(slideSecondsError(QStringLiteral("99999999")).isEmpty());
}

TEST(CustomerDisplaySlidesTest, OnlyPictureFilesOfTheFourKindsAreListedInAnyLetterCase)
{
    QTemporaryDir dir;
    // Files are chosen by their last suffix in any letter case, so g.jpeg.png passes and e.jpg.txt
    // does not. A bare "jpg" has no suffix, and c.gif is not among the listed kinds.
    for (const char* name : {"a.jpg", "b.PNG", "c.gif", "d.Jpeg", "e.jpg.txt", "f.BMP", "jpg", "g.jpeg.png"})
        writeFile(dir.filePath(QString::fromLatin1(name)), "x");
    // A folder named like a picture is no picture.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("h.jpg")));
    EXPECT_EQ(names(listAdvertPictures(dir.path())), QStringList({"a.jpg", "b.PNG", "d.Jpeg", "f.BMP", "g.jpeg.png"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(listAdvertPictures(dir.filePath(QStringLiteral("yok"))).isEmpty());
    EXPECT_EQ(missingAdvertFolderText(QStringLiteral("/dukkan/RESIMLER/REKLAM")),
              QStringLiteral("\"/dukkan/RESIMLER/REKLAM\" Klasör bulunmamaktadır. Lütfen Oluşturunuz."));
}

TEST(CustomerDisplaySlidesTest, EachTickShowsTheNextPictureAndPassesOverOnesThatDoNotLoad)
{
    QStringList tried;
    // The loader records every path it is asked for. It returns a null image for names starting
    // with "bozuk", so those count as failing to load.
    AdvertSlideshow slides([&tried](const QString& path) {
        tried << path;
        QImage image(2, 2, QImage::Format_RGB32);
        return path.startsWith(QLatin1String("bozuk")) ? QImage() : image;
    });
    EXPECT_TRUE(slides.next().isNull()); // nothing listed: blank

    slides.setPictures({"1", "2", "3"});
    QStringList shown;
    // Seven ticks over three pictures wrap from the third back to the first.
    for (int tick = 0; tick < 7; ++tick) {
        EXPECT_FALSE(slides.next().isNull());
        shown << slides.currentPath();
    }
    EXPECT_EQ(shown, QStringList({"1", "2", "3", "1", "2", "3", "1"}));

    // A new list starts again from its first entry. The entry that fails to load is passed over
    // within the same tick, so the next picture shows instead.
    slides.setPictures({"1", "bozuk", "3"});
    shown.clear();
    for (int tick = 0; tick < 4; ++tick) {
        slides.next();
        shown << slides.currentPath();
    }
    EXPECT_EQ(shown, QStringList({"1", "3", "1", "3"}));

    tried.clear();
    // When nothing loads, one tick tries each entry once, returns a null image and clears the
    // current path.
    slides.setPictures({"bozuk1", "bozuk2"});
    EXPECT_TRUE(slides.next().isNull());
    EXPECT_TRUE(slides.currentPath().isEmpty());
    EXPECT_EQ(tried, QStringList({"bozuk1", "bozuk2"})); // each tried once per tick, no endless loop
}

TEST(CustomerDisplaySlidesTest, RewindStartsAgainFromTheFirstPicture)
{
    AdvertSlideshow slides([](const QString&) { return QImage(1, 1, QImage::Format_RGB32); });
    slides.setPictures({"1", "2", "3"});
    slides.next();
    slides.next();
    // rewind takes the list again and resets the position, so the tick after two shown pictures
    // shows "1" again.
    slides.rewind({"1", "2", "3"});
    slides.next();
    EXPECT_EQ(slides.currentPath(), QStringLiteral("1"));
}

TEST(CustomerDisplaySlidesTest, PicturesAreReadByTheirExtensionInAnyCase)
{
    QTemporaryDir dir;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Real JPEG and PNG contents are written, so the reads check decoding with the extension's
    // case ignored. A corrupt file, a missing file and an empty path each give a null image.
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("a.Jpeg")), "JPEG"));
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("b.PNG")), "PNG"));
    writeFile(dir.filePath(QStringLiteral("bozuk.png")), "not a picture");
    EXPECT_EQ(readAdvertPicture(dir.filePath(QStringLiteral("a.Jpeg"))).size(), QSize(4, 3));
    EXPECT_EQ(readAdvertPicture(dir.filePath(QStringLiteral("b.PNG"))).size(), QSize(4, 3));
    EXPECT_TRUE(readAdvertPicture(dir.filePath(QStringLiteral("bozuk.png"))).isNull());
    EXPECT_TRUE(readAdvertPicture(dir.filePath(QStringLiteral("yok.png"))).isNull());
    EXPECT_TRUE(readAdvertPicture(QString()).isNull());
}

TEST(AboutLinksTest, OnlyWebAddressesAreOpened)
{
    // Only http or https addresses with a host open, in any letter case and with surrounding
    // spaces ignored. Program paths, file and script schemes and a bare scheme are refused.
    const struct
    {
        const char* stored;
        bool opens;
    } cases[] = {
        {"https://wa.me/905551112233", true},
        {"http://example.com/yorum?id=5", true},
        {" HTTPS://g.page/dukkan/review ", true},
        {"C:\\Program Files\\AnyDesk\\AnyDesk.exe", false},
        {"/usr/bin/anydesk", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"", false},
    };
    for (const auto& c : cases) {
        QString error;
        // The error text is filled exactly when no URL comes back.
        const std::optional<QUrl> url = aboutLink(QString::fromLatin1(c.stored), &error);
        EXPECT_EQ(url.has_value(), c.opens) << c.stored;
        EXPECT_EQ(error.isEmpty(), c.opens) << c.stored;
    }
}
