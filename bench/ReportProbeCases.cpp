/*
 * Runs the report probe as a child process against a throwaway copy of a shop and turns what it
 * prints into figures by name. The shop is copied into a temporary folder under the database's own
 * file name. The child gets private config and runtime folders and an offscreen display. Its
 * standard output is read as alternating name and value words.
 */
#include "ReportProbeCases.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace karven::bench {

std::map<QString, double> runReportProbe(const QString& shopPath, const QStringList& arguments)
{
    QTemporaryDir folder;
    QTemporaryDir config;
    QTemporaryDir runtime;
    if (!QFile::copy(shopPath, QDir(folder.path()).filePath(Database::fileName())))
        qFatal("shop not copied for karven-reportprobe");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/karven-reportprobe"),
                  QStringList{folder.path(), QDir(folder.path()).filePath(QStringLiteral("rapor.pdf"))} + arguments);
    // Waits with no time limit; a crash or a nonzero exit ends this program.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        qFatal("karven-reportprobe failed");
    std::map<QString, double> figures;
    const QStringList words = QString::fromUtf8(process.readAllStandardOutput()).simplified().split(u' ');
    // Words are taken in pairs, so a trailing unpaired word is dropped, and a value that does not
    // parse as a number is stored as 0.
    for (qsizetype i = 0; i + 1 < words.size(); i += 2)
        figures[words.at(i)] = words.at(i + 1).toDouble();
    return figures;
}

} // namespace karven::bench
