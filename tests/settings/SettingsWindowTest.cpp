// The settings window through its real widgets, opened from the main window's "AYARLAR" tile.
#include "settings/UnitUreticiBilgileriD.h"

#include "FakeSerialPorts.h"
#include "data/CatalogueListStore.h"
#include "data/Database.h"
#include "data/DatabaseBackupHook.h"
#include "data/ShopStore.h"
#include "platform/FileWriter.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsStore.h"
#include "platform/ui/HomeTileButton.h"
#include "platform/ui/WorkProgress.h"
#include "report/BuiltinReports.h"
#include "report/ReportTemplateFile.h"
#include "settings/UnitTASARIMDIZAYN.h"
#include "settings/Unitteraziayar.h"
#include "shell/Mdiunit.h"
#include "shell/ProgramDatabase.h"
#include "support/FakePrinterSink.h"
#include "support/Hang.h"
#include "support/ReadOnlyPath.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/X11Display.h"
#include "users/logic/Session.h"

#include <QButtonGroup>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace karven;
using namespace karven::test;

namespace {

// Records a failure and returns false when the button is missing, so a missing choice fails both
// here and in the caller's expectation.
bool checked(QWidget* window, const QString& name)
{
    auto* choice = window->findChild<QRadioButton*>(name);
    EXPECT_NE(choice, nullptr) << name.toStdString();
    return choice && choice->isChecked();
}

class SettingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fixed screen, so the window's size and position do not depend on the machine.
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
        for (const QString& name : m_settings.names())
            m_settings.remove(name);
        // Templates live in the working folder, which every test shares. Ones saved earlier are
        // deleted so each template list starts empty.
        for (const QString& file : reportTemplateFiles(QDir::current()))
            QFile::remove(file);
        // Known shop data for the window's six boxes. Notlar is set although no box shows it, so
        // the save test can prove it is kept.
        ShopInfo shop;
        shop.UreticiAdi = QStringLiteral("Güneş Market");
        shop.KisiAdi = QStringLiteral("Ayşe Yılmaz");
        shop.TelefonNumarasi = QStringLiteral("0212 555 12 34");
        shop.Adres = QStringLiteral("Çarşı Cad. 5");
        shop.EpostaAdresi = QStringLiteral("bilgi@gunes.example");
        shop.InternetAdresi = QStringLiteral("gunes.example");
        shop.Notlar = QStringLiteral("Yine bekleriz.");
        ASSERT_TRUE(ShopStore(Database::connection()).saveShop(shop));
    }

    void TearDown() override
    {
        if (m_window)
            m_window->close();
        // The settings window is closed and deleted before the main window it disabled is
        // destroyed. The second flush handles deletions that destroying the main window posts.
        flushDeletes();
        m_main.reset();
        flushDeletes();
        ScreenMetrics::resetForTesting();
    }

    // The main window, and the settings window from its "AYARLAR" tile.
    QWidget* open()
    {
        // The main window is made once per test and reused when open() runs again after
        // closeWindow.
        if (!m_main) {
            m_main = std::make_unique<TMdiForm>(m_session);
            m_main->show();
        }
        // Opens the settings window as a user does, through the home tile, then finds it as a
        // top-level window by object name.
        QTest::mouseClick(part<HomeTileButton>(m_main.get(), "sSpeedButton8"), Qt::LeftButton);
        m_window = qobject_cast<TformUreticiBilgileriD*>(topLevel("formUreticiBilgileriD"));
        EXPECT_NE(m_window, nullptr);
        testPrompt().clear();
        return m_window;
    }

    void closeWindow()
    {
        m_window->close();
        flushDeletes();
    }

    // Absent keys read as (yok), a value no test stores, so an absent setting is told apart from
    // an empty one.
    QString stored(const char* name) const
    {
        return m_settings.contains(QLatin1String(name)) ? m_settings.value(QLatin1String(name))
                                                        : QStringLiteral("(yok)");
    }

    // Empty when nothing was shown, so a comparison fails cleanly instead of reading an empty
    // list.
    QString lastMessage() const
    {
        const QStringList texts = testPrompt().texts();
        return texts.isEmpty() ? QString() : texts.last();
    }

    // First member, so it is built before every other member and destroyed after all of them.
    ProgramDatabase m_db;
    SettingsStore m_settings;
    // Two fake printers. The first, Fis58, is what the window offers when nothing is stored.
    FakePrinterSink m_printers{{QStringLiteral("Fis58"), QStringLiteral("Etiket Yazıcısı")}};
    FakeSerialPorts m_ports{{QStringLiteral("ttyUSB0"), QStringLiteral("ttyS10"), QStringLiteral("ttyS2")}};
    // Declared before m_main, so the main window built from this session is destroyed before it.
    Session m_session;
    std::unique_ptr<TMdiForm> m_main;
    QPointer<TformUreticiBilgileriD> m_window;
};

} // namespace

