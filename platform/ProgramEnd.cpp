/*
 * Queues exit code 0 on the application, running after the current handler returns; without an
 * application, nothing.
 */
#include "platform/ProgramEnd.h"

#include <QCoreApplication>

namespace karven {

void endProgram()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace karven
