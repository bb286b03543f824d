// The till's and the main window's closes through the window system, as a shop meets them: the real program on an X
// server with openbox at the smallest screen a shop has, closed with Alt+F4 and a panel's close, answered with real
// keys, and a scanner typing after each answer. The till's close is KAPAT's (its question for the signed-in account);
// the main window's close asks "ÇIKIŞ" above the till while the till shows; a cashier's main window is never usable.
#include "data/Database.h"
#include "platform/SettingsStore.h"
#include "shell/logic/MainWindowLayout.h"
#include "users/logic/AccountStore.h"

#include "support/WindowManagerClose.h"
#include "support/X11Display.h"
#include "support/db/ShopSeed.h"
#include "support/db/TestDatabase.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace karven;
using namespace karven::test;

namespace {

const QString kBarcode = QStringLiteral("8690000000001");
constexpr int Deadline = 30000; // only against hanging
constexpr QSize SmallestScreen{1024, 768};

// Whether the window manager stacks box above window, once it has put the box in its list.
bool stackedAboveOnceListed(quint64 box, quint64 window)
{
    waitFor([&] { return stackedX11Windows().contains(box); }, Deadline);
    return stackedAbove(box, window);
}

void press(const char* key)
{
    ASSERT_TRUE(xdotoolDid({QStringLiteral("key"), QLatin1String(key)}));
}

void typeText(const QString& text)
{
    ASSERT_TRUE(xdotoolDid({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text}));
}

void clickIn(quint64 window, const QRect& rect)
{
    ASSERT_TRUE(clickInX11Window(window, rect));
}

// A shop in a folder of its own with one product, an administrator and cashier 1, its settings beside it; the
// program started there on this display.
class Shop
{
public:
    enum class Account { Administrator, Cashier };

    Shop()
    {
        const QDir folder(m_folder.path());
        m_db = folder.filePath(QStringLiteral("veritabani.db"));
        QString error;
        EXPECT_TRUE(Database::create(m_db, &error)) << error.toStdString();
        {
            const OpenResult opened = Database::open(m_db, QStringLiteral("till-close-shop"));
            EXPECT_TRUE(opened.ok()) << opened.error.toStdString();
            ShopSeed(opened.db)
                .product(QStringLiteral("ÇAY"))
                .barcode(kBarcode)
                .price(Currency::fromRaw(125000))
                .group(QStringLiteral("GENEL"), 1)
                .stock(Currency::fromRaw(1000000))
                .add();
        }
        Database::close(QStringLiteral("till-close-shop"));

        const QString config = folder.filePath(QStringLiteral("ayarlar"));
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        const QString testSettings = SettingsStore::configDirectory();
        SettingsStore::setConfigDirectory(config);
        AccountStore accounts{HashCost::lowest()};
        const QString question = securityQuestions().first();
        EXPECT_TRUE(accounts.save(kAdministratorSlot, {QStringLiteral("patron"), QStringLiteral("patron-parola"),
                                                       question, QStringLiteral("Pamuk")}) &&
                    accounts.save(1, {QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"), question,
                                      QStringLiteral("Pamuk")}));
        SettingsStore::setConfigDirectory(testSettings);
    }

    QVariant scalar(const QString& sql) const { return scalarInFile(m_db, sql); }

    int cartLines() const { return scalar(QStringLiteral("SELECT count(*) FROM GeciciSatilanUrunler")).toInt(); }
    bool cashierSignedIn() const
    {
        return scalar(QStringLiteral("SELECT Alan1 FROM Ureticiler WHERE UreticiNo = 1")).toInt() == 1;
    }

