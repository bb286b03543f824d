#pragma once

#include <QLockFile>

#include <memory>

namespace karven {

// One running copy per user: a lock file in the user's runtime folder, held while this object lives. A copy
// that was killed leaves a stale lock that the next start takes over.
// Stand-in with the interface of the platform's single-instance guard, until that one is in place.
class InstanceLock
{
public:
    static QString message() { return QStringLiteral("UYARI ! Program kullanımda... "); }

    // True when this copy holds the lock now.
    bool tryLock();

private:
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace karven
