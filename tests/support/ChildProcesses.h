#pragma once

#include <QList>

namespace karven::test {

// The processes whose parent is this test program, running or exited and not yet reaped (zombies): what a
// child left behind. Read from /proc.
QList<int> childProcesses();

} // namespace karven::test
