/*
 * Tests SingleInstance's lock file. A lock held by a helper process refuses a second copy, while a
 * killed holder, a stale or garbage file, or a lock released in the same process does not block.
 * Also checks the busy message, the title, and the default lock path under XDG_RUNTIME_DIR.
 */
#include "platform/SingleInstance.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using karven::SingleInstance;

TEST(SingleInstance, SecondCopyIsRefusedAndAKilledCopyDoesNotBlock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("karven.lock"));

    QProcess holder;
    // KARVEN_LOCK_HOLDER gives the helper program, which is given the lock path and prints
    // "locked" once it holds the lock.
    holder.start(QStringLiteral(KARVEN_LOCK_HOLDER), {path});
    ASSERT_TRUE(holder.waitForStarted());
    // Waiting for that line makes sure the lock is held before the second copy tries.
    ASSERT_TRUE(holder.waitForReadyRead(60000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    SingleInstance second(path);
    // A refused attempt leaves isLocked false.
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.isLocked());

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished());
    EXPECT_TRUE(QFile::exists(path)); // the killed copy left its lock behind

    // The file being there does not block; once its holder is gone, the lock can be taken.
    EXPECT_TRUE(second.tryLock());
    EXPECT_TRUE(second.tryLock()); // holding it already

    // A copy in the same process does not get it either, and the lock is free once released.
    SingleInstance third(path);
    // Even in the same process, a second object is refused while second holds the lock.
    EXPECT_FALSE(third.tryLock());
    second.unlock();
    EXPECT_TRUE(third.tryLock());
}

TEST(SingleInstance, ALockFileLeftBehindNeverBlocks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* what;
        QByteArray content;
    };
    const Case cases[] = {
        {"empty", {}},
        {"garbage", QByteArray("\xff\xfe\0kilit\n", 9)},
        {"a process that is gone", "4194999\nkarven\nkasa\n"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.what) + QStringLiteral(".lock"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        SingleInstance lock(path);
        EXPECT_TRUE(lock.tryLock()) << c.what;
        // A new temporary SingleInstance is refused because lock still holds it until the end of
        // the iteration.
        EXPECT_FALSE(SingleInstance(path).tryLock()) << c.what << ": and then held";
    }
}

TEST(SingleInstance, MessageAndDefaultPlace)
{
    EXPECT_EQ(SingleInstance::busyMessage(), QStringLiteral("UYARI ! Program kullanımda... "));
    EXPECT_EQ(SingleInstance::busyTitle(), QStringLiteral("KARVEN"));
    EXPECT_EQ(SingleInstance::defaultLockFilePath(),
              QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/karven.lock"));
}
