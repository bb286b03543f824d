/*
 * Tests the reading of picture files. readPictureFile returns a null image for anything but a
 * regular file whose content matches the format it is given, and fills a PictureStamp for what it
 * reads. pictureFormatOfExtension maps a file name's extension to a format name. PictureLoader
 * queues reads, reports each through its loaded signal in the order asked, and uses a stamp handed
 * back to it to tell that a file has not changed.
 */
#include "platform/PictureFile.h"

#include "support/Hang.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using karven::pictureFormatOfExtension;
using karven::PictureLoader;
using karven::PictureStamp;
using karven::readPictureFile;

TEST(PictureFile, OnlyRegularFilesAreOpened)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    const QString png = dir.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(image.save(png));
    const QString fifo = dir.filePath(QStringLiteral("boru.png"));
    // The FIFO and the folder are named .png, so the name alone must not get them opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("klasor.png")));

    struct Case
    {
        const char* what;
        QString path;
        QByteArray format;
        bool read;
    };
    const Case cases[] = {
        {"a picture", png, "png", true},
        {"its kind left to the content", png, {}, true},
        {"content that is not of the kind named", png, "jpeg", false},
        // A reader that opened these would wait for a writer or read for ever.
        {"a FIFO", fifo, "png", false},
        {"a device", QStringLiteral("/dev/zero"), {}, false},
        {"a folder", dir.filePath(QStringLiteral("klasor.png")), "png", false},
        {"missing", dir.filePath(QStringLiteral("yok.png")), "png", false},
        {"no path", QString(), "png", false},
    };
    // A fresh stamp for each case, so a stamp left by an earlier case cannot pass a later check.
    for (const Case& c : cases) {
        PictureStamp stamp;
        const QImage read = readPictureFile(c.path, c.format, &stamp);
        EXPECT_EQ(!read.isNull(), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(read.size(), QSize(8, 6)) << c.what;
            // The stamp's size is the file's size in bytes on disk.
            EXPECT_EQ(stamp.size, QFileInfo(png).size()) << c.what;
        }
    }
    EXPECT_EQ(pictureFormatOfExtension(QStringLiteral("RESIMLER/5.JPG")), QByteArray("jpeg"));
    EXPECT_EQ(pictureFormatOfExtension(QStringLiteral("arka.bmp")), QByteArray("bmp"));
    EXPECT_EQ(pictureFormatOfExtension(QStringLiteral("arka.gif")), QByteArray());
}

TEST(PictureFile, TheLoaderReadsInTheBackgroundAndSkipsAnUnchangedFile)
{
    QTemporaryDir dir;
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString png = dir.filePath(QStringLiteral("a.png"));
    ASSERT_TRUE(image.save(png));

    PictureLoader loader;
    QSignalSpy loaded(&loader, &PictureLoader::loaded);
    loader.load(png, "png");
    loader.load(dir.filePath(QStringLiteral("yok.png")), "png");
    // Both loads are still pending here, so load() queues the read and returns before reading.
    EXPECT_EQ(loader.pending(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 2; }, karven::test::HangMs));
    EXPECT_EQ(loader.pending(), 0);
    EXPECT_EQ(loaded.at(0).at(0).toString(), png) << "reported in the order asked";
    EXPECT_EQ(loaded.at(0).at(1).value<QImage>().size(), QSize(8, 6));
    // A missing file is still reported, with a null image, so the count reaches two.
    EXPECT_TRUE(loaded.at(1).at(1).value<QImage>().isNull());

    // The third signal argument is the stamp of the file as read; handing it back describes the
    // file unchanged.
    const PictureStamp stamp = loaded.at(0).at(2).value<PictureStamp>();
    loader.load(png, "png", stamp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() == 3; }, karven::test::HangMs));
    // The fourth argument is true when the read was skipped.
    EXPECT_TRUE(loaded.at(2).at(3).toBool()) << "an unchanged file is not read again";
}
