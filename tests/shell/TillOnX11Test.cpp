// The real program on a real X server with a window manager. A barcode reader is a keyboard: it types into
// whatever has the focus, and only a window manager's activation shows where that is (the offscreen
// platform has none).
#include "data/Database.h"
#include "platform/SettingsStore.h"
#include "users/logic/AccountStore.h"

#include "support/X11Display.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace karven;
using namespace karven::test;

namespace {

const QString kBarcode = QStringLiteral("8690000000001");

QString focusedWindowName(const X11Display& x11)
{
    return x11.xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
}

QVariant scalar(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next() ? query.value(0) : QVariant();
}

// Starts the program on an X server of its own with openbox, signs cashier 1 in when the shop has accounts, and
// scans one product as a scanner does, into whatever has the keyboard.
void scanAtTheTill(bool withAccounts)
{
    QTemporaryDir shop; // outlives the program, which the display ends
    ASSERT_TRUE(shop.isValid());
    X11Display x11;
    if (x11.status() == X11Display::Status::Unavailable)
        GTEST_SKIP() << x11.why().toStdString() << ": the till's focus on a real X display is not checked here";
    ASSERT_EQ(x11.status(), X11Display::Status::Running) << x11.why().toStdString();

    // The shop: one product, an administrator and cashier 1.
    const QString dbPath = QDir(shop.path()).filePath(QStringLiteral("veritabani.db"));
    QString error;
    ASSERT_TRUE(Database::create(dbPath, &error)) << error.toStdString();
    const QString connection = QStringLiteral("till-on-x11");
    {
        const OpenResult opened = Database::open(dbPath, connection);
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        QSqlQuery insert(opened.db);
        ASSERT_TRUE(insert.exec(QStringLiteral("INSERT INTO Urunler (UrunAdi, SeriNumarasi, BirimSatisFiyati, "
                                               "BirimSatisFiyati2, GrupAdi, KategoriNo, StoktakiBirimMiktari) "
                                               "VALUES ('ÇAY', '%1', 125000, 125000, 'GENEL', 1, 100000)")
                                    .arg(kBarcode)));
    }
    Database::close(connection);
    if (withAccounts) {
        const QString testSettings = SettingsStore::configDirectory();
        SettingsStore::setConfigDirectory(x11.environment().value(QStringLiteral("XDG_CONFIG_HOME")));
        AccountStore accounts{HashCost::lowest()};
        const QString question = securityQuestions().first();
        const bool saved = accounts.save(kAdministratorSlot, {QStringLiteral("patron"), QStringLiteral("patron-parola"),
                                                              question, QStringLiteral("Pamuk")}) &&
                           accounts.save(1, {QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"), question,
                                             QStringLiteral("Pamuk")});
        SettingsStore::setConfigDirectory(testSettings);
        ASSERT_TRUE(saved);
    }

    QProcess& program = x11.start(QStringLiteral(KARVEN_BIN_DIR "/karven"), {}, shop.path());
    if (withAccounts) {
        ASSERT_TRUE(waitFor([&] { return focusedWindowName(x11).contains(QStringLiteral("ifre Giri")); }, 30000))
            << "the sign-in window did not get the keyboard; focused: " << focusedWindowName(x11).toStdString()
            << "; program: " << program.readAllStandardError().toStdString();

        // As a cashier does with the keyboard: the type list has the focus; choosing a type moves on to the
        // password box, so back to the list for "Kasiyer 1".
        for (const char* key : {"Down", "shift+Tab", "shift+Tab", "Down"})
            x11.xdotool({QStringLiteral("key"), QLatin1String(key)});
        x11.xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("kasa1-parola")});
        x11.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    }

    {
        const OpenResult opened = Database::open(dbPath, connection);
        ASSERT_TRUE(opened.ok()) << opened.error.toStdString();
        if (withAccounts) {
            const auto signedIn = [&] {
                return scalar(opened.db, QStringLiteral("SELECT Alan1 FROM Ureticiler WHERE UreticiNo = 1")).toInt() ==
                       1;
            };
            ASSERT_TRUE(waitFor(signedIn, 20000)) << "cashier 1 was not signed in";
        }
        // The main window, shown under the till after its first paint, must not have taken the keyboard.
        ASSERT_TRUE(waitFor([&] { return focusedWindowName(x11).contains(QStringLiteral("POS")); }, 30000))
            << "the till did not get the keyboard; focused: " << focusedWindowName(x11).toStdString()
            << "; program: " << program.readAllStandardError().toStdString();
        ASSERT_TRUE(waitFor(
            [&] {
                return !x11.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^KARVEN")})
                            .isEmpty();
            },
            20000))
            << "the main window never came under the till";
        QThread::msleep(300); // what a window manager does late to a window just mapped
        ASSERT_TRUE(focusedWindowName(x11).contains(QStringLiteral("POS")))
            << "the main window took the keyboard: " << focusedWindowName(x11).toStdString();

        // The scanner: digits a few milliseconds apart, then Enter, into whatever has the focus.
        x11.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), kBarcode});
        x11.xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        const auto lines = [&] {
            return scalar(opened.db, QStringLiteral("SELECT count(*) FROM GeciciSatilanUrunler")).toInt();
        };
        EXPECT_TRUE(waitFor([&] { return lines() > 0; }, 20000)) << "the scan added nothing to the cart";
        EXPECT_EQ(lines(), 1);
        EXPECT_EQ(scalar(opened.db, QStringLiteral("SELECT UrunAdi || ' ' || BirimAdedi FROM GeciciSatilanUrunler"))
                      .toString(),
                  QStringLiteral("ÇAY 10000"))
            << "one piece of the product scanned";
    }
    Database::close(connection);
}

} // namespace

TEST(TillOnX11, TheFirstScanAfterTheSignInLandsInTheCart)
{
    scanAtTheTill(true);
}

TEST(TillOnX11, AtANewShopTheFirstScanAfterTheStartLandsInTheCart)
{
    scanAtTheTill(false);
}
