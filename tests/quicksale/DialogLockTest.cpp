// A file dialog on the shop folder must leave SQLite's locks on the database alone: the kernel drops every
// POSIX lock a process holds on a file when the process closes any descriptor of it, so a dialog that read
// veritabani.db to guess its type would let an outside program delete the log the program still writes to.
#include "data/Database.h"
#include "support/ProcessLocks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sqlite3.h>

using namespace karven;
using karven::test::locksHeld;

namespace {

// Waits for a line that starts with prefix; the line, or an empty text after the time-out.
QString waitForLine(QProcess& process, const QString& prefix, int milliseconds = 30000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line.startsWith(prefix) || line.startsWith(QStringLiteral("error")))
                return line;
        }
        if (process.state() == QProcess::NotRunning)
            return QString();
        process.waitForReadyRead(200);
    }
    return QString();
}

// What an outside tool does: open the database, read, close again.
QString outsideQuery(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    QString answer;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                answer += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return answer;
}

} // namespace

TEST(DialogLock, APictureDialogOnTheShopFolderLeavesTheDatabaseItsLocks)
{
    QTemporaryDir shop;
    ASSERT_TRUE(shop.isValid());
    const QString database = QDir(shop.path()).filePath(QStringLiteral("veritabani.db"));
    QString error;
    ASSERT_TRUE(Database::create(database, &error)) << error.toStdString();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QDir(shop.path()).filePath(QStringLiteral("kek.png"))));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), shop.filePath(QStringLiteral("ayarlar")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), shop.path());
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(KARVEN_DIALOG_LOCK_PROBE), {shop.path()});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_EQ(waitForLine(program, QStringLiteral("listed")), QStringLiteral("listed"));
    EXPECT_GT(locksHeld(program.processId(), database), 0) << "the dialog took the database's locks";

    // An outside tool opens and closes the database; then the program posts a sale.
    EXPECT_EQ(outsideQuery(database, "SELECT COUNT(*) FROM Satislar"), QStringLiteral("0"));
    program.write("post\n");
    const QString posted = waitForLine(program, QStringLiteral("posted"));
    ASSERT_TRUE(posted.startsWith(QStringLiteral("posted "))) << posted.toStdString();
    program.write("read\n");
    ASSERT_EQ(waitForLine(program, QStringLiteral("reading")), QStringLiteral("reading"));
    EXPECT_GT(locksHeld(program.processId(), database), 0);
    EXPECT_TRUE(QFileInfo::exists(database + QStringLiteral("-wal")));

    ::kill(pid_t(program.processId()), SIGKILL);
    program.waitForFinished();

    const QString number = posted.section(u' ', 1);
    EXPECT_EQ(outsideQuery(
                  database,
                  QStringLiteral("SELECT COUNT(*) FROM Satislar WHERE SatisNo = %1").arg(number).toUtf8().constData()),
              QStringLiteral("1"));
    EXPECT_EQ(outsideQuery(database, "PRAGMA integrity_check"), QStringLiteral("ok"));
}
