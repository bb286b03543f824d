#include "shell/logic/DatabaseCheck.h"

#include "data/Database.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace karven {

namespace {

constexpr unsigned long StopAgainMs = 100;

} // namespace

DatabaseCheck::DatabaseCheck(QObject* parent) : QObject(parent) {}

DatabaseCheck::~DatabaseCheck()
{
    if (m_thread) {
        // Told again while it runs: a stop that came just as the check's statement started is lost.
        do {
            m_stop->stop();
        } while (!m_thread->wait(StopAgainMs));
        delete m_thread;
    }
}

bool DatabaseCheck::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void DatabaseCheck::start(const QString& path, qint64 backgroundFromBytes)
{
    if (m_thread)
        return;
    if (QFileInfo(path).size() < backgroundFromBytes) {
        report(Database::quickCheck(path));
        return;
    }
    m_stop = std::make_shared<QuickCheckStop>();
    auto found = std::make_shared<QString>();
    m_thread = QThread::create([path, found, stop = m_stop] { *found = Database::quickCheck(path, stop.get()); });
    connect(m_thread, &QThread::finished, this, [this, found] {
        m_thread->deleteLater();
        m_thread = nullptr;
        report(*found);
    });
    m_thread->start(QThread::LowPriority);
}

void DatabaseCheck::report(const QString& message)
{
    if (message.isEmpty())
        return;
    // From the event loop, so a check made at once reports the same way as one in the background.
    QTimer::singleShot(0, this, [this, message] { emit damaged(message); });
}

} // namespace karven
