#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace karven {

// One running copy of the program per user: a lock file in the user's runtime folder. A copy that was
// killed leaves a lock whose process is gone; the next start takes it over.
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

    // True when this copy now holds the lock (or already did); false while another live copy holds it
    // or the file cannot be written.
    bool tryLock();
    void unlock();
    bool isLocked() const;
    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace karven
