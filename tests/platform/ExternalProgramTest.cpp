#include "platform/ExternalProgram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using karven::ExternalProgram;

namespace {

// A shell script that writes its folder and arguments, one a line, to <dir>/<marker>.
void writeRecorder(const QString& path, const QString& marker)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\npwd > %1.part\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> %1.part; done\n"
                              "/bin/mv %1.part %1\n")
                   .arg(marker)
                   .toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// What the recorder wrote, once it has run (the program runs detached).
QStringList waitForRecord(const QString& path)
{
    QDeadlineTimer deadline(30000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Sets PATH for the life of the object.
class ScopedPath
{
public:
    explicit ScopedPath(const QString& path) : m_old(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~ScopedPath() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

} // namespace

TEST(ExternalProgram, ArgumentsReachTheProgramAsTheyAreWithoutAShell)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("kayit"));
    writeRecorder(script, QStringLiteral("kayit.txt"));
    const QStringList args = {QStringLiteral("a b; touch ele"), QStringLiteral("$(touch ele2)"),
                              QStringLiteral("şçğ 'x'")};

    ASSERT_TRUE(ExternalProgram::startDetached(script, args, dir.path()));
    const QStringList record = waitForRecord(dir.filePath(QStringLiteral("kayit.txt")));
    EXPECT_EQ(record, QStringList{QDir(dir.path()).canonicalPath()} + args);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ele"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("ele2"))));

    EXPECT_FALSE(ExternalProgram::startDetached(dir.filePath(QStringLiteral("yok"))));
}

TEST(ExternalProgram, KeyboardIsOwnKlavyeElseOnboardElseNothing)
{
    QTemporaryDir work;
    QTemporaryDir bin;
    ScopedPath path(bin.path());

    // Nothing there: not started, no complaint.
    EXPECT_FALSE(ExternalProgram::startOnScreenKeyboard(work.path()));

    // A "klavye" that cannot be run does not count; the system keyboard stands in.
    QFile plain(QDir(work.path()).filePath(QStringLiteral("klavye")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    writeRecorder(QDir(bin.path()).filePath(QStringLiteral("onboard")), QDir(work.path()).filePath("onboard.txt"));
    EXPECT_TRUE(ExternalProgram::startOnScreenKeyboard(work.path()));
    EXPECT_FALSE(waitForRecord(QDir(work.path()).filePath(QStringLiteral("onboard.txt"))).isEmpty());

    // The shop's own keyboard program comes first, started in its folder without arguments.
    QFile::remove(plain.fileName());
    writeRecorder(plain.fileName(), QStringLiteral("klavye.txt"));
    EXPECT_TRUE(ExternalProgram::startOnScreenKeyboard(work.path()));
    EXPECT_EQ(waitForRecord(QDir(work.path()).filePath(QStringLiteral("klavye.txt"))),
              QStringList{QDir(work.path()).canonicalPath()});
}
