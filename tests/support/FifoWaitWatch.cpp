/*
 * A background thread checks every 10 ms whether any thread of this process or of its descendants
 * is blocked in the kernel's wait_for_partner, as read from /proc wchan. When one is, the thread
 * records it and opens the FIFO without blocking, which gives the waiting opener its partner so it
 * goes on. The destructor sets m_done and joins, so the watch stops within one poll.
 */
#include "FifoWaitWatch.h"

#include <QDir>
#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace karven::test {

namespace {

// Whether a thread of the process pid, or of a process it started, sleeps in the kernel until a FIFO it opens has its
// other end.
bool aThreadWaitsForAFifosPartner(const QString& pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        QFile wchan(tasks + QStringLiteral("/%1/wchan").arg(thread));
        if (wchan.open(QIODevice::ReadOnly) && wchan.readAll().trimmed() == "wait_for_partner")
            return true;
        QFile children(tasks + QStringLiteral("/%1/children").arg(thread));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        // The children file lists child pids separated by spaces, and the recursion reaches
        // grandchildren too.
        const QList<QByteArray> started = children.readAll().simplified().split(' ');
        for (const QByteArray& child : started) {
            if (!child.isEmpty() && aThreadWaitsForAFifosPartner(QString::fromLatin1(child)))
                return true;
        }
    }
    return false;
}

} // namespace

FifoWaitWatch::FifoWaitWatch(const QString& fifo) : m_fifo(QFile::encodeName(fifo))
{
    m_watch = std::thread([this] {
        while (!m_done) {
            if (aThreadWaitsForAFifosPartner(QString::number(::getpid()))) {
                m_waitedOn = true;
                // Opening a FIFO read-write does not wait for a partner, and that open alone
                // releases the blocked one.
                const int fd = ::open(m_fifo.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
}

FifoWaitWatch::~FifoWaitWatch()
{
    m_done = true;
    m_watch.join();
}

} // namespace karven::test