    // Starts the program and signs the account in with the keyboard, as a cashier does: the type list has the focus,
    // and choosing a type moves on to the password box. Once the till has the keyboard, its window and the main
    // window under it.
    QProcess& start(Account account, quint64* till, quint64* main)
    {
        QProcess& program = m_processes.start(QStringLiteral(KARVEN_BIN_DIR "/karven"), {}, m_env, m_folder.path());
        EXPECT_TRUE(program.waitForStarted(Deadline));
        const auto focusedName = [] { return x11WindowName(focusedX11Window()); };
        EXPECT_TRUE(waitFor([&] { return focusedName().contains(QStringLiteral("ifre Giri")); }, Deadline))
            << "no sign-in: " << program.readAllStandardError().toStdString();
        const bool cashier = account == Account::Cashier;
        const QStringList keys = cashier ? QStringList{QStringLiteral("Down"), QStringLiteral("shift+Tab"),
                                                       QStringLiteral("shift+Tab"), QStringLiteral("Down")}
                                         : QStringList{QStringLiteral("Down")};
        for (const QString& key : keys)
            EXPECT_TRUE(xdotoolDid({QStringLiteral("key"), key}));
        typeText(cashier ? QStringLiteral("kasa1-parola") : QStringLiteral("patron-parola"));
        press("Return");
        if (cashier) {
            EXPECT_TRUE(waitFor([&] { return cashierSignedIn(); }, Deadline)) << "cashier 1 was not signed in";
        }
        EXPECT_TRUE(waitFor([&] { return focusedName().contains(QStringLiteral("POS")); }, Deadline))
            << "the till did not get the keyboard: " << program.readAllStandardError().toStdString();
        *till = focusedX11Window();
        *main = waitForX11Window(QStringLiteral("^KARVEN$"), Deadline);
        return program;
    }

    struct Run
    {
        QProcess* program = nullptr;
        quint64 till = 0;
        quint64 main = 0;
    };

    // The program started and signed in (start()) with a sale under way: one line scanned into the cart.
    Run startSelling(Account account)
    {
        Run run;
        run.program = &start(account, &run.till, &run.main);
        EXPECT_TRUE(run.till != 0 && run.main != 0);
        EXPECT_TRUE(scanLands(1)) << "the first scan did not land in the cart";
        return run;
    }

    // A scan into whatever has the keyboard, as a scanner types it; whether the cart then holds lines lines.
    bool scanLands(int lines) const
    {
        typeText(kBarcode);
        press("Return");
        return waitFor([&] { return cartLines() == lines; }, Deadline);
    }

private:
    QTemporaryDir m_folder;
    QString m_db;
    QProcessEnvironment m_env;
    Processes m_processes; // ended before the folder goes
};

// The window manager's close of window, by Alt+F4 on it (it has the keyboard) or by a panel's close.
enum class Close { AltF4, Panel };

void closeThroughTheWindowManager(quint64 window, Close how)
{
    if (how == Close::Panel) {
        ASSERT_TRUE(askWindowManagerToClose(window));
        return;
    }
    ASSERT_TRUE(waitUntilActiveOnX11(window));
    press("alt+F4");
}

const char* nameOf(Close how)
{
    return how == Close::AltF4 ? "Alt+F4" : "a panel's close";
}

// The till's close through the window manager: KAPAT's question (titled "KARVEN") above the till, with the keyboard.
quint64 tillsQuestion(quint64 till, quint64 main, Close how)
{
    closeThroughTheWindowManager(till, how);
    const quint64 box = boxWithTheKeyboard(QStringLiteral("KARVEN"), {till, main}, Deadline);
    EXPECT_NE(box, 0u) << nameOf(how) << " of the till asked nothing";
    EXPECT_TRUE(box == 0 || stackedAboveOnceListed(box, till)) << "the question is under the till";
    return box;
}

// "Hayır" (Esc) to the box; once it has gone, the keyboard is back in window (unless 0), where the next scan types.
void answerHayir(quint64 box, quint64 window)
{
    press("Escape");
    ASSERT_TRUE(waitFor([&] { return !visibleX11Windows(QStringLiteral(".")).contains(box); }, Deadline));
    ASSERT_TRUE(window == 0 || waitFor([&] { return focusedX11Window() == window; }, Deadline))
        << "the keyboard did not come back to " << x11WindowName(window).toStdString();
}

} // namespace