TEST_F(SettingsWindowTest, OpensOverTheDisabledMainWindowWithTheShopDataAndClosesOnlyByKapat)
{
    QWidget* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("AYARLAR"));
    EXPECT_EQ(window->size(), QSize(797, 588));
    // Centred: (1366 − 797)/2 = 284 and (768 − 588)/2 = 90.
    EXPECT_EQ(window->pos(), QPoint(284, 90));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(m_main->isEnabled());
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("mesajLabel"))) << "no placeholder";

    const char* boxes[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
    const QStringList shown = {QStringLiteral("Güneş Market"),        QStringLiteral("Ayşe Yılmaz"),
                               QStringLiteral("0212 555 12 34"),      QStringLiteral("Çarşı Cad. 5"),
                               QStringLiteral("bilgi@gunes.example"), QStringLiteral("gunes.example")};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(part<QLineEdit>(window, boxes[i])->text(), shown[i]) << boxes[i];

    // Escape is sent to the window itself. Neither a close nor a prompt may follow.
    QTest::keyClick(window, Qt::Key_Escape);
    flushDeletes();
    EXPECT_TRUE(m_window && m_window->isVisible()) << "Esc does not close the settings window";
    EXPECT_TRUE(testPrompt().shown().isEmpty());

    // Only kapat closes the window, and the main window is enabled again.
    tap(window, "kapat");
    flushDeletes();
    EXPECT_TRUE(m_window.isNull());
    EXPECT_TRUE(m_main->isEnabled());
}

TEST_F(SettingsWindowTest, EachReceiptGroupAlwaysShowsOneChoiceAndSavesWhatIsChecked)
{
    struct Group
    {
        const char* setting;
        const char* save;
        const char* message;
    };
    const Group groups[] = {
        {"NakitSatisFisi", "sBitBtn1", "Nakit Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir."},
        {"KrediKartSatisFisi", "sBitBtn2",
         "Kredi Kart Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir."},
        {"VeresiyeSatisFisi", "sBitBtn3",
         "Veresiye Satış Fiş Yazdırma Ayarlarınız Başarılı Bir Şekilde Kaydedilmiştir."},
    };
    struct Case
    {
        const char* stored; // nullptr: absent
        const char* shown;  // the code of the checked choice
        const char* pick;   // the choice then checked and saved
    };
    // Anything the till does not know it treats as "ask", and so does the window: one choice is always on.
    const Case cases[] = {{nullptr, "3", "1"}, {"1", "1", "2"}, {"2", "2", "4"},
                          {"4", "4", "3"},     {"5", "3", "3"}, {"", "3", "4"}};
    // Each group is tried with an absent key, each known code and two unknown values. The unknown
    // 5 and the empty string show choice 3, like an absent key. Every pick differs from the stored
    // value, so a save that writes nothing is caught.
    for (const Group& g : groups) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(g.setting) + " stored " + (c.stored ? c.stored : "(yok)"));
            const QString setting = QString::fromLatin1(g.setting);
            // Written or removed before open(), since the window reads the setting when it opens.
            if (c.stored)
                m_settings.setValue(setting, QString::fromLatin1(c.stored));
            else
                m_settings.remove(setting);
            QWidget* window = open();
            // Exactly one of the four codes may be checked: the one expected as shown.
            for (const char* code : {"1", "2", "3", "4"})
                EXPECT_EQ(checked(window, setting + QLatin1String(code)), qstrcmp(code, c.shown) == 0) << code;
            part<QRadioButton>(window, (g.setting + std::string(c.pick)).c_str())->click();
            click(window, g.save);
            EXPECT_EQ(m_settings.value(setting), QLatin1String(c.pick));
            EXPECT_EQ(testPrompt().texts(), QStringList{QString::fromUtf8(g.message)});
            // Closed each time, so the next case's stored value is read by a freshly opened
            // window.
            closeWindow();
        }
    }
}

