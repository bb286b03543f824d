/*
 * Tests SettingsStore: text values whose names ignore case, a separate file for each application,
 * and files only the owner may read and write. SettingsFolderTest points the shared configuration
 * directory at a fresh temporary folder for each test and restores it afterwards, so a test may
 * block, lock or fill the settings folder. The failure tests check that a write that cannot finish
 * reports an error, leaves the file's bytes unchanged, and leaves the values read equal to what
 * the file holds. WriteDevice sends written bytes to a device such as /dev/full to act as a full
 * disk.
 */
#include "platform/SettingsStore.h"
#include "platform/FileWriter.h"
#include "support/ReadOnlyPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using karven::SettingsStore;
using karven::test::ReadOnlyPath;

TEST(SettingsStore, ValuesAreTextAbsentReadsEmptyNamesIgnoreCase)
{
    SettingsStore store;
    // A name never set reads as an empty string.
    EXPECT_EQ(store.value(QStringLiteral("NakitSatisFisi")), QString());
    EXPECT_FALSE(store.contains(QStringLiteral("NakitSatisFisi")));
    store.setValue(QStringLiteral("NakitSatisFisi"), QStringLiteral("1"));
    EXPECT_EQ(store.value(QStringLiteral("nakitsatisfisi")), QStringLiteral("1"));
    // A name differing only in case replaces the same entry, so names() holds one match
    // afterwards.
    store.setValue(QStringLiteral("NAKITSATISFISI"), QStringLiteral("4"));
    EXPECT_EQ(store.names().filter(QStringLiteral("nakit"), Qt::CaseInsensitive).size(), 1);
    EXPECT_EQ(store.value(QStringLiteral("NakitSatisFisi")), QStringLiteral("4"));
    store.remove(QStringLiteral("nakitSATISfisi"));
    EXPECT_FALSE(store.contains(QStringLiteral("NakitSatisFisi")));
}

TEST(SettingsStore, ApplicationsAreSeparateAndFilesPrivate)
{
    // The default store and the Lantika store keep separate values.
    SettingsStore karven;
    SettingsStore lantika(SettingsStore::Application::Lantika);
    karven.setValue(QStringLiteral("Barkod"), QStringLiteral("72000001"));
    EXPECT_EQ(lantika.value(QStringLiteral("Barkod")), QString());
    EXPECT_TRUE(karven.filePath().startsWith(SettingsStore::configDirectory()));
    // Only the owner's read and write bits may be set; any group or other read or write bit fails
    // the test.
    const QFile::Permissions p = QFile::permissions(karven.filePath());
    EXPECT_TRUE(p.testFlag(QFile::ReadOwner) && p.testFlag(QFile::WriteOwner));
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

namespace {

// A settings store of its own under a fresh configuration folder, so a test may break the folder.
class SettingsFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        // setConfigDirectory is static and shared by every store, so the previous value is kept
        // and restored in TearDown; otherwise later tests would use a deleted temporary folder.
        m_previous = SettingsStore::configDirectory();
        SettingsStore::setConfigDirectory(m_config.path());
    }
    void TearDown() override { SettingsStore::setConfigDirectory(m_previous); }

    // The settings folder under the configuration directory, which the failure tests block, lock
    // or inspect.
    QString folder() const { return QDir(m_config.path()).filePath(QStringLiteral("KUVO")); }

    static QByteArray fileContent(const SettingsStore& store)
    {
        QFile file(store.filePath());
        // A missing or unreadable file reads as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_config;
    QString m_previous;
};

} // namespace

