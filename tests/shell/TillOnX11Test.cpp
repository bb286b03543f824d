// The real program on a real X server with a window manager. A barcode reader is a keyboard: it types into
// whatever has the focus, and only a window manager's activation shows where that is (the offscreen
// platform has none).
#include "data/Database.h"
#include "platform/SettingsStore.h"
#include "users/logic/AccountStore.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace karven;

namespace {

const QString kBarcode = QStringLiteral("8690000000001");

// Processes started by the test, ended (newest first) when it ends, whatever happened.
class Processes
{
public:
    ~Processes()
    {
        for (auto it = m_started.rbegin(); it != m_started.rend(); ++it) {
            (*it)->terminate();
            if (!(*it)->waitForFinished(5000)) {
                (*it)->kill();
                (*it)->waitForFinished();
            }
        }
    }

    QProcess& start(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
                    const QString& folder = QString())
    {
        m_started.push_back(std::make_unique<QProcess>());
        QProcess& process = *m_started.back();
        process.setProcessEnvironment(env);
        if (!folder.isEmpty())
            process.setWorkingDirectory(folder);
        process.start(program, arguments);
        return process;
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_started;
};

bool waitFor(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

// xdotool's output, trimmed; the empty text when it fails.
QString xdotool(const QProcessEnvironment& env, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString focusedWindowName(const QProcessEnvironment& env)
{
    return xdotool(env, {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")});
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
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it): the till's focus on a real X "
                        "display is not checked here";
    for (const char* tool : {"openbox", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            << tool << " is missing: run tools/install-deps.sh";

    QTemporaryDir home; // the window manager's and the program's own folders, never the user's
    QTemporaryDir runtime;
    QTemporaryDir shop;
    ASSERT_TRUE(home.isValid() && runtime.isValid() && shop.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Processes processes;

    // Xvfb picks a free display itself and writes its number to the descriptor given.
    QProcess& server = processes.start(xvfb,
                                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")},
                                       env);
    QString display;
    waitFor(
        [&] {
            server.waitForReadyRead(100);
            display = QString::fromLatin1(server.readAllStandardOutput()).trimmed();
            return !display.isEmpty() || server.state() == QProcess::NotRunning;
        },
        20000);
    if (display.isEmpty())
        GTEST_SKIP() << "Xvfb could not start here: " << server.readAllStandardError().toStdString();
    env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + display);

    const QString wmReady = home.filePath(QStringLiteral("wm-ready"));
    processes.start(QStringLiteral("openbox"), {QStringLiteral("--startup"), QStringLiteral("touch ") + wmReady}, env);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(wmReady); }, 20000)) << "openbox did not start";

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
        SettingsStore::setConfigDirectory(env.value(QStringLiteral("XDG_CONFIG_HOME")));
        AccountStore accounts{HashCost::lowest()};
        const QString question = securityQuestions().first();
        const bool saved = accounts.save(kAdministratorSlot, {QStringLiteral("patron"), QStringLiteral("patron-parola"),
                                                              question, QStringLiteral("Pamuk")}) &&
                           accounts.save(1, {QStringLiteral("kasa1"), QStringLiteral("kasa1-parola"), question,
                                             QStringLiteral("Pamuk")});
        SettingsStore::setConfigDirectory(testSettings);
        ASSERT_TRUE(saved);
    }

    QProcess& program = processes.start(QStringLiteral(KARVEN_BIN_DIR "/karven"), {}, env, shop.path());
    if (withAccounts) {
        ASSERT_TRUE(waitFor([&] { return focusedWindowName(env).contains(QStringLiteral("ifre Giri")); }, 30000))
            << "the sign-in window did not get the keyboard; focused: " << focusedWindowName(env).toStdString()
            << "; program: " << program.readAllStandardError().toStdString();

        // As a cashier does with the keyboard: the type list has the focus; choosing a type moves on to the
        // password box, so back to the list for "Kasiyer 1".
        for (const char* key : {"Down", "shift+Tab", "shift+Tab", "Down"})
            xdotool(env, {QStringLiteral("key"), QLatin1String(key)});
        xdotool(env, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                      QStringLiteral("kasa1-parola")});
        xdotool(env, {QStringLiteral("key"), QStringLiteral("Return")});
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
        ASSERT_TRUE(waitFor([&] { return focusedWindowName(env).contains(QStringLiteral("POS")); }, 30000))
            << "the till did not get the keyboard; focused: " << focusedWindowName(env).toStdString()
            << "; program: " << program.readAllStandardError().toStdString();
        ASSERT_TRUE(waitFor(
            [&] {
                return !xdotool(env, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                      QStringLiteral("--name"), QStringLiteral("^KARVEN")})
                            .isEmpty();
            },
            20000))
            << "the main window never came under the till";
        QThread::msleep(300); // what a window manager does late to a window just mapped
        ASSERT_TRUE(focusedWindowName(env).contains(QStringLiteral("POS")))
            << "the main window took the keyboard: " << focusedWindowName(env).toStdString();

        // The scanner: digits a few milliseconds apart, then Enter, into whatever has the focus.
        xdotool(env, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), kBarcode});
        xdotool(env, {QStringLiteral("key"), QStringLiteral("Return")});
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
