// The program's end as a shop meets it: the real program on an X server with a window manager, ended with real
// clicks and keys. "Evet" ends the process (its event loop returned and what follows it ran: the exit code is the
// loop's), by the "ÇIKIŞ" tile, by the window manager's close of the main window and by a signed-in cashier's
// "KAPAT"; "Hayır" keeps it. What the program started goes with it, and the shop is free for the next start.
#include "data/Database.h"
#include "platform/Settings.h"
#include "platform/SettingsStore.h"
#include "sale/logic/SaleScreenLayout.h"
#include "shell/logic/MainWindowLayout.h"
#include "users/logic/AccountStore.h"

#include "support/ChildProcesses.h"
#include "support/CostlyPictures.h"
#include "support/WindowManagerClose.h"
#include "support/X11Display.h"
#include "support/db/ShopSeed.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace karven;
using namespace karven::test;

namespace {

const QString kBarcode = QStringLiteral("8690000000001");
constexpr int Deadline = 30000; // only against hanging

// Whether the program runs on with its window shown. A search of the window tree fails now and then while a
// window it walks goes (the box just answered), so a window not found is looked for again.
bool stillShown(QProcess& program, quint64 window)
{
    bool ended = false;
    const auto listed = [&] {
        return xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QStringLiteral("^KARVEN$")})
            .split(u'\n')
            .contains(QString::number(window));
    };
    return waitFor([&] { return (ended = program.waitForFinished(0)) || listed(); }, Deadline) && !ended;
}

void press(const char* key)
{
    ASSERT_TRUE(xdotoolDid({QStringLiteral("key"), QLatin1String(key)}));
}

void clickIn(quint64 window, const QRect& rect)
{
    ASSERT_TRUE(clickInX11Window(window, rect));
}

bool running(qint64 pid, const char* program)
{
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(program);
}

// A shop in a folder of its own, with its settings beside it, and the program started there on this display.
class Shop
{
public:
    enum Option { Accounts = 1, HeldPictureDecoder = 2 };

