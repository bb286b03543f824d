/*
 * Drives the real main window, TMdiForm, through the widgets it builds. The tests cover tile
 * placement per screen, tile colours read from ANASAYFABUTONLAR, tiles that open inside the MDI
 * area versus ones that open dialogs and disable the window, the colour menu, and the day summary
 * and exit questions. They also cover the background picture, the database connection editor, the
 * sign-in at start and the cashier lock. The fixture fakes a 1366 × 768 screen and clears stored
 * settings before each test, builds the form only when open() is called, and destroys it with
 * pending deferred deletes afterwards. Two X11-only close tests are kept DISABLED_ and run through
 * runDisabledTestOnX11.
 */
#include "ProgramDatabase.h"

#include "catalogue/logic/ProductExport.h"
#include "data/Sql.h"
#include "platform/ScreenMetrics.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "platform/ui/HomeTileButton.h"
#include "platform/ui/ProgramIcon.h"
#include "platform/ui/QtPrompt.h"
#include "platform/ui/WindowShape.h"
#include "platform/ui/WorkProgress.h"
#include "quicksale/HexaColorPicker.h"
#include "shell/Mdiunit.h"
#include "shell/logic/DatabaseConnection.h"
#include "support/FakePrinterSink.h"
#include "support/FakeSpreadsheetOpener.h"
#include "support/FifoWaitWatch.h"
#include "support/Hang.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"
#include "support/X11Display.h"
#include "users/logic/AccountStore.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QSqlQuery>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

using namespace karven;
using namespace karven::test;

namespace {

// Finds tile k's panel by its object name sPanel<k>, the same name the layout's tile table gives
// it.
QWidget* tile(QWidget* window, int k)
{
    return part(window, QStringLiteral("sPanel%1").arg(k));
}

HomeTileButton* tileButton(QWidget* window, int k)
{
    return part<HomeTileButton>(window, QStringLiteral("sSpeedButton%1").arg(k));
}

// This is not the negation of tilesHidden: with some tiles shown and some hidden, both return
// false.
bool tilesVisible(QWidget* window)
{
    for (int k = 0; k < kHomeTileCount; ++k) {
        if (!tile(window, k)->isVisible())
            return false;
    }
    return true;
}

bool tilesHidden(QWidget* window)
{
    for (int k = 0; k < kHomeTileCount; ++k) {
        if (tile(window, k)->isVisible())
            return false;
    }
    return true;
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Removing the settings file keeps stored values such as ResimYolu and VeritabaniYOLU from
        // leaking into the next test.
        QFile::remove(SettingsStore().filePath());
        // The default screen is 1366 wide; the colour editor test relies on that width.
        ScreenMetrics::setForTesting({QRect(0, 0, 1366, 768)});
    }

    void TearDown() override
    {
        // The form is destroyed first so that the windows it scheduled for deferred deletion are
        // flushed here, before the next test.
        form.reset();
        flushDeletes();
    }

    // Builds a new form for the current session and screen metrics, so they must be set before
    // calling open(). Calling it again destroys the previous form through the unique_ptr.
    TMdiForm* open()
    {
        form = std::make_unique<TMdiForm>(session);
        form->show();
        return form.get();
    }

    ProgramDatabase db;
    // Tests assign to session after open() and expect the open form to act on the new value.
    Session session;
    std::unique_ptr<TMdiForm> form;
};

} // namespace

TEST_F(MainWindowTest, TilesStandWhereTheScreenPutsThem)
{
    struct Case
    {
        QSize screen;
        int height;
        int rowTops[4];
    };
    // Expected tile height and row tops, the same values the layout test has for these two
    // screens.
    const Case cases[] = {{{1920, 1080}, 222, {46, 275, 504, 733}}, {{1366, 768}, 158, {33, 196, 359, 522}}};
    // Tile numbers in each row, left to right. This is the arrangement of the layout test's tile
    // table.
    const int rows[4][4] = {{0, 2, 12, 13}, {1, 5, 7, 14}, {4, 3, 6, 11}, {9, 8, 10, 15}};
    for (const Case& c : cases) {
        ScreenMetrics::setForTesting({QRect(QPoint(0, 0), c.screen)});
        TMdiForm* window = open();
        for (int row = 0; row < 4; ++row) {
            for (int k : rows[row]) {
                // Each case fakes its screen and calls open() again, which replaces the previous
                // form.
                EXPECT_EQ(tile(window, k)->geometry().top(), c.rowTops[row]) << c.screen.width() << " tile " << k;
                EXPECT_EQ(tile(window, k)->height(), c.height) << c.screen.width() << " tile " << k;
                // The speed button fills its panel exactly.
                EXPECT_EQ(tileButton(window, k)->size(), tile(window, k)->size());
            }
        }
        // "ÜRÜN SATIŞ POS": first row, second column (the column of "SATIŞ DETAY", right of the first).
        EXPECT_EQ(tileButton(window, 2)->text(), QStringLiteral("ÜRÜN SATIŞ\r\nPOS"));
        EXPECT_EQ(tile(window, 2)->x(), tile(window, 5)->x());
        EXPECT_GT(tile(window, 2)->x(), tile(window, 0)->geometry().right());
        EXPECT_LT(tile(window, 2)->geometry().right(), tile(window, 12)->x());
        // Each tile is clipped to its rounded rectangle.
        EXPECT_FALSE(tile(window, 2)->mask().contains(QPoint(0, 0)));
        EXPECT_TRUE(tile(window, 2)->mask().contains(tile(window, 2)->rect().center()));
    }
}