TEST_F(SettingsWindowTest, ASettingThatCannotBeWrittenIsReportedNotCelebrated)
{
    QWidget* window = open();
    const QString usual = SettingsStore::configDirectory();
    // The config directory is pointed at this regular file, so no settings write under it can
    // succeed.
    QFile blocker(QDir(m_db.folder()).filePath(QStringLiteral("engel")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore::setConfigDirectory(blocker.fileName());
    // The three buttons that write settings. Each must show exactly one message, and it must
    // report the failure.
    for (const char* save : {"sBitBtn1", "sBitBtn4", "sBitBtn5"}) {
        testPrompt().clear();
        click(window, save);
        ASSERT_EQ(testPrompt().shown().size(), 1) << save;
        EXPECT_TRUE(testPrompt().texts().first().startsWith(QStringLiteral("Ayarlar kaydedilemedi.")))
            << save << ": " << testPrompt().texts().first().toStdString();
    }
    // Restored so the remaining checks and later tests use the usual directory, where neither key
    // may appear.
    SettingsStore::setConfigDirectory(usual);
    EXPECT_EQ(stored("NakitSatisFisi"), QStringLiteral("(yok)"));
    EXPECT_EQ(stored("FisYazicisi"), QStringLiteral("(yok)"));
}

TEST_F(SettingsWindowTest, PrinterAndTemplateChoicesKeepWhatIsStoredUnlessAChoiceIsMade)
{
    QWidget* window = open();
    // Nothing stored: the first printer is offered, no template.
    EXPECT_EQ(part<QComboBox>(window, "ComboBox1")->currentText(), QStringLiteral("Fis58"));
    // ComboBox4, the box that sBitBtn5 saves as the barcode printer, also defaults to the first
    // printer.
    EXPECT_EQ(part<QComboBox>(window, "ComboBox4")->currentText(), QStringLiteral("Fis58"));
    // SetUp removed every template file, so the template box is empty.
    EXPECT_EQ(part<QComboBox>(window, "ComboBox2")->count(), 0);
    // Saving with no template chosen writes the printer and leaves FisTasarim absent.
    click(window, "sBitBtn4");
    EXPECT_EQ(lastMessage(), QStringLiteral("İşleminiz Başarılı Bir Şekilde Kaydedilmiştir."));
    EXPECT_EQ(stored("FisYazicisi"), QStringLiteral("Fis58"));
    EXPECT_EQ(stored("FisTasarim"), QStringLiteral("(yok)"));
    choose(window, "ComboBox4", QStringLiteral("Etiket Yazıcısı"));
    click(window, "sBitBtn5");
    EXPECT_EQ(stored("BarkodYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    closeWindow();

    // Stored names are found whatever their letter case; the template list shows the working folder's files.
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("fis2.sablon"), receiptReport(), nullptr));
    // Two templates in the working folder; the box lists both of them.
    ASSERT_TRUE(saveReportTemplate(QStringLiteral("Fis80.sablon"), receiptReport(), nullptr));
    // Stored in upper case, including the dotted capital İ, yet matched to the listed names.
    m_settings.setValue(QStringLiteral("FisYazicisi"), QStringLiteral("ETİKET YAZICISI"));
    m_settings.setValue(QStringLiteral("FisTasarim"), QStringLiteral("FIS80.SABLON"));
    window = open();
    EXPECT_EQ(part<QComboBox>(window, "ComboBox1")->currentText(), QStringLiteral("Etiket Yazıcısı"));
    EXPECT_EQ(part<QComboBox>(window, "ComboBox2")->currentText(), QStringLiteral("Fis80.sablon"));
    EXPECT_EQ(part<QComboBox>(window, "ComboBox2")->count(), 2);
    choose(window, "ComboBox2", QStringLiteral("fis2.sablon"));
    click(window, "sBitBtn4");
    // Saving writes the listed spelling, not the upper-case value it was matched from.
    EXPECT_EQ(stored("FisYazicisi"), QStringLiteral("Etiket Yazıcısı"));
    EXPECT_EQ(stored("FisTasarim"), QStringLiteral("fis2.sablon"));
    closeWindow();

    // A printer that is gone and a template file that is gone: no selection, and saving keeps them.
    QFile::remove(QStringLiteral("fis2.sablon"));
    // Neither stored printer is listed and fis2.sablon was just deleted, so all three boxes open
    // with no selection.
    m_settings.setValue(QStringLiteral("FisYazicisi"), QStringLiteral("Eski Yazıcı"));
    m_settings.setValue(QStringLiteral("BarkodYazicisi"), QStringLiteral("Eski Etiket"));
    window = open();
    EXPECT_EQ(part<QComboBox>(window, "ComboBox1")->currentIndex(), -1);
    EXPECT_TRUE(part<QComboBox>(window, "ComboBox1")->currentText().isEmpty());
    EXPECT_EQ(part<QComboBox>(window, "ComboBox2")->currentIndex(), -1);
    EXPECT_EQ(part<QComboBox>(window, "ComboBox4")->currentIndex(), -1);
    // With nothing selected, both saves only say that nothing changed, and the stale values stay.
    click(window, "sBitBtn4");
    click(window, "sBitBtn5");
    const QString nothing = QStringLiteral("Listeden seçim yapılmadığı için hiçbir ayar değiştirilmedi.");
    EXPECT_EQ(testPrompt().texts(), (QStringList{nothing, nothing}));
    EXPECT_EQ(stored("FisYazicisi"), QStringLiteral("Eski Yazıcı"));
    EXPECT_EQ(stored("FisTasarim"), QStringLiteral("fis2.sablon"));
    EXPECT_EQ(stored("BarkodYazicisi"), QStringLiteral("Eski Etiket"));
    // The working folder is shared, so this template is removed here as well.
    QFile::remove(QStringLiteral("Fis80.sablon"));
}

TEST_F(SettingsWindowTest, KaydetWritesTheSixShopDataAsTypedAndRefusesATooLongOne)
{
    QWidget* window = open();
    type(window, "Edit1", QStringLiteral("Yıldız Şarküteri"));
    // An emptied box is saved as empty, not skipped.
    type(window, "Edit3", QString());
    type(window, "Edit4", QStringLiteral("İstiklal Cad. 1/2, Beyoğlu"));
    tap(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Bilgileriniz Başarılı Bir Şekilde Güncellenmiştir.")});
    std::optional<ShopInfo> shop = ShopStore(Database::connection()).shop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->UreticiAdi, QStringLiteral("Yıldız Şarküteri"));
    EXPECT_EQ(shop->KisiAdi, QStringLiteral("Ayşe Yılmaz"));
    EXPECT_TRUE(shop->TelefonNumarasi.isEmpty());
    EXPECT_EQ(shop->Adres, QStringLiteral("İstiklal Cad. 1/2, Beyoğlu"));
    EXPECT_EQ(shop->Notlar, QStringLiteral("Yine bekleriz.")) << "fields the window does not show stay";

    testPrompt().clear();
    // 51 characters, one more than the 50 allowed for the shop name. The whole save is refused,
    // including Edit2's change.
    type(window, "Edit1", QString(51, QLatin1Char('A')));
    type(window, "Edit2", QStringLiteral("Başkası"));
    tap(window, "BitBtn1");
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Mağaza adı en fazla 50 karakter olabilir.")});
    shop = ShopStore(Database::connection()).shop();
    EXPECT_EQ(shop->UreticiAdi, QStringLiteral("Yıldız Şarküteri"));
    EXPECT_EQ(shop->KisiAdi, QStringLiteral("Ayşe Yılmaz")) << "nothing of a refused save is written";

    // Once all six boxes are emptied, concatenating the columns gives an empty string. A NULL
    // column makes the concatenation NULL, which also converts to an empty QString, so this shows
    // only that none of the old text remains.
    for (const char* box : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"})
        type(window, box, QString());
    tap(window, "BitBtn1");
    EXPECT_EQ(
        ProgramDatabase::scalar(QStringLiteral("SELECT UreticiAdi || KisiAdi || TelefonNumarasi || Adres || "
                                               "EpostaAdresi || InternetAdresi FROM Ureticiler WHERE UreticiNo = 1"))
            .toString(),
        QString());
}

TEST_F(SettingsWindowTest, BackupTakesTheChosenNameWithTheDayAndOffersItAgain)
{
    QWidget* window = open();
    // An empty name stands for a cancelled dialog: only the dialog is shown, with no message after
    // it.
    testPrompt().setNextFileName(QString());
    tap(window, "BitBtn3");
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown()[0].kind, ScriptedPrompt::Kind::SaveFile);
    // Without an earlier choice, the dialog starts in the veritabani folder under the working
    // folder.
    EXPECT_EQ(testPrompt().shown()[0].directory, QDir::current().filePath(QStringLiteral("veritabani")));
    EXPECT_EQ(testPrompt().shown()[0].text, QStringLiteral("VeriTabanı Yedekleme (*.db)"));

    QTemporaryDir folder;
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("yedek.db"));
    testPrompt().clear();
    testPrompt().setNextFileName(chosen);
    tap(window, "BitBtn3");
    // The day, in dd.MM.yyyy form, is inserted before the .db extension of the chosen name.
    const QString target =
        QDir(folder.path()).filePath(QStringLiteral("yedek%1.db").arg(QDate::currentDate().toString(u"dd.MM.yyyy")));
    // "yedek.db" was typed: the message names the file written.
    EXPECT_EQ(lastMessage(), QStringLiteral(" Veritabanınız başarılı bir şekilde yedeklendi.\nYedek dosyası:\n") +
                                 QDir::toNativeSeparators(target));
    EXPECT_TRUE(QFile::exists(target)) << target.toStdString();

    testPrompt().clear();
    // A folder that does not exist makes the backup fail with an error prompt after the dialog.
    testPrompt().setNextFileName(QDir(folder.path()).filePath(QStringLiteral("yok/yedek")));
    tap(window, "BitBtn3");
    // The dialog now starts at the name typed last time, not at the dated file that was written.
    EXPECT_EQ(testPrompt().shown()[0].directory, chosen) << "the last name chosen is offered again";
    ASSERT_EQ(testPrompt().shown().size(), 2);
    EXPECT_EQ(testPrompt().shown()[1].kind, ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.")));
}

TEST_F(SettingsWindowTest, BackgroundPictureIsChosenReplacedAndRemoved)
{
    QTemporaryDir folder;
    const QString first = QDir(folder.path()).filePath(QStringLiteral("deniz.jpg"));
    const QString second = QDir(folder.path()).filePath(QStringLiteral("orman.bmp"));
    const QString broken = QDir(folder.path()).filePath(QStringLiteral("bozuk.jpg"));
    // A 40×30 picture; the pixel checked at (20, 15) lies at its centre.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // JPEG is lossy, so the blue check allows a range. BMP keeps the exact green compared later.
    ASSERT_TRUE(picture.save(first, "jpeg"));
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(second, "bmp"));
    QFile text(broken);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("resim degil");
    text.close();
    const QString done = QStringLiteral("İşleminiz başarıyla Gerçekleşmiştir.");

    QWidget* window = open();
    // None stored: the picture dialog at once, no question.
    testPrompt().setNextFileName(first);
    tap(window, "BitBtn6");
    // Two prompts: the file dialog and the success message.
    ASSERT_EQ(testPrompt().shown().size(), 2);
    EXPECT_EQ(testPrompt().shown()[0].kind, ScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(testPrompt().shown()[0].text, QStringLiteral("All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;"
                                                           "JPEG Image File (*.jpeg);;Bitmaps (*.bmp)"));
    EXPECT_EQ(lastMessage(), done);
    EXPECT_EQ(stored("ResimYolu"), first);
    const QColor shown = m_main->backgroundPicture().toImage().pixelColor(20, 15);
    EXPECT_TRUE(shown.blue() > 200 && shown.red() < 50 && shown.green() < 50) << shown.name().toStdString();

    // A file that is no picture changes nothing.
    testPrompt().clear();
    // With a picture stored, a yes/no question comes first, and yes leads to the file dialog.
    testPrompt().setNextAnswer(true);
    testPrompt().setNextFileName(broken);
    tap(window, "BitBtn6");
    EXPECT_EQ(testPrompt().shown()[0].title, QStringLiteral("RESIM"));
    EXPECT_EQ(testPrompt().shown()[0].text,
              QStringLiteral("Yeni Resim eklemek için *EVET*\r\nResmi Kaldırmak için *HAYIR* a tıklayın. ?"));
    EXPECT_EQ(lastMessage(), QStringLiteral("HATA! Geçerli olmayan Resim."));
    EXPECT_EQ(stored("ResimYolu"), first);
    // The earlier picture stays shown after the failure.
    EXPECT_FALSE(m_main->backgroundPicture().isNull());

    // The shop's own database is refused before anything opens it.
    const QString database = Database::filePath();
    ASSERT_FALSE(database.isEmpty());
    testPrompt().clear();
    testPrompt().setNextAnswer(true);
    // Database::filePath names the database file in use. Choosing it is refused with a message
    // quoting that path, and the setting is unchanged.
    testPrompt().setNextFileName(database);
    tap(window, "BitBtn6");
    EXPECT_EQ(lastMessage(), QStringLiteral("\"%1\" programın kullandığı veritabanının dosyasıdır; bu dosya açılamaz "
                                            "ya da üzerine yazılamaz. Lütfen başka bir dosya seçiniz.")
                                 .arg(database));
    EXPECT_EQ(stored("ResimYolu"), first);

    // Cancelling the dialog changes nothing and says nothing.
    testPrompt().clear();
    testPrompt().setNextAnswer(true);
    testPrompt().setNextFileName(QString());
    tap(window, "BitBtn6");
    // Only the question and the dialog; a cancelled dialog adds nothing after them.
    EXPECT_EQ(testPrompt().shown().size(), 2);
    EXPECT_EQ(stored("ResimYolu"), first);

    // "Evet" replaces it.
    testPrompt().clear();
    testPrompt().setNextAnswer(true);
    testPrompt().setNextFileName(second);
    tap(window, "BitBtn6");
    EXPECT_EQ(lastMessage(), done);
    EXPECT_EQ(stored("ResimYolu"), second);
    EXPECT_EQ(m_main->backgroundPicture().toImage().pixelColor(20, 15), QColor(Qt::green));

    // "Hayır" removes it.
    testPrompt().clear();
    testPrompt().setNextAnswer(false);
    // No removes the stored path and the main window's picture, and still reports success.
    tap(window, "BitBtn6");
    EXPECT_EQ(testPrompt().texts().last(), done);
    EXPECT_EQ(stored("ResimYolu"), QStringLiteral("(yok)"));
    EXPECT_TRUE(m_main->backgroundPicture().isNull());
}

TEST_F(SettingsWindowTest, TheScaleFileGoesToTheWorkingFolder)
{
    // Any file left by earlier tests is removed, so the first check proves that no file is made
    // while the group is empty.
    QFile::remove(QStringLiteral("TERAZI.TXT"));
    QWidget* window = open();
    tap(window, "BitBtn7");
    EXPECT_EQ(lastMessage(),
              QStringLiteral("Lütfen Önce \"Terazili Ürün Grubu\" Adlı bir grup ya da Terazili Ürün Ekleyiniz."));
    EXPECT_FALSE(QFile::exists(QStringLiteral("TERAZI.TXT")));

    // A raw insert with the group bound as a parameter. The stored 125000 comes out as 12,5 in the
    // file.
    ProgramDatabase::exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, GrupAdi) "
                                         "VALUES ('Domates', '2700001', 125000, ?)"),
                          {WeighedGoodsGroup});
    tap(window, "BitBtn7");
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("TERAZI.TXT dosyası başarılı bir şekilde %1 klasörüne")
                                             .arg(QDir::toNativeSeparators(QDir::currentPath()))));
    QFile file(QStringLiteral("TERAZI.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "2700001          Domates                     12,5\r\n");
    file.close();

    // A full disk, or a folder where the file should go: an error naming the cause, never "başarılı",
    // and the file the scale was loaded from stays whole.
    const QString shown = QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("TERAZI.TXT")));
    // Two failures: the writer's device redirected to /dev/full, whose writes fail for lack of
    // space, and a directory named TERAZI.TXT.
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "disk full" : "folder in the way");
        testPrompt().clear();
        if (full) {
            setFileWriteDeviceForTests(QStringLiteral("/dev/full"));
        } else {
            QFile::remove(QStringLiteral("TERAZI.TXT"));
            QDir().mkdir(QStringLiteral("TERAZI.TXT"));
        }
        tap(window, "BitBtn7");
        // Reset right after the tap, so the read-back below and later tests write normally.
        setFileWriteDeviceForTests(QString());
        ASSERT_EQ(testPrompt().shown().size(), 1);
        // Exactly one prompt, of kind Error. Its message names the file by its native absolute
        // path and gives the cause.
        EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Error);
        EXPECT_EQ(lastMessage(), QStringLiteral("TERAZI.TXT dosyası yazılamadı:\n\"%1\" dosyası kaydedilemedi: %2.")
                                     .arg(shown, full ? QStringLiteral("diskte yer kalmadı")
                                                      : QStringLiteral("bu adda bir klasör var")));
        EXPECT_FALSE(lastMessage().contains(QStringLiteral("başarılı")));
        // After the full-disk failure the earlier contents are intact. In the other case the file
        // was removed to make room for the folder.
        if (full) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "2700001          Domates                     12,5\r\n");
            file.close();
        }
    }
    QDir().rmdir(QStringLiteral("TERAZI.TXT"));
    // The pattern with * also matches any temporary sibling a failed write could leave, and Hidden
    // includes dot-names.
    EXPECT_EQ(QDir::current().entryList({QStringLiteral("TERAZI.TXT*")}, QDir::AllEntries | QDir::Hidden),
              QStringList());
}

