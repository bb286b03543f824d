#include "platform/ListRelease.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace {

// What this process holds of its own memory (not of files mapped), in MiB.
double ownMemoryMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

// A whole catalogue's rows let go leave the heap full of holes between what the program keeps: the C library would
// keep those pages for itself (an export once left the program holding 1,6 GB). Let go in slices, they are given
// back to the system.
TEST(ListRelease, ALongListLetGoGivesItsMemoryBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps freed memory in its own quarantine";
#endif
    const double before = ownMemoryMiB();
    ASSERT_GT(before, 0);
    QList<QByteArray> rows;
    QList<QByteArray> kept; // small, between the rows, as the program's other work leaves them
    for (int i = 0; i < 200'000; ++i) {
        rows.append(QByteArray(1000, char('a' + i % 26)));
        if (i % 100 == 0)
            kept.append(QByteArray(8, 'k'));
    }
    const double held = ownMemoryMiB();
    ASSERT_GT(held, before + 150);

    int slices = 0;
    karven::releaseInSlices(rows, [&] { ++slices; });
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_GT(slices, 40);
    EXPECT_LT(ownMemoryMiB(), before + 50) << "held " << held - before << " MiB before";
    EXPECT_EQ(kept.size(), 2'000);
}