TEST_F(SettingsFolderTest, AFailedWriteIsReportedAndLeavesNothingBehind)
{
    SettingsStore store;
    // No folder yet, and none can be made: its place is taken by a file.
    {
        // An empty file at the folder's path makes creating the folder fail.
        QFile blocker(folder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    QString error;
    EXPECT_FALSE(store.setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Fis58"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ayarlar kaydedilemedi."))) << error.toStdString();
    // The value that failed to save is not kept in memory either.
    EXPECT_EQ(store.value(QStringLiteral("FisYazicisi")), QString());
    // Removing the blocker lets the next write create the folder.
    ASSERT_TRUE(QFile::remove(folder()));

    // A folder that holds the file but cannot be written: several values at once, none stored.
    ASSERT_TRUE(store.setValue(QStringLiteral("YKullaniciAdi"), QStringLiteral("patron")));
    // The bytes before the read-only block, compared with the bytes after it.
    const QByteArray before = fileContent(store);
    {
        ReadOnlyPath readOnly(folder());
        error.clear();
        // Both values go in one write, and the failure must leave neither stored.
        EXPECT_FALSE(store.write({{QStringLiteral("YKullaniciAdi"), QStringLiteral("yeni")},
                                  {QStringLiteral("YSifre"), QStringLiteral("$argon2id$...")}},
                                 &error));
        EXPECT_TRUE(error.contains(store.filePath())) << error.toStdString();
        // A removal is refused too while the folder cannot be written.
        EXPECT_FALSE(store.remove(QStringLiteral("YKullaniciAdi")));
        // The process reads what the file holds, not what could not be written.
        EXPECT_EQ(store.value(QStringLiteral("YKullaniciAdi")), QStringLiteral("patron"));
        EXPECT_FALSE(store.contains(QStringLiteral("YSifre")));
    }
    EXPECT_EQ(fileContent(store), before);
    // The next write that works stores only its own value.
    ASSERT_TRUE(store.setValue(QStringLiteral("FisTasarim"), QStringLiteral("fis.sablon")));
    EXPECT_EQ(store.value(QStringLiteral("YKullaniciAdi")), QStringLiteral("patron"));
    EXPECT_FALSE(store.contains(QStringLiteral("YSifre")));
    EXPECT_FALSE(fileContent(store).contains("YSifre"));
}

