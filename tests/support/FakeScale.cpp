/*
 * Opens a pseudo-terminal pair whose slave side the reader opens as its serial port. Any failure
 * in the constructor leaves m_master at -1, which isValid() reports. Bytes the reader writes
 * arrive on the master, where a socket notifier calls readRequests; that keeps them and answers
 * each '$' with the canned answer. hangUp closes both ends, and the destructor runs it.
 */
#include "FakeScale.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace karven::test {

FakeScale::FakeScale(const QByteArray& answer) : m_answer(answer)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return;
    if (grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master)) {
        ::close(master);
        return;
    }
    m_devicePath = QString::fromLocal8Bit(ptsname(master));
    m_slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        ::close(master);
        return;
    }
    termios raw{};
    tcgetattr(m_slave, &raw);
    // Raw mode passes bytes unchanged, without echo or line buffering, so the canned answer
    // arrives as written.
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    // Non-blocking, so a read in the notifier's slot returns at once when nothing is buffered.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    m_master = master;
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FakeScale::readRequests);
}

FakeScale::~FakeScale()
{
    hangUp();
}

void FakeScale::hangUp()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}

void FakeScale::readRequests()
{
    char buffer[256];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n <= 0)
        return;
    m_received.append(buffer, n);
    // Each '$' in the chunk gets one whole answer, so "$$" read together is answered twice.
    for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == '$' && !m_answer.isEmpty())
            (void)!::write(m_master, m_answer.constData(), size_t(m_answer.size()));
    }
}

} // namespace karven::test
