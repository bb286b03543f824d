#pragma once

#include <QString>

namespace karven::test {

// The POSIX locks process pid holds on file, from the kernel's list in /proc/locks: 0 when the file is
// missing, -1 when the list cannot be read.
int locksHeld(qint64 pid, const QString& file);

} // namespace karven::test
