/*
 * Small file helpers the data layer shares for messages and cleanup.
 */
#include "data/DatabaseFiles.h"

#include "platform/QuotedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace karven {

QString shownPath(const QString& path)
{
    return quotedPath(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

bool folderWritable(const QString& folder)
{
    // The probe file is removed again when the temporary object goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".karven-XXXXXX")));
    return probe.open();
}

QString folderNotWritableText(const QString& path)
{
    return QStringLiteral("Veritabanının klasörüne yazılamıyor:\n%1\nProgram veritabanının yanında geçici "
                          "dosyalar oluşturur; klasörün yazma iznini kontrol ediniz.")
        .arg(shownPath(QFileInfo(path).absolutePath()));
}

void removeFileSet(const QString& path)
{
    // The empty suffix removes the database file itself.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace karven
