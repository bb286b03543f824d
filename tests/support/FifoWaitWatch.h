#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <thread>

namespace karven::test {

// While it lives, watches the threads of this process and of those it started for one that waits to open a FIFO, as a
// read that should never wait on one would; it then gives the FIFO a writer (the read goes on and ends) and remembers
// it. Decided by what the threads do, not by how long the read takes on a busy machine.
class FifoWaitWatch
{
public:
    explicit FifoWaitWatch(const QString& fifo);
    ~FifoWaitWatch();
    FifoWaitWatch(const FifoWaitWatch&) = delete;
    FifoWaitWatch& operator=(const FifoWaitWatch&) = delete;

    bool waitedOn() const { return m_waitedOn; }

private:
    const QByteArray m_fifo;
    std::atomic<bool> m_waitedOn = false;
    std::atomic<bool> m_done = false;
    std::thread m_watch;
};

} // namespace karven::test
