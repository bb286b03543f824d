#pragma once

#include <QFile>
#include <QString>

namespace karven::test {

// Makes a folder or a file read-only for the life of this object, also when the tests run as root: the
// calling thread then works without the capability that lets root write through any permission.
class ReadOnlyPath
{
public:
    explicit ReadOnlyPath(const QString& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

private:
    QString m_path;
    QFile::Permissions m_before;
    bool m_overrideDropped = false;
};

} // namespace karven::test
