#pragma once

#include <QString>
#include <QStringList>

namespace karven {

// Programs outside the system, started detached and without a shell: arguments reach the program as
// they are, never through a command line.
class ExternalProgram
{
public:
    // False when the program could not be started.
    static bool startDetached(const QString& program, const QStringList& arguments = {},
                              const QString& workingDirectory = {});

    // The on-screen keyboard: "klavye" in the folder (the working folder by default) when it is an
    // executable file there, else the system's "onboard" when it is on the PATH. The callers ignore
    // a failure; the result only says whether one was started.
    static bool startOnScreenKeyboard(const QString& folder = {});
};

} // namespace karven