TEST_F(SettingsWindowTest, TheScaleFileReachesTheFileItsLinkPointsTo)
{
    // The scale program reads terazi/TERAZI.TXT; the working folder's TERAZI.TXT is a link to it.
    QFile::remove(QStringLiteral("TERAZI.TXT"));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("terazi")));
    {
        QFile old(QStringLiteral("terazi/TERAZI.TXT"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski\r\n");
    }
    // The working folder's name is a relative symlink. A write must reach terazi/TERAZI.TXT
    // through it and leave the link in place.
    ASSERT_EQ(::symlink("terazi/TERAZI.TXT", "TERAZI.TXT"), 0);
    // What a write killed before its rename left beside the file.
    const QString leftover =
        QStringLiteral("terazi/TERAZI.TXT") + PreparedFile::temporaryMark() + QStringLiteral("5e1f07a93c2b8d64");
    {
        // A file named with the writer's temporary mark beside the target. After a successful
        // write the folder must hold only TERAZI.TXT, so this file must be gone.
        QFile half(leftover);
        ASSERT_TRUE(half.open(QIODevice::WriteOnly));
        half.write("2700001   ");
    }
    // Reads the link's target directly, and gives an empty array when it cannot be opened.
    const auto linked = [] {
        QFile file(QStringLiteral("terazi/TERAZI.TXT"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ProgramDatabase::exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, GrupAdi) "
                                         "VALUES ('Domates', '2700001', 125000, ?)"),
                          {WeighedGoodsGroup});
    QWidget* window = open();
    tap(window, "BitBtn7");
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("TERAZI.TXT dosyası başarılı bir şekilde %1 klasörüne")
                                             .arg(QDir::toNativeSeparators(QDir::currentPath()))))
        << lastMessage().toStdString();
    EXPECT_EQ(linked(), "2700001          Domates                     12,5\r\n");
    // Still a link to the same target, not replaced by a regular file.
    EXPECT_EQ(QFileInfo(QStringLiteral("TERAZI.TXT")).symLinkTarget(),
              QDir::current().absoluteFilePath(QStringLiteral("terazi/TERAZI.TXT")));
    EXPECT_EQ(QDir(QStringLiteral("terazi")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("TERAZI.TXT")});

    // The shop protected the file the scale reads: refused, never "başarılı", the file as it was.
    ProgramDatabase::exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, GrupAdi) "
                                         "VALUES ('Biber', '2700002', 90000, ?)"),
                          {WeighedGoodsGroup});
    testPrompt().clear();
    {
        // The ReadOnlyPath guard lives only for the tap, inside this inner block.
        const ReadOnlyPath locked(QStringLiteral("terazi/TERAZI.TXT"));
        tap(window, "BitBtn7");
    }
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Error);
    // The message names the link in the working folder, not its target.
    EXPECT_EQ(lastMessage(),
              QStringLiteral("TERAZI.TXT dosyası yazılamadı:\n\"%1\" dosyası kaydedilemedi: dosyanın yazma izni yok.")
                  .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("TERAZI.TXT")))));
    // The target keeps the Domates-only contents: Biber, added just before, was not written.
    EXPECT_EQ(linked(), "2700001          Domates                     12,5\r\n");

    // The link leads to a FIFO (a scale program that reads a pipe): refused, never "başarılı", still a FIFO.
    ASSERT_TRUE(QFile::remove(QStringLiteral("TERAZI.TXT")));
    // A FIFO created in terazi, and the link is pointed at it.
    ASSERT_EQ(::mkfifo("terazi/TERAZI.FIFO", 0644), 0);
    ASSERT_EQ(::symlink("terazi/TERAZI.FIFO", "TERAZI.TXT"), 0);
    testPrompt().clear();
    tap(window, "BitBtn7");
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Error);
    EXPECT_EQ(lastMessage(),
              QStringLiteral("TERAZI.TXT dosyası yazılamadı:\n\"%1\" dosyası kaydedilemedi: bu ad bir "
                             "dosyanın değil, bir adlandırılmış borunun (FIFO) adı.")
                  .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("TERAZI.TXT")))));
    EXPECT_FALSE(lastMessage().contains(QStringLiteral("başarılı")));
    // lstat checks the entry itself, so it must still be a FIFO and not a regular file put in its
    // place.
    struct stat fifo;
    ASSERT_EQ(::lstat("terazi/TERAZI.FIFO", &fifo), 0);
    EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
    // QDir lists FIFOs only with the System filter. The other entry is the old TERAZI.TXT target,
    // and no temporary is left beside them.
    EXPECT_EQ(
        QDir(QStringLiteral("terazi")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        (QStringList{QStringLiteral("TERAZI.FIFO"), QStringLiteral("TERAZI.TXT")}));

    // Removes the link, then the folder with the FIFO and the old target.
    QFile::remove(QStringLiteral("TERAZI.TXT"));
    QDir(QStringLiteral("terazi")).removeRecursively();
}

