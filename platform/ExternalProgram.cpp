/*
 * Starts outside programs detached, and chooses an on-screen keyboard: the folder's own executable
 * "klavye" first, else "onboard" found on the PATH.
 */
#include "platform/ExternalProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace karven {

bool ExternalProgram::startDetached(const QString& program, const QStringList& arguments,
                                    const QString& workingDirectory)
{
    // An empty name fails at once, without asking QProcess.
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

bool ExternalProgram::startOnScreenKeyboard(const QString& folder)
{
    // An empty folder means the current working folder, which then also becomes the local
    // keyboard's working directory.
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    const QFileInfo own(dir.filePath(QStringLiteral("klavye")));
    if (own.isFile() && own.isExecutable())
        return startDetached(own.absoluteFilePath(), {}, dir.absolutePath());
    const QString onboard = QStandardPaths::findExecutable(QStringLiteral("onboard"));
    if (!onboard.isEmpty())
        return startDetached(onboard);
    return false;
}

} // namespace karven
