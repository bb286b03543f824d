#include "shell/logic/DatabaseCheck.h"

#include "data/Database.h"

#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace karven {

DatabaseCheck::DatabaseCheck(QObject* parent) : QObject(parent) {}

DatabaseCheck::~DatabaseCheck()
{
    if (m_thread) {
        m_cancel->store(true);
        m_thread->wait();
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
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto found = std::make_shared<QString>();
    m_thread = QThread::create([path, found, cancel = m_cancel] { *found = Database::quickCheck(path, cancel.get()); });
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
