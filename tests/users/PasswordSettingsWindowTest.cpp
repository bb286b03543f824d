/*
 * Drives the TformSifreDegisimi window through its widgets, found by object name, over the
 * AccountTest fixture's accounts, settings file and scripted prompt. It checks the layout, the
 * messages shown and what reaches the settings file. Each test opens the window over a shown
 * mainWindow, fills the boxes with fill, clicks a button, then reads testPrompt texts, visibility
 * and the accounts. The window is held through a QPointer, so once it deletes itself and
 * flushDeletes has run, the pointer reads null; TearDown deletes whatever is left. Cases are the
 * first administrator, a cashier before the administrator, closing, a read-only settings folder
 * and a settings file reached through a symbolic link.
 */
#include "AccountFixture.h"
#include "support/ReadOnlyPath.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include "users/UnitSifreDegisimi.h"
#include "users/logic/AccountSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <unistd.h>

using namespace karven;
using namespace karven::test;

namespace {

class PasswordSettingsWindowTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // Shown before any window opens over it, so the tests can watch the settings window
        // disable it and closing enable it again.
        mainWindow.show();
    }
    void TearDown() override
    {
        // Deleting through the QPointer does nothing when the window has already freed itself;
        // flushDeletes then lets pending deferred deletions run before the next test.
        delete window;
        flushDeletes();
    }

    // The test keeps only a guarded pointer to what open returns, because a successful save or a
    // close frees the window on its own.
    void open() { window = TformSifreDegisimi::open(accounts, &mainWindow); }

    // Sets every box a save reads: the type list to slot, the name, the current password, the new
    // password typed into both boxes so they match, question 5 and its answer. Callers pass an
    // empty current password when the slot holds no account yet.
    void fill(int slot, const QString& name, const QString& current, const QString& newPassword)
    {
        choose(part<QComboBox>(window, "Combotur"), slot);
        type(window, "tkAdi", name);
        type(window, "tsifre", current);
        type(window, "ysifre", newPassword);
        type(window, "ysifred", newPassword);
        choose(part<QComboBox>(window, "Gsorusu"), 5);
        type(window, "Gcevabi", QStringLiteral("Karşıyaka"));
    }

    // geometry is relative to the window, so these left edges compare layouts with and without a
    // stored account.
    int buttonLeft(const char* name) { return part<QPushButton>(window, name)->geometry().left(); }

    QWidget mainWindow;
    QPointer<TformSifreDegisimi> window;
};

} // namespace

