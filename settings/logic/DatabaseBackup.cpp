/*
 * Names and runs the database backup. fileName removes a typed ".db" in any letter case, appends
 * the day's dateText and adds ".db" again. run passes that path to Database::backup and turns the
 * outcome into success, cancelled or failed, each with its own message.
 */
#include "settings/logic/DatabaseBackup.h"

#include "data/Database.h"
#include "platform/Formats.h"
#include "platform/QuotedText.h"

#include <QDir>

namespace karven::backup {

namespace {

const QString Extension = QStringLiteral(".db");

} // namespace

QString defaultBaseName()
{
    return QStringLiteral("veritabani");
}

QString dialogFilter()
{
    return QStringLiteral("VeriTabanı Yedekleme (*.db)");
}

QString fileName(const QString& chosen, const QDate& day)
{
    QString base = chosen;
    // For example, "yedek.DB" and "yedek" both become "yedek", then the date text, then ".db", so
    // the extension is never doubled.
    if (base.endsWith(Extension, Qt::CaseInsensitive))
        base.chop(Extension.size());
    return base + dateText(day) + Extension;
}

Result run(const QSqlDatabase& db, const QString& chosen, const QDate& day, const Database::BackupProgress& progress)
{
    Result result;
    // A blank choice returns ok false with no target and no message.
    if (chosen.trimmed().isEmpty())
        return result;
    // The dated target is kept in the result even when the backup then fails.
    result.target = fileName(chosen, day);
    QString error;
    result.ok = Database::backup(db, result.target, &error, progress);
    // A stop leaves no error text.
    result.cancelled = !result.ok && error.isEmpty() && progress;
    // The day is added to the name typed: the shop is told which file it has.
    if (result.ok)
        result.message = QStringLiteral(" Veritabanınız başarılı bir şekilde yedeklendi.\nYedek dosyası:\n%1")
                             .arg(quotedPath(QDir::toNativeSeparators(result.target)));
    else if (result.cancelled)
        result.message = QStringLiteral("Yedekleme iptal edildi: yedek dosyası yazılmadı.");
    else
        result.message = QStringLiteral("HATA! Şuanda işleminizi gerçekleştiremiyoruz.\n") + error;
    return result;
}

} // namespace karven::backup
