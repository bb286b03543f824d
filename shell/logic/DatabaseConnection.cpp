/*
 * Turns typed or stored text into an absolute database path and moves the program's connection
 * there. The text is stored only after a successful move.
 */
#include "shell/logic/DatabaseConnection.h"

#include "data/Database.h"
#include "platform/Settings.h"

#include <QDir>

namespace karven {

QString databasePathFromText(const QString& text)
{
    QString path = text.trimmed();
    // Backslashes become slashes before cleaning, so "data\shop.db" typed with Windows separators
    // resolves like "data/shop.db" against the working folder.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool connectDatabase(const QString& text, QString* error, bool* switched)
{
    if (switched)
        *switched = false;
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("Veritabanı Yolu Boş Olamaz..");
        return false;
    }
    // A failed switch returns with *switched still false and *error as Database::switchTo left it.
    if (!Database::switchTo(databasePathFromText(text), error))
        return false;
    if (switched)
        *switched = true;
    QString failure;
    // The text as typed is stored, not the resolved path, so a relative entry is resolved against
    // the working folder again at the next start.
    if (settings::VeritabaniYOLU.set(text, &failure))
        return true;
    if (error)
        *error = QStringLiteral("Veritabanı bağlandı, ancak yolu kaydedilemedi: program bir sonraki açılışta önceki "
                                "veritabanıyla açılacak.\n\n%1")
                     .arg(failure);
    return false;
}

QString connectStoredDatabase()
{
    const QString stored = settings::VeritabaniYOLU.value();
    if (stored.isEmpty())
        return QString();
    QString error;
    if (Database::switchTo(databasePathFromText(stored), &error))
        return QString();
    // The warning names the database still in use, as Database::fileName() gives it, followed by
    // the switch error.
    return QStringLiteral("Kayıtlı veritabanı açılamadı, \"%1\" ile devam ediliyor.\n\n%2")
        .arg(Database::fileName(), error);
}

} // namespace karven