TEST_F(SettingsFolderTest, ATemporaryFolderThatTakesNoCopyIsNamedNotTheSettingsFolder)
{
    SettingsStore store;
    ASSERT_TRUE(store.setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Fis58")));
    const QByteArray before = fileContent(store);
    // The system's temporary folder read-only; the settings folder stays writable.
    QTemporaryDir temporaryFolder;
    const QByteArray previousTemporary = qgetenv("TMPDIR");
    // TMPDIR is changed only around this one setValue and restored right after it.
    qputenv("TMPDIR", QFile::encodeName(temporaryFolder.path()));
    QString error;
    bool written = true;
    {
        ReadOnlyPath readOnly(temporaryFolder.path());
        written = store.setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Fis80"), &error);
    }
    qputenv("TMPDIR", previousTemporary);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ayarlar kaydedilemedi. Geçici klasöre yazılamıyor:")))
        << error.toStdString();
    // The message names the temporary folder by its canonical path, which may differ from the path
    // QTemporaryDir gave if that passes through a symlink.
    EXPECT_TRUE(error.contains(QDir(temporaryFolder.path()).canonicalPath())) << error.toStdString();
    // The settings file's folder was writable, so the settings file must not be blamed.
    EXPECT_FALSE(error.contains(store.filePath())) << error.toStdString();
    EXPECT_EQ(fileContent(store), before);
}

TEST_F(SettingsFolderTest, ADamagedFileIsNotTakenForAnEmptyOne)
{
    SettingsStore store;
    EXPECT_TRUE(store.checkReadable()) << "no file yet: the first start";
    // Whatever the program itself writes reads back as sound.
    ASSERT_TRUE(
        store.write({{QStringLiteral("YGuvenlikSorusu"), QStringLiteral("En Sevdiğin İlk Okul Arkadaşının Adı")},
                     {QStringLiteral("2Ekran"), QStringLiteral("Aktif")},
                     {QStringLiteral("FisTasarim"), QStringLiteral("fiş; \"özel\" = tasarım\n2")},
                     {QStringLiteral("YSifre"), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$a$b")}}));
    EXPECT_TRUE(store.checkReadable());
    EXPECT_EQ(store.value(QStringLiteral("FisTasarim")), QStringLiteral("fiş; \"özel\" = tasarım\n2"));

    struct Case
    {
        const char* what;
        QByteArray content; // empty with isFolder: a folder in the file's place
        bool readable;
        const char* message;
    };
    // Each readable case is accepted; each damaged case is refused with a message that starts with
    // the given text and names the file.
    const Case cases[] = {
        {"written by the program", "[General]\nYKullaniciAdi=patron\nYSifre=\"$argon2id$v=19$m=65536,t=2,p=1$x$y\"\n",
         true, nullptr},
        {"comments and blank lines", "; notlar\n\n[General]\nFisYazicisi=Fis58\n", true, nullptr},
        {"binary junk",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\0\0\0",
                    10),
         false, "Ayar dosyası bozuk"},
        {"a line that is no value", "[General]\nYKullaniciAdi=patron\nYSifre\n", false, "Ayar dosyası bozuk"},
        {"not UTF-8", "[General]\nYKullaniciAdi=\xfe\xff\n", false, "Ayar dosyası bozuk"},
        {"an unclosed section", "[General\nYKullaniciAdi=patron\n", false, "Ayar dosyası bozuk"},
    };
    for (const Case& c : cases) {
        // The folder may not exist yet, and mkpath does nothing harmful if it does.
        QDir().mkpath(folder());
        QFile file(store.filePath());
        // Truncate keeps a longer earlier case from leaving its tail in the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        file.close();
        QString error;
        EXPECT_EQ(store.checkReadable(&error), c.readable) << c.what;
        if (!c.readable) {
            EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.message))) << c.what << ": " << error.toStdString();
            EXPECT_TRUE(error.contains(store.filePath())) << c.what;
            // Nothing is written over it: what it holds may still be saved by hand.
            EXPECT_FALSE(store.setValue(QStringLiteral("FisTasarim"), QStringLiteral("fis.sablon"))) << c.what;
            // The damaged bytes must be exactly as written.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), c.content) << c.what;
            file.close();
        }
    }

    ASSERT_TRUE(QFile::remove(store.filePath()));
    // A directory in the file's place is reported with a different message from damaged content.
    ASSERT_TRUE(QDir().mkdir(store.filePath()));
    QString error;
    EXPECT_FALSE(store.checkReadable(&error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ayar dosyası okunamıyor"))) << error.toStdString();
}

namespace {

// Sends the bytes of every file written to a device for the life of this object.
class WriteDevice
{
public:
    // The device is set while the object lives and cleared with an empty path in the destructor;
    // copying is deleted so only one object clears it.
    explicit WriteDevice(const QString& device) { karven::setFileWriteDeviceForTests(device); }
    ~WriteDevice() { karven::setFileWriteDeviceForTests(QString()); }
    WriteDevice(const WriteDevice&) = delete;
    WriteDevice& operator=(const WriteDevice&) = delete;
};

} // namespace

TEST_F(SettingsFolderTest, AWriteThatCannotReachTheDiskKeepsTheAccounts)
{
    SettingsStore store;
    ASSERT_TRUE(store.write({{QStringLiteral("YKullaniciAdi"), QStringLiteral("patron")},
                             {QStringLiteral("YSifre"), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$a$b")},
                             {QStringLiteral("FisYazicisi"), QStringLiteral("Fis58")}}));
    const QByteArray before = fileContent(store);
    // The messages show the path with native separators.
    const QString shown = QDir::toNativeSeparators(store.filePath());

    struct Case
    {
        const char* what;
        std::function<bool(QString*)> write;
    };
    const Case cases[] = {
        {"new account",
         [&store](QString* error) {
             return store.write({{QStringLiteral("YKullaniciAdi"), QStringLiteral("kasiyer")},
                                 {QStringLiteral("YSifre"), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c$d")}},
                                error);
         }},
        {"one value",
         [&store](QString* error) {
             // The lowercase name reaches the existing FisYazicisi entry.
             return store.setValue(QStringLiteral("fisyazicisi"), QStringLiteral("Fis80"), error);
         }},
        {"a removal", [&store](QString* error) { return store.remove(QStringLiteral("YSifre"), error); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        {
            // /dev/full opens, but every write to it fails for lack of space; the scope ends the
            // redirection before the checks.
            const WriteDevice full(QStringLiteral("/dev/full"));
            EXPECT_FALSE(c.write(&error));
        }
        EXPECT_EQ(
            error,
            QStringLiteral("Ayarlar kaydedilemedi. \"%1\" dosyası kaydedilemedi: diskte yer kalmadı.").arg(shown));
        EXPECT_EQ(fileContent(store), before);
        EXPECT_EQ(store.value(QStringLiteral("YKullaniciAdi")), QStringLiteral("patron"));
        EXPECT_EQ(store.value(QStringLiteral("YSifre")), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$a$b"));
        EXPECT_EQ(store.value(QStringLiteral("FisYazicisi")), QStringLiteral("Fis58"));
        // Nothing half-written is left beside it.
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("KARVEN1_5.ini")});
    }

    // The file itself made read-only by the user, or a folder in its place: refused, left as it is.
    {
        // Here the file itself is read-only while its folder stays writable.
        const ReadOnlyPath readOnly(store.filePath());
        QString error;
        EXPECT_FALSE(store.setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Fis80"), &error));
        EXPECT_EQ(
            error,
            QStringLiteral("Ayarlar kaydedilemedi. \"%1\" dosyası kaydedilemedi: dosyanın yazma izni yok.").arg(shown));
    }
    EXPECT_EQ(fileContent(store), before);
    SettingsStore lantika(SettingsStore::Application::Lantika);
    // A directory takes the place of Lantika's settings file.
    ASSERT_TRUE(QDir().mkdir(lantika.filePath()));
    QString error;
    EXPECT_FALSE(lantika.setValue(QStringLiteral("BarkodTasarim"), QStringLiteral("barkod.sablon"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Ayarlar kaydedilemedi. Ayar dosyası okunamıyor")))
        << error.toStdString();
    // The refused write leaves the directory in place.
    EXPECT_TRUE(QFileInfo(lantika.filePath()).isDir());

    // Once the disk takes it again, the change is stored and the rest is kept.
    ASSERT_TRUE(store.setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Fis80")));
    EXPECT_EQ(store.value(QStringLiteral("FisYazicisi")), QStringLiteral("Fis80"));
    EXPECT_EQ(store.value(QStringLiteral("YSifre")), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$a$b"));
    // The User bits are masked out; what remains must be exactly owner read and write, with no
    // execute, group or other bit.
    EXPECT_EQ(QFileInfo(store.filePath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(SettingsFolderTest, EveryWriteIsReadBackAtOnce)
{
    // Values of one length make files of one size, written faster than the clock moves.
    SettingsStore store;
    // Because the size and time stay the same from write to write, this second store sees each
    // value only if an unchanged size and time are not taken for an unchanged file.
    SettingsStore other;
    for (int i = 0; i < 60; ++i) {
        // The values alternate between "Yazici2" and "Yazici1", which have the same length.
        const QString value = QStringLiteral("Yazici%1").arg(i % 2 ? 1 : 2);
        ASSERT_TRUE(store.setValue(QStringLiteral("FisYazicisi"), value));
        ASSERT_EQ(store.value(QStringLiteral("FisYazicisi")), value) << "write " << i;
        ASSERT_EQ(other.value(QStringLiteral("fisyazicisi")), value) << "write " << i;
    }
}