TEST_F(PasswordSettingsWindowTest, FirstAccountThenChangeThenRemoveThroughTheWindow)
{
    open();
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_EQ(window->size(), QSize(690, 402));
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Şifreleme ve Değiştirme"));
    EXPECT_FALSE(part<QPushButton>(window, "BitBtn3")->isVisible());
    // With no account stored BitBtn3 is hidden and the other three buttons sit at 68, 204 and 400;
    // once an account exists BitBtn3 shows and the buttons move to 91, 280 and 464.
    EXPECT_EQ(buttonLeft("BitBtn4"), 68);
    EXPECT_EQ(buttonLeft("BitBtn2"), 204);
    EXPECT_EQ(buttonLeft("BitBtn1"), 400);
    EXPECT_EQ(part<QPushButton>(window, "BitBtn1")->geometry(), QRect(400, 308, 161, 61));
    // Only looks each name up through part as a QLabel; the lookup itself is the check.
    for (const char* name :
         {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Image1"})
        part<QLabel>(window, name);

    fill(kAdministratorSlot, QStringLiteral("patron"), QString(), QStringLiteral("ilk-parola"));
    click(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yeni Yönetici Şifre Kaydedildi. ")});
    // A successful save hides the window at once, but it is deleted later, so the pointer becomes
    // null only after flushDeletes.
    EXPECT_FALSE(window->isVisible());
    flushDeletes();
    EXPECT_EQ(window, nullptr);
    EXPECT_TRUE(mainWindow.isEnabled());
    // The typed password must not appear anywhere in the stored file, and the security answer is
    // kept as an argon2id hash string, not as typed.
    EXPECT_FALSE(settingsFile().contains("ilk-parola"));
    EXPECT_TRUE(SettingsStore().value(QStringLiteral("YGuvenlikCevabi")).startsWith(QStringLiteral("$argon2id$")));
    // Clearing the recorded texts keeps each later texts() check to the messages of its own step.
    testPrompt().clear();

    // With an account stored the buttons move and removal is offered.
    open();
    EXPECT_TRUE(part<QPushButton>(window, "BitBtn3")->isVisible());
    EXPECT_EQ(buttonLeft("BitBtn2"), 91);
    EXPECT_EQ(buttonLeft("BitBtn1"), 280);
    EXPECT_EQ(buttonLeft("BitBtn3"), 464);

    // Changing it needs its current password; a refusal keeps the window and its boxes.
    fill(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("yanlis"), QStringLiteral("ikinci-parola"));
    click(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(),
              QStringList{QStringLiteral("Eski Sifrenizi Yanlış Girdiniz. Lütfen Kontrol Edin !")});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(part<QLineEdit>(window, "tsifre")->text(), QStringLiteral("yanlis"));
    testPrompt().clear();
    // Only the current password box is retyped; the other boxes still hold what fill put there.
    type(window, "tsifre", QStringLiteral("ilk-parola"));
    click(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yeni Yönetici Şifre Kaydedildi. ")});
    // passwordMatches reads the stored account, so this shows the change reached accounts and not
    // just the window.
    EXPECT_TRUE(accounts.passwordMatches(kAdministratorSlot, QStringLiteral("ikinci-parola")));
    flushDeletes();
    testPrompt().clear();

    open();
    choose(part<QComboBox>(window, "Combotur"), kAdministratorSlot);
    type(window, "tkAdi", QStringLiteral("patron"));
    type(window, "tsifre", QStringLiteral("ilk-parola"));
    choose(part<QComboBox>(window, "Gsorusu"), 5);
    type(window, "Gcevabi", QStringLiteral("Karşıyaka"));
    // The current password typed is the first one, which the change replaced, so removal is
    // refused with removeRefusedMessage and the account stays.
    click(window, "BitBtn3");
    EXPECT_EQ(testPrompt().texts(), QStringList{AccountSettings::removeRefusedMessage(kAdministratorSlot)});
    EXPECT_TRUE(accounts.exists(kAdministratorSlot));
    testPrompt().clear();
    type(window, "tsifre", QStringLiteral("ikinci-parola"));
    click(window, "BitBtn3");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Şifreniz Başarıyla Kaldırılmıştır.")});
    // The second try uses the current password, so the only account is removed and none remains.
    EXPECT_FALSE(accounts.anyExists());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PasswordSettingsWindowTest, ACashierBeforeTheAdministratorIsRefusedAndTheTypeListIsPointedTo)
{
    open();
    fill(3, QStringLiteral("kasa3"), QString(), QStringLiteral("kasa3-parola"));
    // A cashier slot is refused while no administrator exists; the refusal keeps the window and
    // its boxes, moves focus to Combotur and writes nothing.
    click(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{AccountSettings::administratorFirstMessage()});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->focusWidget(), part<QComboBox>(window, "Combotur"));
    EXPECT_TRUE(settingsFile().isEmpty());
    testPrompt().clear();

    // The boxes stay as typed: with "Yönetici" chosen they save the administrator.
    QTest::keyClick(part<QComboBox>(window, "Combotur"), Qt::Key_Home);
    // Name, passwords, question and answer stay as typed by fill; only the type and the name
    // change before saving again.
    type(window, "tkAdi", QStringLiteral("patron"));
    click(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yeni Yönetici Şifre Kaydedildi. ")});
    flushDeletes();
    testPrompt().clear();

    open();
    // Now that an administrator exists, the same cashier entries save.
    fill(3, QStringLiteral("kasa3"), QString(), QStringLiteral("kasa3-parola"));
    click(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Kasiyer 3 için Şifre Kaydedildi. ")});
    EXPECT_TRUE(accounts.passwordMatches(3, QStringLiteral("kasa3-parola")));
}

TEST_F(PasswordSettingsWindowTest, KapatAndTheCloseBoxEnableTheMainWindow)
{
    open();
    // BitBtn2 and the window's own close both re-enable the main window without any message or
    // write to the settings file.
    click(window, "BitBtn2");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(mainWindow.isEnabled());
    flushDeletes();
    open();
    window->close();
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_TRUE(testPrompt().texts().isEmpty());
    EXPECT_TRUE(settingsFile().isEmpty());
}

TEST_F(PasswordSettingsWindowTest, AReadOnlySettingsFolderShowsTheFailureAndNoSuccess)
{
    const QString folder = QFileInfo(SettingsStore().filePath()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case
    {
        const char* what;
        int slot;
        const char* name;
    };
    // The first account of a new shop, then a cashier beside an administrator already stored.
    for (const Case c : {Case{"first account", kAdministratorSlot, "patron"}, Case{"cashier", 2, "kasa2"}}) {
        // For the cashier case an administrator is stored first, so the administrator-first
        // refusal does not stop the save before the write is tried.
        if (c.slot != kAdministratorSlot)
            store(kAdministratorSlot, QStringLiteral("patron"), QStringLiteral("ilk-parola"));
        // Bytes of the file before the try, so the check afterwards can show the failed save
        // changed nothing.
        const QByteArray before = settingsFile();
        testPrompt().clear();
        open();
        fill(c.slot, QString::fromLatin1(c.name), QString(), QStringLiteral("yeni-parola"));
        {
            // The block limits ReadOnlyPath to the click, so the next case can write to the folder
            // again.
            ReadOnlyPath readOnly(folder);
            click(window, "BitBtn1");
        }
        ASSERT_EQ(testPrompt().texts().size(), 1) << c.what;
        const QString shown = testPrompt().texts().first();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Ayarlar kaydedilemedi.")))
            << c.what << ": " << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("Kaydedildi"))) << c.what;
        EXPECT_TRUE(window->isVisible()) << c.what << ": the window stays for another try";
        EXPECT_EQ(settingsFile(), before) << c.what;
        EXPECT_FALSE(accounts.exists(c.slot)) << c.what;
        // The window stays open after a failure, so it is deleted here before the next case opens
        // a new one.
        delete window;
        flushDeletes();
    }
}

TEST_F(PasswordSettingsWindowTest, TheAdministratorReachesASettingsFileKeptBehindALink)
{
    // KARVEN1_5.ini is a link into a folder where the shop keeps its settings.
    const QString link = SettingsStore::configDirectory() + QStringLiteral("/KUVO/KARVEN1_5.ini");
    const QString keptFolder = SettingsStore::configDirectory() + QStringLiteral("/saklanan");
    const QString kept = keptFolder + QStringLiteral("/KARVEN1_5.ini");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(keptFolder));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nFisYazicisi=Fis58\n");
    }
    // symlink returns 0 when the link was made; the link points to the kept file holding a key
    // unrelated to accounts.
    ASSERT_EQ(::symlink(QFile::encodeName(kept).constData(), QFile::encodeName(link).constData()), 0);

    open();
    fill(kAdministratorSlot, QStringLiteral("patron"), QString(), QStringLiteral("ilk-parola"));
    click(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Yeni Yönetici Şifre Kaydedildi. ")});

    // The save must write through the link into the kept file: the link stays a link to the same
    // target, and the key already in that file survives beside the new account.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), kept);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("patron")) << content.toStdString();
    EXPECT_TRUE(content.contains("FisYazicisi=Fis58")) << content.toStdString();
    EXPECT_TRUE(accounts.passwordMatches(kAdministratorSlot, QStringLiteral("ilk-parola")));

    // Removes the link and the kept folder so later tests start without them.
    QFile::remove(link);
    QDir(keptFolder).removeRecursively();
}
