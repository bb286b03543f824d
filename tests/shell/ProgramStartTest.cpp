#include "shell/logic/ProgramStart.h"

#include "data/Database.h"
#include "data/ShopStore.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using karven::Database;

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

struct ProcessRun
{
    int exitCode = -1;
    QString stderrText;
};

// Runs one of the built programs in folder, headless, with a runtime folder of its own for the lock.
ProcessRun runProgram(const QString& program, const QStringList& arguments, const QString& folder,
                      const QString& runtimeFolder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KARVEN_BIN_DIR "/") + program, arguments);
    ProcessRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not end";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.stderrText = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

TEST(ProgramStart, OpensTheWorkingFoldersDatabaseAndClearsCashierFlags)
{
    QTemporaryDir folder;
    QString error;
    ASSERT_TRUE(Database::create(QDir(folder.path()).filePath(QStringLiteral("veritabani.db")), &error));
    {
        const karven::OpenResult opened = Database::open(QDir(folder.path()).filePath(QStringLiteral("veritabani.db")));
        ASSERT_TRUE(opened.ok());
        ASSERT_TRUE(karven::ShopStore(opened.db).setCashierSignedIn(3, true)); // left by a crashed run
    }
    Database::close();
    EXPECT_EQ(karven::openProgramDatabase(folder.path()), QString());
    EXPECT_FALSE(karven::ShopStore(Database::connection()).cashierSignedIn(3));
    Database::close();
}

TEST(ProgramStart, RefusesAFolderWithoutAUsableDatabase)
{
    QTemporaryDir folder;
    const QString error = karven::openProgramDatabase(folder.path());
    EXPECT_TRUE(error.startsWith(QStringLiteral("Veritabanı dosyası bulunamadı"))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("veritabani.db"))));
    EXPECT_FALSE(QSqlDatabase::contains(Database::programConnectionName()));
}

TEST(ProgramStart, TheProgramEndsWithAMessageOnABadDataFolder)
{
    struct Case
    {
        const char* name;
        const char* content; // nullptr: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"missing file", nullptr, "Veritabanı dosyası bulunamadı"},
        {"text file", "kasa notları\n", "KARVEN veritabanı değil"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        QTemporaryDir runtime;
        const QString dbPath = QDir(folder.path()).filePath(QStringLiteral("veritabani.db"));
        if (c.content)
            writeFile(dbPath, c.content);
        const ProcessRun run = runProgram(QStringLiteral("karven"), {}, folder.path(), runtime.path());
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_TRUE(run.stderrText.contains(QString::fromUtf8(c.message)))
            << c.name << ": " << run.stderrText.toStdString();
        EXPECT_TRUE(run.stderrText.contains(dbPath)) << c.name;
        QStringList expected;
        if (c.content)
            expected << QStringLiteral("veritabani.db");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), expected) << c.name;
    }
}

TEST(ProgramStart, NewDbCommandCreatesOnceAndNeverOverwrites)
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("veritabani.db"));
    EXPECT_EQ(runProgram(QStringLiteral("karven-newdb"), {path}, folder.path(), runtime.path()).exitCode, 0);
    EXPECT_TRUE(Database::open(path, QStringLiteral("newdb")).ok());
    Database::close(QStringLiteral("newdb"));

    const ProcessRun again = runProgram(QStringLiteral("karven-newdb"), {path}, folder.path(), runtime.path());
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.stderrText.contains(QStringLiteral("zaten var"))) << again.stderrText.toStdString();
}

TEST(ProgramStart, ASecondCopyEndsWithTheMessageAndAKilledCopyDoesNotBlock)
{
    QTemporaryDir folder;
    QTemporaryDir runtime;
    QString error;
    ASSERT_TRUE(Database::create(QDir(folder.path()).filePath(QStringLiteral("veritabani.db")), &error));

    QProcess first;
    first.setWorkingDirectory(folder.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(KARVEN_BIN_DIR "/karven"));
    ASSERT_TRUE(first.waitForStarted());
    const QString lockPath = QDir(runtime.path()).filePath(QStringLiteral("karven.lock"));
    for (int i = 0; i < 600 && !QFile::exists(lockPath); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(lockPath));

    const ProcessRun second = runProgram(QStringLiteral("karven"), {}, folder.path(), runtime.path());
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.stderrText.contains(QStringLiteral("UYARI ! Program kullanımda... ")))
        << second.stderrText.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
    karven::SingleInstance next(lockPath);
    EXPECT_TRUE(next.tryLock());
}