TEST(TillClose, DISABLED_TheAdministratorsCloseOfTheTillIsKapat)
{
    Shop shop;
    Shop::Run run = shop.startSelling(Shop::Account::Administrator);
    ASSERT_FALSE(::testing::Test::HasFailure());
    QProcess& program = *run.program;
    const quint64 till = run.till;
    const quint64 main = run.main;

    int lines = 1;
    for (const Close how : {Close::AltF4, Close::Panel}) {
        SCOPED_TRACE(nameOf(how));
        const quint64 box = tillsQuestion(till, main, how);
        ASSERT_NE(box, 0u);
        keepScreenPicture(QStringLiteral("yonetici-kapat-sorusu"));
        ASSERT_NO_FATAL_FAILURE(answerHayir(box, till));
        EXPECT_EQ(visibleX11Windows(QStringLiteral("POS")), QList<quint64>{till}) << "\"Hayır\" closed the till";
        EXPECT_EQ(shop.cartLines(), lines) << "\"Hayır\" emptied the cart";
        EXPECT_TRUE(shop.scanLands(++lines)) << "the scan after \"Hayır\" did not land in the cart";
    }

    // "Evet": the till goes, its cart with it, and the main window is in front and usable: its sale tile opens the
    // till again for the next sale.
    ASSERT_NE(tillsQuestion(till, main, Close::AltF4), 0u);
    press("Return");
    ASSERT_TRUE(waitFor([] { return visibleX11Windows(QStringLiteral("POS")).isEmpty(); }, Deadline));
    EXPECT_EQ(shop.cartLines(), 0);
    EXPECT_FALSE(program.waitForFinished(0)) << "the administrator's \"Evet\" ended the program";
    clickIn(main, mainWindowLayout(x11ScreenSize()).tile(2).rect);
    ASSERT_TRUE(waitFor([] { return x11WindowName(focusedX11Window()).contains(QStringLiteral("POS")); }, Deadline))
        << "the main window's sale tile did not open the till";
    EXPECT_TRUE(shop.scanLands(1));
}

TEST(TillClose, DISABLED_ACashiersTillClosesOnlyByKapatsQuestionAndTheMainWindowStaysDisabled)
{
    Shop shop;
    Shop::Run run = shop.startSelling(Shop::Account::Cashier);
    ASSERT_FALSE(::testing::Test::HasFailure());
    QProcess& program = *run.program;
    const quint64 till = run.till;
    const quint64 main = run.main;

    const quint64 box = tillsQuestion(till, main, Close::AltF4);
    ASSERT_NE(box, 0u);
    keepScreenPicture(QStringLiteral("kasiyer-kapat-sorusu"));
    ASSERT_NO_FATAL_FAILURE(answerHayir(box, till));
    EXPECT_EQ(shop.cartLines(), 1) << "\"Hayır\" emptied the cart";
    EXPECT_TRUE(shop.cashierSignedIn());
    EXPECT_TRUE(shop.scanLands(2)) << "the scan after \"Hayır\" did not land in the cart";

    // The till put away by a panel (minimised) leaves the main window in sight, but not usable: its "GÜVENLİK" tile
    // opens nothing. The close of the main window that follows is handled after the touch: once its question shows,
    // the touch's window would be there.
    ASSERT_TRUE(xdotoolDid({QStringLiteral("windowminimize"), QString::number(till)}));
    ASSERT_TRUE(waitFor([&] { return !visibleX11Windows(QStringLiteral("POS")).contains(till); }, Deadline));
    clickIn(main, mainWindowLayout(x11ScreenSize()).tile(11).rect);
    ASSERT_TRUE(askWindowManagerToClose(main));
    const quint64 exitQuestion = boxWithTheKeyboard(QStringLiteral("ÇIKIŞ — KARVEN"), {till, main}, Deadline);
    ASSERT_NE(exitQuestion, 0u) << "the main window's close asked nothing";
    keepScreenPicture(QStringLiteral("kasiyer-ana-pencere-kapali"));
    EXPECT_TRUE(visibleX11Windows(QStringLiteral("ifre")).isEmpty()) << "the cashier opened a back-office window";
    ASSERT_NO_FATAL_FAILURE(answerHayir(exitQuestion, 0));
    ASSERT_TRUE(xdotoolDid({QStringLiteral("windowactivate"), QString::number(till)}));
    ASSERT_TRUE(waitFor([&] { return focusedX11Window() == till; }, Deadline));
    EXPECT_TRUE(shop.scanLands(3)) << "the scan back at the till did not land in the cart";

    // "Evet" to the till's close is KAPAT's: the cashier signed out, the sale given up, the program ended.
    ASSERT_NE(tillsQuestion(till, main, Close::Panel), 0u);
    press("Return");
    expectProgramEnded(program, Deadline);
    EXPECT_FALSE(shop.cashierSignedIn());
    EXPECT_EQ(shop.cartLines(), 0);
}

