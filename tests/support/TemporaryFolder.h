#pragma once

#include <QByteArray>
#include <QString>

namespace karven::test {

// Points the system's temporary folder (TMPDIR, which QDir::tempPath() reads each time) at folder for the life
// of this object.
class TemporaryFolderOverride
{
public:
    explicit TemporaryFolderOverride(const QString& folder)
        : m_wasSet(qEnvironmentVariableIsSet("TMPDIR")), m_before(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", folder.toLocal8Bit());
    }
    ~TemporaryFolderOverride()
    {
        if (m_wasSet)
            qputenv("TMPDIR", m_before);
        else
            qunsetenv("TMPDIR");
    }
    TemporaryFolderOverride(const TemporaryFolderOverride&) = delete;
    TemporaryFolderOverride& operator=(const TemporaryFolderOverride&) = delete;

private:
    bool m_wasSet;
    QByteArray m_before;
};

} // namespace karven::test