TEST_F(SettingsWindowTest, TilesOpenTheirWindowsOverTheDisabledSettingsWindow)
{
    QWidget* window = open();
    struct Case
    {
        const char* tile;
        const char* opened;
        const char* control; // one of the window's own controls
    };
    // Each tile opens its own window. The settings window is disabled while that window is open
    // and enabled again after it closes, while the main window stays disabled throughout.
    for (const Case& c :
         {Case{"BitBtn8", "Formterazi", "BitBtn1"}, Case{"BitBtn4", "FormTASARIMDIZAYN", "sSpeedButton2"},
          Case{"BitBtn5", "formFiyatDegisiklikleri", "degistir"}, Case{"sSpeedButton9", "FormREKLAM", nullptr}}) {
        SCOPED_TRACE(c.opened);
        tap(window, c.tile);
        QWidget* opened = topLevel(c.opened);
        ASSERT_NE(opened, nullptr);
        // For FormREKLAM, only that it opens is checked.
        if (c.control) {
            EXPECT_NE(opened->findChild<QWidget*>(QLatin1String(c.control)), nullptr);
        }
        EXPECT_TRUE(opened->isEnabled());
        EXPECT_FALSE(window->isEnabled());
        EXPECT_FALSE(m_main->isEnabled());
        opened->close();
        flushDeletes();
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(m_main->isEnabled());
    }
    // No tile may show a prompt.
    EXPECT_TRUE(testPrompt().shown().isEmpty());
}

