#include "shell/logic/DatabaseConnection.h"

#include "data/Database.h"
#include "platform/SettingsStore.h"

#include <QDir>

namespace karven {

QString databasePathFromText(const QString& text)
{
    QString path = text.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool connectDatabase(const QString& text, QString* error)
{
    if (text.isEmpty()) {
        if (error)
            *error = QStringLiteral("Veritabanı Yolu Boş Olamaz..");
        return false;
    }
    if (!Database::switchTo(databasePathFromText(text), error))
        return false;
    SettingsStore().setValue(kDatabasePathSetting, text);
    return true;
}

QString connectStoredDatabase()
{
    const QString stored = SettingsStore().value(kDatabasePathSetting);
    if (stored.isEmpty())
        return QString();
    QString error;
    if (Database::switchTo(databasePathFromText(stored), &error))
        return QString();
    return QStringLiteral("Kayıtlı veritabanı açılamadı, \"%1\" ile devam ediliyor.\n\n%2")
        .arg(Database::fileName(), error);
}

} // namespace karven
