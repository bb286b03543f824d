// What a test leaves set in the process is put back before the next test: one that fails with the file writer
// sent to a full disk, a database under the file guard or the Turkish look in force fails no test after it.
// The two tests run in this order.
#include "platform/FileWriter.h"
#include "platform/ShopDatabaseFiles.h"
#include "platform/TurkishLook.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace karven;

namespace {

std::optional<QLocale>& startLocale()
{
    static std::optional<QLocale> locale;
    return locale;
}

QString lookInCaption()
{
    return QCoreApplication::translate("QFileDialog", "Look in:");
}

} // namespace

TEST(ProcessState, ATestLeavesTheWriterDeviceTheGuardedDatabaseAndTheTurkishLookSet)
{
    startLocale() = QLocale();
    setFileWriteDeviceForTests(QStringLiteral("/dev/full"));
    setShopDatabasePath(QDir::current().absoluteFilePath(QStringLiteral("veritabani.db")));
    installTurkishLook();

    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_FALSE(writeFileWhole(folder.filePath(QStringLiteral("TERAZI.TXT")), "1;ELMA\n"));
    EXPECT_EQ(QLocale().language(), QLocale::Turkish);
    EXPECT_NE(lookInCaption(), QStringLiteral("Look in:")) << "qt6-translations-l10n is not installed";
}

TEST(ProcessState, TheNextTestFindsThemAsTheProgramStarted)
{
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    EXPECT_TRUE(writeFileWhole(folder.filePath(QStringLiteral("TERAZI.TXT")), "1;ELMA\n", &error))
        << error.toStdString();
    EXPECT_TRUE(shopDatabasePath().isEmpty()) << shopDatabasePath().toStdString();
    if (startLocale()) {
        EXPECT_EQ(QLocale(), *startLocale()) << QLocale().name().toStdString();
    }
    EXPECT_EQ(lookInCaption().toStdString(), "Look in:");
}
