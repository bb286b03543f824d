/*
 * Sets a path to read-only permissions and, when the thread has CAP_DAC_OVERRIDE in effect, drops
 * it so that root is refused writes as well. The destructor raises the capability again and
 * restores the saved permissions.
 */
#include "ReadOnlyPath.h"

#include <QFileInfo>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace karven::test {

namespace {

// Raises or lowers CAP_DAC_OVERRIDE in the calling thread's effective set; false when it was not there.
bool setDacOverride(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << CAP_DAC_OVERRIDE;
    // Raising needs the bit in the permitted set; lowering reports false when the bit was not
    // effective, so the destructor raises it only if it was dropped here.
    if (on ? !(data[0].permitted & bit) : !(data[0].effective & bit))
        return false;
    data[0].effective = on ? (data[0].effective | bit) : (data[0].effective & ~bit);
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

ReadOnlyPath::ReadOnlyPath(const QString& path) : m_path(path), m_before(QFile::permissions(path))
{
    QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    if (QFileInfo(path).isDir())
        readOnly |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(path, readOnly);
    m_overrideDropped = setDacOverride(false);
}

ReadOnlyPath::~ReadOnlyPath()
{
    if (m_overrideDropped)
        setDacOverride(true);
    QFile::setPermissions(m_path, m_before);
}

} // namespace karven::test