TEST_F(MainWindowTest, OneBadColourTextLeavesOnlyItsTileAtTheDesignColour)
{
    QStringList colours;
    for (int k = 0; k < kHomeTileCount; ++k)
        colours << QStringLiteral("BUTON%1 = '$00%2'")
                       .arg(k)
                       .arg(QString::number(0x10 * k + 0x0F, 16).rightJustified(6, u'0'));
    // BUTON7 appears twice in the SET list, and SQLite keeps the rightmost assignment, so tile 7
    // is left with the unreadable text.
    ProgramDatabase::exec(QStringLiteral("UPDATE ANASAYFABUTONLAR SET %1, BUTON7 = 'kirmizimsi' WHERE no = 1")
                              .arg(colours.join(QStringLiteral(", "))));
    TMdiForm* window = open();
    for (int k = 0; k < kHomeTileCount; ++k) {
        const QColor shown = tile(window, k)->palette().color(QPalette::Window);
        // $00BBGGRR: the low byte is red.
        const QColor expected = k == 7 ? QColor(33, 111, 197) : QColor(0x10 * k + 0x0F, 0, 0);
        EXPECT_EQ(shown, expected) << "tile " << k;
    }
    // Exactly one error is shown, naming the bad text, rather than one per tile.
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(testPrompt().texts().first().contains(QStringLiteral("kirmizimsi")));
}

TEST_F(MainWindowTest, BackOfficeTilesOpenInsideAndBringTheTilesBackWhenClosed)
{
    TMdiForm* window = open();
    // Tile 1 opens the customer card inside the MDI area, which hides all tiles and keeps the main
    // window enabled.
    QTest::mouseClick(tileButton(window, 1), Qt::LeftButton);
    EXPECT_TRUE(tilesHidden(window));
    auto* child = part(window, QStringLiteral("formMusteriKayit"));
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(child->parentWidget()->isMaximized());
    // The frame around it shows the program's icon, not the toolkit's.
    EXPECT_EQ(child->parentWidget()->windowIcon().pixmap(16).toImage(), programIcon().pixmap(16).toImage());
    EXPECT_NE(programIcon().pixmap(16).toImage(), QIcon().pixmap(16).toImage());
    // The absence of a mesajLabel shows that the opened child is the card and not a message form
    // with the same name.
    EXPECT_EQ(child->findChild<QLabel*>(QStringLiteral("mesajLabel")), nullptr) << "the customer card itself";
    EXPECT_TRUE(window->isEnabled());
    // butonAdiRENK records the tile last pressed, as a number in text.
    EXPECT_EQ(window->butonAdiRENK(), QStringLiteral("1"));

    QTest::mouseClick(part<QPushButton>(child, QStringLiteral("Kapat")), Qt::LeftButton);
    // The closed child is removed by deferred deletion, so it must be flushed before checking that
    // it is gone.
    flushDeletes();
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("formMusteriKayit")), nullptr);
    EXPECT_TRUE(tilesVisible(window));
    // With no child left, the MDI area hides and the tiles come back.
    EXPECT_FALSE(part(window, QStringLiteral("mdiArea"))->isVisible());
}

TEST_F(MainWindowTest, DialogLikeTilesKeepTheTilesAndDisableTheMainWindow)
{
    TMdiForm* window = open();
    struct Case
    {
        int tile;
        const char* window;
    };
    // These tiles open top-level windows instead of MDI children. The tiles stay visible, and the
    // main window is disabled until the window closes.
    for (const Case& c : {Case{6, "FormRAPORLAR"}, Case{8, "formUreticiBilgileriD"}, Case{10, "FormHakkinda"},
                          Case{14, "formKategoriBilgileriD"}, Case{11, "formSifreDegisimi"}}) {
        QTest::mouseClick(tileButton(window, c.tile), Qt::LeftButton);
        QWidget* dialog = topLevel(c.window);
        ASSERT_NE(dialog, nullptr) << c.window;
        EXPECT_TRUE(tilesVisible(window)) << c.window;
        EXPECT_FALSE(window->isEnabled()) << c.window;
        dialog->close();
        flushDeletes();
        EXPECT_TRUE(window->isEnabled()) << c.window;
    }
}

