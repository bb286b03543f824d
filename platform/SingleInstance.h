#pragma once

#include <QString>

namespace karven {

// One running copy of the program: an advisory lock (flock) on a file, held for as long as this object holds
// it. The program takes one in the user's runtime folder and one beside the shop database, so that neither a
// second start by the same user nor one by another user (or with another runtime folder) reaches the same
// cart. The kernel lets go of the lock when its process ends, however it ends: a lock file left by a killed
// copy, or one that is empty or holds anything else, never blocks the next start.
class SingleInstance
{
public:
    // What a second start shows before it exits.
    static QString busyMessage() { return QStringLiteral("UYARI ! Program kullanımda... "); }
    static QString busyTitle() { return QStringLiteral("KARVEN"); }

    // The lock file in the runtime folder, or in the temporary folder when there is none.
    static QString defaultLockFilePath();

    explicit SingleInstance(const QString& lockFilePath = defaultLockFilePath());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Result {
        Locked,      // this object holds the lock (or already did)
        Busy,        // another live copy holds it
        Unavailable, // the file cannot be created or opened (a folder the user cannot write)
    };
    Result lock();
    // True when this object now holds the lock.
    bool tryLock() { return lock() == Result::Locked; }
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString lockFilePath() const { return m_path; }
    // Whether lock() created the file (it did not exist before).
    bool createdFile() const { return m_created; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_created = false;
};

} // namespace karven