// The main window's close while the till shows asks "ÇIKIŞ" on the till, above it, where the cashier sees it: "Hayır"
// leaves the till taking scans; "Evet" ends the program and keeps the till's cart for the next start, which shows it.
TEST(TillClose, DISABLED_TheMainWindowsCloseAsksAboveTheTillAndEvetKeepsTheCart)
{
    for (const Shop::Account account : {Shop::Account::Cashier, Shop::Account::Administrator}) {
        const bool cashier = account == Shop::Account::Cashier;
        SCOPED_TRACE(cashier ? "cashier" : "administrator");
        Shop shop;
        Shop::Run run = shop.startSelling(account);
        ASSERT_FALSE(::testing::Test::HasFailure());
        QProcess& program = *run.program;
        const quint64 till = run.till;
        const quint64 main = run.main;

        ASSERT_TRUE(askWindowManagerToClose(main));
        const quint64 box = boxWithTheKeyboard(QStringLiteral("ÇIKIŞ — KARVEN"), {till, main}, Deadline);
        ASSERT_NE(box, 0u) << "the main window's close asked nothing";
        EXPECT_TRUE(stackedAboveOnceListed(box, till)) << "the question is under the till";
        keepScreenPicture(cashier ? QStringLiteral("kasiyer-cikis-sorusu") : QStringLiteral("yonetici-cikis-sorusu"));
        ASSERT_NO_FATAL_FAILURE(answerHayir(box, till));
        EXPECT_FALSE(program.waitForFinished(0)) << "\"Hayır\" ended the program";
        EXPECT_TRUE(shop.scanLands(2)) << "the scan after \"Hayır\" did not land in the cart";

        ASSERT_TRUE(askWindowManagerToClose(main));
        ASSERT_NE(boxWithTheKeyboard(QStringLiteral("ÇIKIŞ — KARVEN"), {till, main}, Deadline), 0u);
        press("Return");
        expectProgramEnded(program, Deadline);
        EXPECT_EQ(shop.cartLines(), 2) << "the end emptied the cart";

        // The next start finds the sale where it was left; the next scan joins it.
        quint64 nextTill = 0;
        quint64 nextMain = 0;
        QProcess& next = shop.start(account, &nextTill, &nextMain);
        ASSERT_TRUE(nextTill != 0) << next.readAllStandardError().toStdString();
        EXPECT_TRUE(shop.scanLands(3));
    }
}

TEST(TillCloseOnX11, TheAdministratorsCloseOfTheTillIsKapat)
{
    runDisabledTestOnX11("TillClose", "TheAdministratorsCloseOfTheTillIsKapat", SmallestScreen);
}

TEST(TillCloseOnX11, ACashiersTillClosesOnlyByKapatsQuestionAndTheMainWindowStaysDisabled)
{
    runDisabledTestOnX11("TillClose", "ACashiersTillClosesOnlyByKapatsQuestionAndTheMainWindowStaysDisabled",
                         SmallestScreen);
}

TEST(TillCloseOnX11, TheMainWindowsCloseAsksAboveTheTillAndEvetKeepsTheCart)
{
    runDisabledTestOnX11("TillClose", "TheMainWindowsCloseAsksAboveTheTillAndEvetKeepsTheCart", SmallestScreen);
}
