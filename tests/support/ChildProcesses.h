#pragma once

#include <QList>
#include <QtGlobal>

namespace karven::test {

// The processes whose parent is this test program, running or exited and not yet reaped (zombies): what a
// child left behind. Read from /proc.
QList<int> childProcesses();
// The same for the process parent.
QList<int> childProcesses(qint64 parent);

} // namespace karven::test