// The window manager's close of the settings window while its backup runs (the copy's check held until the program
// has the close, however long that takes on a busy machine): the backup stops as "İptal" stops it, the window says so,
// and closes.
TEST_F(SettingsWindowTest, DISABLED_TheWindowManagersCloseDuringTheBackup)
{
    // Needs the X11 platform, because the close comes from the window manager.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QWidget* window = open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, HangMs));
    WorkProgress::keepClosesUnderBoxes(); // before the watch below, which then sees the close first
    const DeleteWindowSeen arrived;
    std::atomic<bool> held = false;
    std::atomic<bool> taken = false;
    // Hook run when the backup's check starts. It marks held, then waits until taken becomes true
    // or HangMs passes, so the backup is paused while the close is delivered.
    database_detail::setBackupCheckStart([&] {
        held = true;
        QElapsedTimer waited;
        waited.start();
        while (!taken && waited.elapsed() < HangMs)
            QThread::msleep(5);
    });
    // Clears the hook even when an ASSERT returns early, so later tests run the backup without it.
    const auto unhook = qScopeGuard([] { database_detail::setBackupCheckStart({}); });
    bool asked = false;
    std::optional<CloseEventSeen> closeSeen; // made within the work, after its guard
    QTimer watch;
    // Polled every 20 ms. Once the hook holds, it starts watching the window for the close and
    // asks the window manager to close it; asked stops further requests after one succeeds.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (asked || !held)
            return;
        closeSeen.emplace(window, taken);
        asked = askWindowManagerToClose(window->winId());
    });
    watch.start(20);
    QTemporaryDir folder;
    testPrompt().setNextFileName(QDir(folder.path()).filePath(QStringLiteral("yedek.db")));
    tap(window, "BitBtn3");
    watch.stop();
    // Destroyed before the checks, so nothing watches the window after the tap returns.
    closeSeen.reset();
    EXPECT_TRUE(asked);
    EXPECT_GT(arrived.seen, 0);
    EXPECT_TRUE(taken) << "the close did not reach the window during the backup";
    // Deferred deletions are sent by hand because the close deletes the window later, and m_window
    // turns null once it is gone.
    EXPECT_TRUE(waitFor(
        [&] {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return m_window.isNull();
        },
        HangMs))
        << "the close was lost";
    // No file, hidden or not, is left in the target folder.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(lastMessage(), QStringLiteral("Yedekleme iptal edildi: yedek dosyası yazılmadı."));
}

TEST(SettingsWindowOnX11, TheWindowManagersCloseDuringTheBackupStopsItAndClosesTheWindow)
{
    // Runs the disabled test above, by suite and name, through the X11 helper.
    runDisabledTestOnX11("SettingsWindowTest", "TheWindowManagersCloseDuringTheBackup");
}