TEST_F(MainWindowTest, RightClickOrLongPressAsksForTheTileColourMenu)
{
    // A hold time of zero lets a held press end at the next turn of the event loop, without waiting.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int holdTime = hints->mousePressAndHoldInterval();
    // The interval is set to zero only while open() builds the window and restored straight after,
    // so the tile buttons built then see zero and the global hint is left as it was.
    hints->setMousePressAndHoldInterval(0);
    TMdiForm* window = open();
    hints->setMousePressAndHoldInterval(holdTime);
    auto* menu = part<QMenu>(window, QStringLiteral("PopupMenu1"));
    // A right click opens the colour menu, records the tile in butonAdiRENK and does not also run
    // tile 7's own action.
    QTest::mouseClick(tileButton(window, 7), Qt::RightButton);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(window->butonAdiRENK(), QStringLiteral("7"));
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("FormMasraflarGiderler")), nullptr); // no click followed
    QAction* item = menu->actions().first();
    EXPECT_EQ(item->text(), QStringLiteral("BUTON RENGİ DEĞİŞTİR"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QWidget* editor = topLevel("FormRENK_DEGISTIRME");
    ASSERT_NE(editor, nullptr);
    // Over the side picture, as far as the 1366 pixels of the screen let it.
    EXPECT_EQ(editor->x(), std::min(window->layout().colourEditorLeft, 1366 - editor->frameGeometry().width()));
    EXPECT_FALSE(window->isEnabled());
    editor->close();
    flushDeletes();
    EXPECT_TRUE(window->isEnabled());

    // A finger held on tile 3.
    QTest::mousePress(tileButton(window, 3), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu->isVisible());
    // The release after a long press opens nothing: the tiles stay visible and only the chosen
    // tile number is kept.
    QTest::mouseRelease(tileButton(window, 3), Qt::LeftButton);
    EXPECT_EQ(window->butonAdiRENK(), QStringLiteral("3"));
    EXPECT_TRUE(tilesVisible(window));
    menu->close();
}

TEST_F(MainWindowTest, TileColourEditorShowsEachPickAndStoresOnlyOnSave)
{
    TMdiForm* window = open();
    const QColor before = tile(window, 7)->palette().color(QPalette::Window);
    const auto openEditor = [&]() -> HexaColorPicker* {
        QTest::mouseClick(tileButton(window, 7), Qt::RightButton);
        auto* menu = part<QMenu>(window, QStringLiteral("PopupMenu1"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
        QWidget* editor = topLevel("FormRENK_DEGISTIRME");
        return editor ? part<HexaColorPicker>(editor, QStringLiteral("ColorBox1")) : nullptr;
    };
    // Raises the intensity to its maximum so that pure red is among the picker's cells, then
    // clicks that cell's centre. If no cell is pure red, nothing is clicked and the colour checks
    // after it fail.
    const auto pickRed = [](HexaColorPicker* picker) {
        picker->intensitySlider()->setValue(255);
        for (const HexaColorPicker::Cell& cell : picker->cells()) {
            if (cell.colour == QColor(255, 0, 0))
                QTest::mouseClick(picker, Qt::LeftButton, {}, cell.centre.toPoint());
        }
    };

    HexaColorPicker* picker = openEditor();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->selectedColor(), before);
    pickRed(picker);
    // Each pick is shown on the tile at once, before anything is saved.
    EXPECT_EQ(tile(window, 7)->palette().color(QPalette::Window), QColor(255, 0, 0));
    picker->window()->close();
    flushDeletes();
    // Closing without saving puts back the colour the tile had before the editor opened.
    EXPECT_EQ(tile(window, 7)->palette().color(QPalette::Window), before);
    EXPECT_TRUE(window->isEnabled());

    picker = openEditor();
    ASSERT_NE(picker, nullptr);
    pickRed(picker);
    // BitBtn1 saves the pick. Only then is the colour's name written to BUTON7, and the tile keeps
    // the new colour after the editor closes.
    QTest::mouseClick(part<QPushButton>(picker->window(), QStringLiteral("BitBtn1")), Qt::LeftButton);
    flushDeletes();
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("İşleminiz başarıyla gerçekleştirilmiştir."));
    EXPECT_EQ(ProgramDatabase::scalar(QStringLiteral("SELECT BUTON7 FROM ANASAYFABUTONLAR WHERE no = 1")).toString(),
              QStringLiteral("clRed"));
    EXPECT_EQ(tile(window, 7)->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(MainWindowTest, DaySummaryWithoutSalesTodaySaysSoAndOpensNothing)
{
    TMdiForm* window = open();
    // A sale dated yesterday does not count as today's, so the day summary shows its message and
    // opens nothing.
    ProgramDatabase::exec(QStringLiteral("INSERT INTO Satislar (SatisTarihi, ToplamTutar) VALUES (?, 10000)"),
                          {QDate::currentDate().addDays(-1).toString(Qt::ISODate)});
    QTest::mouseClick(tileButton(window, 12), Qt::LeftButton);
    EXPECT_EQ(testPrompt().texts(), QStringList{QStringLiteral("Bugün Satışınız bulunmamaktadır.")});
    EXPECT_TRUE(tilesVisible(window));

    ProgramDatabase::exec(QStringLiteral("INSERT INTO Satislar (SatisTarihi, ToplamTutar) VALUES (?, 10000)"),
                          {QDate::currentDate().toString(Qt::ISODate)});
    // Once a sale of today exists, the summary opens inside the MDI area, hiding the tiles. The
    // prompt count stays at one, so no second message follows.
    QTest::mouseClick(tileButton(window, 12), Qt::LeftButton);
    EXPECT_NE(window->findChild<QWidget*>(QStringLiteral("formBugununSatislari")), nullptr);
    EXPECT_TRUE(tilesHidden(window));
    EXPECT_EQ(testPrompt().texts().size(), 1);
}

TEST_F(MainWindowTest, ExitAsksFirst)
{
    TMdiForm* window = open();
    QSignalSpy ending(window, &TMdiForm::programEndRequested);
    // Scripted answers are consumed in order, one per question: the first exit is refused and the
    // second is accepted.
    testPrompt().setNextAnswer(false);
    QTest::mouseClick(tileButton(window, 15), Qt::LeftButton);
    EXPECT_EQ(ending.count(), 0);
    testPrompt().setNextAnswer(true);
    QTest::mouseClick(tileButton(window, 15), Qt::LeftButton);
    // programEndRequested is emitted only after the question is answered yes; the window does not
    // end the program itself.
    EXPECT_EQ(ending.count(), 1);
    ASSERT_EQ(testPrompt().shown().size(), 2);
    EXPECT_EQ(testPrompt().shown().at(1).kind, ScriptedPrompt::Kind::Question);
    EXPECT_EQ(testPrompt().shown().at(1).title, QStringLiteral("ÇIKIŞ"));
    EXPECT_EQ(testPrompt().shown().at(1).text, QStringLiteral("Çıkış Yapmak İstediğinizden Emin misiniz ?"));
}

TEST_F(MainWindowTest, BackgroundPictureFromTheSettingsWithoutHoldingUpTheStart)
{
    const QString missing = QStringLiteral("Arka Plan Resmi Silinmiş Veya Konumu Değiştirilmiş !");
    struct Case
    {
        const char* what;
        const char* file;
        std::function<void(const QString& path)> make;
        QSize shown; // empty: the message instead
    };
    // An empty expected size means the missing-picture message and an empty pixmap are expected
    // instead of a picture.
    const Case cases[] = {
        {"deleted", "silinmis.jpg", [](const QString&) {}, {}},
        // A reader that opened it would wait for a writer that never comes.
        {"a FIFO",
         "boru.jpg",
         [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         {}},
        {"a picture", "arka.png",
         [](const QString& path) {
             QImage picture(40, 30, QImage::Format_RGB32);
             picture.fill(Qt::green);
             ASSERT_TRUE(picture.save(path));
         },
         QSize(40, 30)},
    };
    for (const Case& c : cases) {
        const QString path = QDir::current().filePath(QString::fromLatin1(c.file));
        c.make(path);
        // The picture's path is stored in the settings before the window is built, which is when
        // the window reads it.
        ASSERT_TRUE(settings::ResimYolu.set(path));
        testPrompt().clear();

        // Should the window wait on the file, the FIFO gets a writer that lets it go on.
        std::optional<FifoWaitWatch> watch(path);
        TMdiForm* window = open();
        // The constructor must return without touching the file; the loading goes on while
        // backgroundLoading() is true.
        EXPECT_FALSE(watch->waitedOn()) << c.what << ": the window waited for the picture";

        // Waits, up to HangMs, for the loading to end, then checks that the reader did not block
        // on the pipe either. A FIFO is therefore reported like a missing file.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->backgroundLoading(); }, HangMs)) << c.what;
        EXPECT_FALSE(watch->waitedOn()) << c.what << ": the picture's reader waited on the file";
        watch.reset();
        const QPixmap pixmap = part<QLabel>(window, QStringLiteral("Image1"))->pixmap();
        if (c.shown.isEmpty()) {
            EXPECT_EQ(testPrompt().texts(), QStringList{missing}) << c.what;
            EXPECT_TRUE(pixmap.isNull()) << c.what;
        } else {
            EXPECT_TRUE(testPrompt().texts().isEmpty()) << c.what;
            EXPECT_EQ(pixmap.size(), c.shown) << c.what;
        }
        // The form is destroyed before the file is removed, so the next case starts with a fresh
        // window and a clean path.
        form.reset();
        QFile::remove(path);
    }
}

TEST_F(MainWindowTest, TheConnectionEditorShowsForTheAdministratorAndSwitchesSafely)
{
    // A cashier session: double-clicking the side picture must leave the connection editor hidden.
    session = Session{QStringLiteral("Ayşe"), QStringLiteral("Kasiyer 2")};
    TMdiForm* window = open();
    auto* picture = part<QLabel>(window, QStringLiteral("Image2"));
    auto* edit = part<QLineEdit>(window, QStringLiteral("Edit1"));
    auto* button = part<QPushButton>(window, QStringLiteral("Button1"));
    QTest::mouseDClick(picture, Qt::LeftButton);
    EXPECT_FALSE(edit->isVisible());

    // A default Session, not a cashier one, opens the editor. It shows the absolute path of the
    // database currently in use.
    session = Session{};
    QTest::mouseDClick(picture, Qt::LeftButton);
    ASSERT_TRUE(edit->isVisible());
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(edit->text(), QFileInfo(db.path()).absoluteFilePath());
    EXPECT_EQ(button->text(), QStringLiteral("veritabanını bağla"));

    edit->setText(QDir(db.folder()).filePath(QStringLiteral("yok.db")));
    // A path to a file that does not exist fails with an error. The open database and the stored
    // VeritabaniYOLU both stay as they were.
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Error);
    EXPECT_EQ(Database::filePath(), QFileInfo(db.path()).absoluteFilePath());
    EXPECT_EQ(settings::VeritabaniYOLU.value(), QString());

    const QString copy = db.makeDatabase(QStringLiteral("kopya.db"));
    edit->setText(copy);
    // A working copy is connected, reported, and stored as VeritabaniYOLU for the next start.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(testPrompt().texts().last(), QStringLiteral("VERİTABANI BAŞARILI BİR ŞEKİLDE BAĞLANTI."));
    EXPECT_EQ(Database::filePath(), QFileInfo(copy).absoluteFilePath());
    EXPECT_EQ(settings::VeritabaniYOLU.value(), copy);
}

TEST_F(MainWindowTest, AStoredPathThatFailsAtStartWarnsAndKeepsTheWorkingFoldersDatabase)
{
    const QString gone = QDir(db.folder()).filePath(QStringLiteral("tasindi.db"));
    ASSERT_TRUE(settings::VeritabaniYOLU.set(gone));
    // At start, a stored path that fails gives one warning. The database of the working folder
    // stays connected, and the edit still shows the failing path so it can be corrected.
    TMdiForm* window = open();
    ASSERT_EQ(testPrompt().shown().size(), 1);
    EXPECT_EQ(testPrompt().shown().first().kind, ScriptedPrompt::Kind::Warning);
    EXPECT_EQ(Database::filePath(), QFileInfo(db.path()).absoluteFilePath());
    EXPECT_EQ(part<QLineEdit>(window, QStringLiteral("Edit1"))->text(), gone);

    // A stored path that works is used without a message.
    form.reset();
    testPrompt().clear();
    const QString copy = db.makeDatabase(QStringLiteral("kopya.db"));
    ASSERT_TRUE(settings::VeritabaniYOLU.set(copy));
    // A new form with a working stored path connects to it without any message.
    open();
    EXPECT_TRUE(testPrompt().texts().isEmpty());
    EXPECT_EQ(Database::filePath(), QFileInfo(copy).absoluteFilePath());
}

TEST_F(MainWindowTest, StartUpWithoutAccountsSignsNobodyIn)
{
    TMdiForm* window = open();
    QSignalSpy ending(window, &TMdiForm::programEndRequested);
    session = Session{QStringLiteral("eski"), QStringLiteral("Yönetici")};
    // Timer1Timer is the start's sign-in step. It is called directly here instead of waiting for
    // the timer. With no account saved, it clears whatever session was set and asks for nothing.
    window->Timer1Timer();
    EXPECT_FALSE(session.isSignedIn());
    EXPECT_EQ(topLevel("formSifreGirisi"), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(ending.count(), 0);
}

TEST_F(MainWindowTest, ClosingTheSignInWithoutAnAccountEndsTheProgram)
{
    AccountStore accounts{HashCost::lowest()};
    ASSERT_TRUE(accounts.save(kAdministratorSlot, {QStringLiteral("yonetici"), QStringLiteral("1234"),
                                                   securityQuestions().first(), QStringLiteral("Pamuk")}));
    ProgramDatabase::exec(QStringLiteral("UPDATE Ureticiler SET Alan2 = 1 WHERE UreticiNo = 1"));
    TMdiForm* window = open();
    QSignalSpy ending(window, &TMdiForm::programEndRequested);
    // With an administrator account saved, the sign-in window opens and disables the main window.
    window->Timer1Timer();
    QWidget* signIn = topLevel("formSifreGirisi");
    ASSERT_NE(signIn, nullptr);
    EXPECT_FALSE(window->isEnabled());
    // The flag a crashed run left behind is cleared in the shop row.
    EXPECT_EQ(ProgramDatabase::scalar(QStringLiteral("SELECT Alan2 FROM Ureticiler WHERE UreticiNo = 1")).toInt(), 0);
    signIn->close();
    flushDeletes();
    // Closing the sign-in without signing in asks for the program's end exactly once.
    EXPECT_EQ(ending.count(), 1);
}

// A cashier works in the sale screen alone: whatever enables the main window during the cashier's run (a window that
// locked it closing, its lock let go early, the program's own enabling), it stays disabled and its tiles take no
// touch. The administrator's main window comes back with the lock's end.
TEST_F(MainWindowTest, ACashiersMainWindowStaysDisabledWhateverEnablesIt)
{
    // Three ways the main window can be enabled again. Each is run for a cashier and for an
    // administrator.
    const std::pair<const char*, std::function<void(TMdiForm*)>> roads[] = {
        {"a window that locked it closes",
         [](TMdiForm* window) {
             window->menuAcilisSifresiClick(); // "GÜVENLİK", as the tile opens it
             QWidget* locking = topLevel("formSifreDegisimi");
             ASSERT_NE(locking, nullptr);
             EXPECT_FALSE(window->isEnabled());
             locking->close();
             flushDeletes();
         }},
        {"a lock let go early",
         [](TMdiForm* window) {
             QWidget dialog(nullptr, Qt::Window);
             // Takes an opener lock with a dialog that never shows, and lets it go at once.
             OpenerLock::lock(window, &dialog)->release();
         }},
        {"the program enables it", [](TMdiForm* window) { window->setEnabled(true); }},
    };
    for (const bool cashier : {true, false}) {
        for (const auto& [road, enable] : roads) {
            SCOPED_TRACE(std::string(cashier ? "cashier: " : "administrator: ") + road);
            TMdiForm* window = open();
            // No account is saved, so this step signs nobody in. The session is then set by hand,
            // as a successful sign-in would leave it.
            window->Timer1Timer(); // the start's sign-in, done here: no account asks for it
            // Signed in, as the sign-in leaves it.
            session = cashier ? Session{QStringLiteral("Ayşe"), QStringLiteral("Kasiyer 2")}
                              : Session{QStringLiteral("patron"), QStringLiteral("Yönetici")};
            // Starts the window in the state the sign-in leaves: disabled for a cashier, enabled
            // for the administrator.
            window->setEnabled(!cashier);
            ASSERT_NO_FATAL_FAILURE(enable(window));
            // Whichever way was taken, a cashier's window must still be disabled afterwards and an
            // administrator's enabled.
            EXPECT_EQ(window->isEnabled(), !cashier);
            // The back office's tiles: "GÜVENLİK" opens its window only for the administrator.
            QTest::mouseClick(tileButton(window, 11), Qt::LeftButton);
            QWidget* opened = topLevel("formSifreDegisimi");
            // For a cashier the disabled window takes no click, so the GÜVENLİK window appears
            // only for the administrator.
            EXPECT_EQ(opened != nullptr, !cashier);
            if (opened)
                opened->close();
            // Each combination gets a fresh form, so one way's state cannot carry over to the
            // next.
            form.reset();
            flushDeletes();
        }
    }
}

namespace {

// Every row a statement gives takes a millisecond more while this lives: the whole list's read outlasts the moment
// its progress shows, on any machine.
class SlowRows
{
public:
    // sql::handle gives the raw sqlite3 handle behind the connection. If it is null, nothing is
    // registered and rows come at full speed.
    SlowRows() : m_handle(sql::handle(Database::connection()))
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, SQLITE_TRACE_ROW, &SlowRows::row, nullptr);
    }
    ~SlowRows()
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    // Copying is deleted because each copy's destructor would take off the one shared trace.
    SlowRows(const SlowRows&) = delete;
    SlowRows& operator=(const SlowRows&) = delete;

private:
    static int row(unsigned, void*, void*, void*)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }

    sqlite3* m_handle;
};

// Returns whether a prompt with this title has been shown within the given time. Each round
// processes events, runs eachRound if given, and performs pending deferred deletes before
// searching the whole prompt history, so a question shown in an earlier round still counts.
bool questionAskedWithin(const QString& title, int milliseconds, const std::function<void()>& eachRound = {})
{
    return waitFor(
        [&] {
            QCoreApplication::processEvents();
            if (eachRound)
                eachRound();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (const ScriptedPrompt::Shown& shown : testPrompt().shown()) {
                if (shown.title == title)
                    return true;
            }
            return false;
        },
        milliseconds);
}

} // namespace

// The main window's close through the window manager (its × or Alt+F4) while a back-office window inside it works
// on the whole product list (the export, the inventory, the labels), under the work's progress: the work stops, and
// the close then asks the ÇIKIŞ question, as Alt+F4 does after the work (and its box) is over; "Hayır" leaves the
// program running. No preview follows a stopped report.
TEST_F(MainWindowTest, DISABLED_TheMainWindowsCloseDuringTheProductListsWorkAndAfterIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QSqlQuery insert(Database::connection());
    // A recursive CTE inserts 3000 products named 'Ürün 1' to 'Ürün 3000', with barcodes '91' to
    // '93000'. That is enough rows for SlowRows to make each work outlast the moment its progress
    // appears.
    ASSERT_TRUE(insert.exec(QStringLiteral(
        "INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, BirimSatisFiyati2, GrupAdi, KategoriNo) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "SELECT 'Ürün ' || i, '9' || i, 123400, 123400, 'GENEL', 1 FROM n")));
    const FakeSpreadsheetOpener opener;
    TMdiForm* window = open();
    window->activateWindow();
    // The main window must be active before the work starts, so the window manager's close reaches
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, HangMs));
    QSignalSpy ending(window, &TMdiForm::programEndRequested);
    QTest::mouseClick(tileButton(window, 4), Qt::LeftButton);
    auto* list = part(window, QStringLiteral("formUrunBilgileriD"));
    ASSERT_NE(list, nullptr);
    const struct
    {
        const char* what;
        const char* button;
    } works[] = {{"the export", "BitBtnExcel"}, {"the inventory", "BitBtn6"}, {"the labels", "BitBtn2"}};
    for (const auto& work : works) {
        SCOPED_TRACE(work.what);
        testPrompt().clear();
        if (QLatin1String(work.button) == QLatin1String("BitBtn2")) {
            part<QAbstractItemView>(list, QStringLiteral("DBGrid1"))->selectAll();
            testPrompt().setNextAnswer(true); // "3.000 ürünün etiketi basılacak. Devam edilsin mi?"
        }
        testPrompt().setNextAnswer(false); // ÇIKIŞ: "Hayır"
        bool asked = false;
        bool stoppedByTheClose = false;
        bool previewShown = false;
        QTimer watch;
        // Once the progress shows, the work is held until the window manager has made it active and the close has
        // stopped the work, however long that takes on a busy machine.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && !qobject_cast<QProgressDialog*>(modal)) {
                previewShown = true; // a preview after a stopped work: closed, so the test goes on
                modal->close();
                return;
            }
            if (asked || !modal)
                return;
            asked = true;
            // Waits for the progress dialog to be active, then asks the window manager to close
            // the main window and holds the work until it stops.
            stoppedByTheClose = QTest::qWaitForWindowActive(modal, HangMs) &&
                                closeAndHoldTheWorkUntilItStops(window->winId(), modal->objectName());
        });
        watch.start(20);
        {
            // The slowing lasts only for the click, so the later checks and the next work's setup
            // run at full speed.
            const SlowRows slow;
            part<QAbstractButton>(list, QLatin1String(work.button))->click();
        }
        EXPECT_TRUE(asked);
        EXPECT_TRUE(stoppedByTheClose) << "the close did not stop the work";
        EXPECT_TRUE(questionAskedWithin(QStringLiteral("ÇIKIŞ"), HangMs)) << "the close was lost";
        watch.stop();
        EXPECT_FALSE(previewShown) << "the work was not stopped";
        if (QLatin1String(work.button) == QLatin1String("BitBtnExcel")) {
            // A stopped export must say so with the ExportCancelled message. On failure, all
            // prompt texts are printed joined by '|'.
            EXPECT_TRUE(testPrompt().texts().contains(ExportCancelled))
                << testPrompt().texts().join(u'|').toStdString();
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(ending.count(), 0);
    }

    // Alt+F4 once the export and its box are over: the main window has the keyboard again, and the close asks.
    testPrompt().clear();
    testPrompt().setNextAnswer(true); // ÇIKIŞ: "Evet"
    // This export runs to its end with no close, so its box is answered and the main window gets
    // the keyboard back.
    click(list, "BitBtnExcel");
    ASSERT_TRUE(waitFor(
        [&] {
            QCoreApplication::processEvents();
            return window->isActiveWindow();
        },
        HangMs));
    // Both Qt and the X server must agree that the main window is active before Alt+F4 is sent, or
    // the key could go elsewhere.
    ASSERT_TRUE(waitUntilActiveOnX11(window->winId()));
    AltF4 altF4;
    ASSERT_TRUE(altF4.press());
    // Alt+F4 is pressed again in each round if the first press was not taken, until the ÇIKIŞ
    // question shows. The queued "Evet" then ends the program once.
    EXPECT_TRUE(questionAskedWithin(QStringLiteral("ÇIKIŞ"), HangMs, [&] { altF4.pressAgainIfNotTaken(); }));
    EXPECT_EQ(ending.count(), 1);
}

