#include "platform/SettingsStore.h"

#include <QFile>

#include <gtest/gtest.h>

using karven::SettingsStore;

TEST(SettingsStore, ValuesAreTextAbsentReadsEmptyNamesIgnoreCase)
{
    SettingsStore store;
    EXPECT_EQ(store.value(QStringLiteral("NakitSatisFisi")), QString());
    EXPECT_FALSE(store.contains(QStringLiteral("NakitSatisFisi")));
    store.setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("1"));
    EXPECT_EQ(store.value(QStringLiteral("nakitsatisfisi")), QStringLiteral("1"));
    store.setValue(QStringLiteral("NAKITSATISFISI"), QStringLiteral("4"));
    EXPECT_EQ(store.names().filter(QStringLiteral("nakit"), Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(store.value(QStringLiteral("NakitSatisFisi")), QStringLiteral("4"));
    store.remove(QStringLiteral("nakitSATISfisi"));
    EXPECT_FALSE(store.contains(QStringLiteral("NakitSatisFisi")));
}

TEST(SettingsStore, ApplicationsAreSeparateAndFilesPrivate)
{
    SettingsStore karven;
    SettingsStore lantika(SettingsStore::Application::Lantika);
    karven.setValue(QStringLiteral("Barkod"), QStringLiteral("72000001"));
    EXPECT_EQ(lantika.value(QStringLiteral("Barkod")), QString());
    EXPECT_TRUE(karven.filePath().startsWith(SettingsStore::configDirectory()));
    const QFile::Permissions p = QFile::permissions(karven.filePath());
    EXPECT_TRUE(p.testFlag(QFile::ReadOwner) && p.testFlag(QFile::WriteOwner));
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST(SettingsStore, AWriteThatCannotBeStoredSaysSo)
{
    const QString usual = SettingsStore::configDirectory();
    // A settings folder below a plain file can never be made, whoever runs the test.
    QFile blocker(usual + QStringLiteral("/engel"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore::setConfigDirectory(blocker.fileName());
    SettingsStore store;
    QString error;
    EXPECT_FALSE(store.setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Fis58"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ayarlar dosyasına yazılamadı:"))) << error.toStdString();
    EXPECT_EQ(store.value(QStringLiteral("FisYazicisi")), QString());
    SettingsStore::setConfigDirectory(usual);
    QFile::remove(blocker.fileName());

    EXPECT_TRUE(SettingsStore().setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Fis58"), &error));
    EXPECT_TRUE(SettingsStore().remove(QStringLiteral("FisYazicisi"), &error));
}