    explicit Shop(int options)
    {
        const QDir folder(m_folder.path());
        m_db = folder.filePath(QStringLiteral("veritabani.db"));
        QString error;
        EXPECT_TRUE(Database::create(m_db, &error)) << error.toStdString();
        const QString connection = QStringLiteral("program-end-shop");
        {
            const OpenResult opened = Database::open(m_db, connection);
            EXPECT_TRUE(opened.ok()) << opened.error.toStdString();
            ShopSeed(opened.db)
                .product(QStringLiteral("ÇAY"))
                .barcode(kBarcode)
                .price(Currency::fromRaw(125000))
                .group(QStringLiteral("GENEL"), 1)
                .stock(Currency::fromRaw(100000))
                .add();
        }
        Database::close(connection);

        const QString config = folder.filePath(QStringLiteral("ayarlar"));
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        const QString testSettings = SettingsStore::configDirectory();
        SettingsStore::setConfigDirectory(config);
        if (options & Accounts) {
            AccountStore accounts{HashCost::lowest()};
            const QString question = securityQuestions().first();
            EXPECT_TRUE(accounts.save(kAdministratorSlot, {QStringLiteral("patron"), QStringLiteral("patron-parola"),
                                                           question, QStringLiteral("Pamuk")}) &&
                        accounts.save(1, {QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"), question,
                                          QStringLiteral("Pamuk")}));
        }
        m_program = QStringLiteral(KARVEN_BIN_DIR "/karven");
        if (options & HeldPictureDecoder) {
            // The receipt prints a picture, decoded beside the window from the start by a decoder of the program's
            // folder: here one that never answers, using a little processor time now and then as one at work does.
            // It stops once the test's folder is gone: one left by a program killed at a test's end does not stay.
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(Qt::black);
            EXPECT_TRUE(logo.save(folder.filePath(QStringLiteral("logo.png"))));
            QFile receipt(folder.filePath(QStringLiteral("logolu.sablon")));
            EXPECT_TRUE(receipt.open(QIODevice::WriteOnly) &&
                        receipt.write(pictureReceiptTemplate(QStringLiteral("logo.png"), {}).toUtf8()) > 0);
            EXPECT_TRUE(settings::FisTasarim.set(QStringLiteral("logolu.sablon")));
            EXPECT_TRUE(folder.mkdir(QStringLiteral("program")));
            const QString program = folder.filePath(QStringLiteral("program/karven"));
            // The program's folder is the one it was started from: a link to it there, or a copy.
            EXPECT_TRUE(::link(QFile::encodeName(m_program).constData(), QFile::encodeName(program).constData()) == 0 ||
                        QFile::copy(m_program, program));
            m_program = program;
            QFile decoder(folder.filePath(QStringLiteral("program/karven-picture")));
            EXPECT_TRUE(decoder.open(QIODevice::WriteOnly) &&
                        decoder.write("#!/bin/sh\n"
                                      "while [ -e \"$0\" ]; do\n"
                                      "    i=0; while [ $i -lt 20000 ]; do i=$((i + 1)); done; sleep 0.5\n"
                                      "done\n") > 0);
            decoder.close();
            EXPECT_TRUE(decoder.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        SettingsStore::setConfigDirectory(testSettings);
    }

    QString dbPath() const { return m_db; }

    QProcess& start() { return m_processes.start(m_program, {}, m_env, m_folder.path()); }

private:
    QTemporaryDir m_folder;
    QString m_db;
    QString m_program;
    QProcessEnvironment m_env;
    Processes m_processes; // ended before the folder goes
};

// The till (sale screen) and the main window under it, once both show; false when they do not.
bool tillAndMainWindow(quint64* till, quint64* main)
{
    *till = waitForX11Window(QStringLiteral("POS"), Deadline);
    *main = waitForX11Window(QStringLiteral("^KARVEN$"), Deadline);
    return *till != 0 && *main != 0;
}

// The administrator's "KAPAT" on the till, "Evet": the till goes, the main window shows.
void closeTheTill(quint64 till, quint64 main)
{
    clickIn(till, saleScreenLayout(x11ScreenSize()).Button3);
    ASSERT_NE(boxWithTheKeyboard(QStringLiteral("KARVEN"), {till, main}, Deadline), 0u) << "no question on the till";
    press("Return");
    ASSERT_TRUE(waitFor([] { return visibleX11Windows(QStringLiteral("POS")).isEmpty(); }, Deadline));
}

} // namespace

TEST(ProgramEnd, DISABLED_TheExitTileEndsTheProgramWithWhatItStarted)
{
    Shop shop(Shop::HeldPictureDecoder);
    QProcess& program = shop.start();
    quint64 till = 0;
    quint64 main = 0;
    ASSERT_TRUE(tillAndMainWindow(&till, &main)) << program.readAllStandardError().toStdString();
    QList<int> decoders;
    ASSERT_TRUE(waitFor(
        [&] {
            decoders = childProcesses(program.processId());
            return !decoders.isEmpty();
        },
        Deadline))
        << "the receipt's picture was not being decoded";
    ASSERT_NO_FATAL_FAILURE(closeTheTill(till, main));

    const QRect exitTile = mainWindowLayout(x11ScreenSize()).tile(15).rect;
    clickIn(main, exitTile);
    ASSERT_NE(boxWithTheKeyboard(QStringLiteral("ÇIKIŞ — KARVEN"), {main}, Deadline), 0u) << "ÇIKIŞ asked nothing";
    press("Escape"); // "Hayır"
    ASSERT_TRUE(waitFor([] { return visibleX11Windows(QStringLiteral("ÇIKIŞ")).isEmpty(); }, Deadline));
    EXPECT_TRUE(stillShown(program, main)) << "\"Hayır\" ended the program";

    clickIn(main, exitTile);
    ASSERT_NE(boxWithTheKeyboard(QStringLiteral("ÇIKIŞ — KARVEN"), {main}, Deadline), 0u)
        << "the program did not answer";
    press("Return"); // "Evet"
    expectProgramEnded(program, Deadline);
    for (const int decoder : std::as_const(decoders))
        EXPECT_FALSE(running(decoder, "karven-picture")) << "the picture decoder outlived the program";

    // The shop is free: the next start shows the till.
    QProcess& next = shop.start();
    EXPECT_TRUE(waitFor([&] { return !visibleX11Windows(QStringLiteral("POS")).isEmpty() || next.waitForFinished(0); },
                        Deadline));
    EXPECT_EQ(next.state(), QProcess::Running) << next.readAllStandardError().toStdString();
}

TEST(ProgramEnd, DISABLED_TheWindowManagersCloseOfTheMainWindowAsksOnceAndEvetEndsTheProgram)
{
    for (const bool altF4 : {false, true}) {
        SCOPED_TRACE(altF4 ? "Alt+F4" : "the window manager's close (a pager's ×)");
        Shop shop(0);
        QProcess& program = shop.start();
        quint64 till = 0;
        quint64 main = 0;
        ASSERT_TRUE(tillAndMainWindow(&till, &main)) << program.readAllStandardError().toStdString();
        if (altF4) {
            ASSERT_NO_FATAL_FAILURE(closeTheTill(till, main));
            ASSERT_TRUE(waitFor([&] { return focusedX11Window() == main; }, Deadline));
            press("alt+F4");
        } else {
            // The main window lies under the till; closed through the window manager, pressed again while its
            // question shows: "Hayır" answers them all.
            ASSERT_TRUE(askWindowManagerToClose(main));
            ASSERT_NE(boxWithTheKeyboard(QStringLiteral("ÇIKIŞ — KARVEN"), {main, till}, Deadline), 0u);
            ASSERT_TRUE(askWindowManagerToClose(main));
            ASSERT_TRUE(askWindowManagerToClose(main));
            // Both closes gone to the program before the key: openbox, slow on a busy machine, would otherwise send
            // them after "Hayır", and they would ask anew, as closes given then do.
            ASSERT_TRUE(windowManagerCaughtUp());
            press("Escape"); // "Hayır"
            ASSERT_TRUE(waitFor([] { return visibleX11Windows(QStringLiteral("ÇIKIŞ")).isEmpty(); }, Deadline));
            EXPECT_TRUE(stillShown(program, main)) << "\"Hayır\" ended the program";
            ASSERT_TRUE(askWindowManagerToClose(main));
        }
        ASSERT_NE(boxWithTheKeyboard(QStringLiteral("ÇIKIŞ — KARVEN"), {main, till}, Deadline), 0u)
            << "the close asked nothing";
        press("Return"); // "Evet"
        expectProgramEnded(program, Deadline);
    }
}

TEST(ProgramEnd, DISABLED_ASignedInCashiersKapatAndTheSignInsCloseEndTheProgram)
{
    Shop shop(Shop::Accounts);
    QProcess& program = shop.start();
    const auto focusedName = [] { return x11WindowName(focusedX11Window()); };
    ASSERT_TRUE(waitFor([&] { return focusedName().contains(QStringLiteral("ifre Giri")); }, Deadline))
        << "no sign-in: " << program.readAllStandardError().toStdString();
    // "Kasiyer 1" from the type list (choosing a type moves on to the password box), its password, Enter.
    for (const char* key : {"Down", "shift+Tab", "shift+Tab", "Down"})
        press(key);
    ASSERT_TRUE(xdotoolDid(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("kasa1-parola")}));
    press("Return");
    ASSERT_TRUE(waitFor(
        [&] {
            return scalarInFile(shop.dbPath(), QStringLiteral("SELECT Alan1 FROM Ureticiler WHERE UreticiNo = 1"))
                       .toInt() == 1;
        },
        Deadline))
        << "cashier 1 was not signed in";
    ASSERT_TRUE(waitFor([&] { return focusedName().contains(QStringLiteral("POS")); }, Deadline));
    const quint64 till = focusedX11Window();
    // A sale under way, given up by the end.
    ASSERT_TRUE(xdotoolDid({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), kBarcode}));
    press("Return");
    const auto cartLines = [&] {
        return scalarInFile(shop.dbPath(), QStringLiteral("SELECT count(*) FROM GeciciSatilanUrunler")).toInt();
    };
    ASSERT_TRUE(waitFor([&] { return cartLines() == 1; }, Deadline));

    const quint64 main = visibleX11Windows(QStringLiteral("^KARVEN$")).value(0);
    clickIn(till, saleScreenLayout(x11ScreenSize()).Button3);
    // "Programı Kapatmak İstediğinizden Emin misiniz ?"
    ASSERT_NE(boxWithTheKeyboard(QStringLiteral("KARVEN"), {till, main}, Deadline), 0u);
    press("Return"); // "Evet"
    expectProgramEnded(program, Deadline);
    EXPECT_EQ(scalarInFile(shop.dbPath(), QStringLiteral("SELECT Alan1 FROM Ureticiler WHERE UreticiNo = 1")).toInt(),
              0)
        << "the cashier is still signed in";
    EXPECT_EQ(cartLines(), 0);

    // The shop is free: the next start asks who signs in. Its window closed otherwise than by "Giriş" (Alt+F4) is
    // the start's way out: that ends the program too.
    QProcess& next = shop.start();
    ASSERT_TRUE(waitFor([&] { return focusedName().contains(QStringLiteral("ifre Giri")) || next.waitForFinished(0); },
                        Deadline));
    ASSERT_EQ(next.state(), QProcess::Running) << next.readAllStandardError().toStdString();
    press("alt+F4");
    expectProgramEnded(next, Deadline);
}

TEST(ProgramEndOnX11, TheExitTileEndsTheProgramWithWhatItStarted)
{
    runDisabledTestOnX11("ProgramEnd", "TheExitTileEndsTheProgramWithWhatItStarted");
}

TEST(ProgramEndOnX11, TheWindowManagersCloseOfTheMainWindowAsksOnceAndEvetEndsTheProgram)
{
    runDisabledTestOnX11("ProgramEnd", "TheWindowManagersCloseOfTheMainWindowAsksOnceAndEvetEndsTheProgram");
}

TEST(ProgramEndOnX11, ASignedInCashiersKapatAndTheSignInsCloseEndTheProgram)
{
    runDisabledTestOnX11("ProgramEnd", "ASignedInCashiersKapatAndTheSignInsCloseEndTheProgram");
}