TEST(MainWindowOnX11, ItsCloseDuringTheProductListsWorkStopsItAndAsksBeforeTheProgramEnds)
{
    // Hands the DISABLED_ test's suite and name to runDisabledTestOnX11, so it runs only where X11
    // is available.
    runDisabledTestOnX11("MainWindowTest", "TheMainWindowsCloseDuringTheProductListsWorkAndAfterIt");
}

// The main window's close through the window manager (its × through a pager, pressed again and again while the
// question shows) asks "ÇIKIŞ" once: "Hayır" answers every close given meanwhile, and the program goes on. Once the
// next close's "Evet" is given, the main window lets the end through: even Qt's quit(), which closes every window
// first, returns from the event loop. (The program's own end is checked on the real program, ProgramEndOnX11Test.)
TEST_F(MainWindowTest, DISABLED_ItsClosesWhileItsQuestionShowsAskOnceAndEvetEndsTheLoop)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QtPrompt boxes;
    // Real message boxes replace the scripted prompt for this test. The scope guard puts the
    // scripted prompt back even if an assertion returns early.
    Prompt::setPrompt(&boxes);
    const auto scripted = qScopeGuard([] { Prompt::setPrompt(&testPrompt()); });
    // Must come before DeleteWindowSeen is built, so that the watch sees every close first.
    WorkProgress::keepClosesUnderBoxes(); // before the test's own watch, which then sees every close first
    const DeleteWindowSeen seen;
    TMdiForm* window = open();
    // The queued connection lets quit() run from the event loop after the "Evet" click has
    // returned, not inside the close.
    QObject::connect(window, &TMdiForm::programEndRequested, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // Each "ÇIKIŞ" box is answered once the closes given under it have reached the program.
    bool yes = false;
    QList<QPointer<QMessageBox>> asked;
    int awaited = 0;
    QEventLoop firstAnswered;
    QTimer watch;
    // Acts only on an active, visible ÇIKIŞ box. For the first box it sends three more closes
    // while the box shows, and it answers only once all closes counted in awaited have reached the
    // program. A later box is answered once the closes seen so far are in.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->windowTitle() != QStringLiteral("ÇIKIŞ") || !box->isActiveWindow())
            return;
        if (!asked.contains(box)) {
            asked.append(box);
            awaited = seen.seen;
            if (asked.size() == 1) {
                for (int i = 0; i < 3; ++i)
                    ASSERT_TRUE(askWindowManagerToClose(window->winId()));
                awaited += 3;
            }
        }
        if (seen.seen < awaited)
            return;
        if (asked.size() == 1 && !yes) {
            // Closes held while it showed and kept would come back at once, well before this.
            QTimer::singleShot(1000, &firstAnswered, &QEventLoop::quit);
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == (yes ? QStringLiteral("Evet") : QStringLiteral("Hayır")))
                button->click();
        }
    });
    watch.start(20);

    ASSERT_TRUE(askWindowManagerToClose(window->winId()));
    firstAnswered.exec();
    EXPECT_EQ(asked.size(), 1) << "a question for each close";
    EXPECT_TRUE(window->isVisible());

    yes = true;
    QTimer::singleShot(0, window, [&] { ASSERT_TRUE(askWindowManagerToClose(window->winId())); });
    QTimer hanging;
    hanging.setSingleShot(true);
    // If the program never ends, exit(1) after a minute makes exec() return 1 instead of hanging
    // the run.
    QObject::connect(&hanging, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    hanging.start(60000);
    EXPECT_EQ(QApplication::exec(), 0) << "the program did not end";
    // The second close asks exactly once more, and its "Evet" ends the loop with code 0.
    EXPECT_EQ(asked.size(), 2);
}

TEST(MainWindowOnX11, ItsClosesWhileItsQuestionShowsAskOnceAndEvetEndsTheLoop)
{
    runDisabledTestOnX11("MainWindowTest", "ItsClosesWhileItsQuestionShowsAskOnceAndEvetEndsTheLoop");
}
