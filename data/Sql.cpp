/*
 * Holds the helpers the stores share: getting the raw sqlite3 handle from a Qt connection,
 * preparing and running queries with positional values, turning failures into Turkish messages
 * plus a log line, suspending memory-mapped reads for a scope, and escaping user text for LIKE.
 * exec sends every prepare or run failure through failureText, which logs it and chooses the
 * message from the SQLite result code.
 */
#include "data/Sql.h"

#include "platform/QuotedText.h"

#include <QDebug>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

namespace karven::sql {

sqlite3* handle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type-name check ensures the variant holds a sqlite3 pointer. With another driver, or no
    // driver, the result is nullptr.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error)
{
    // A failed prepare stops before any value is bound.
    if (!query.prepare(sql)) {
        setError(error, failureText(query));
        return false;
    }
    // Values bind by position, so their order must match the ? placeholders.
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        setError(error, failureText(query));
        return false;
    }
    return true;
}

QString failureText(const QSqlQuery& query)
{
    return failureText(query.lastError());
}

QString failureText(const QSqlError& error)
{
    // resultCode gives -1 when the native code is not a number, and that is mapped to SQLITE_ERROR
    // below.
    const int code = resultCode(error);
    // Logging comes before the message is chosen, so both branches log.
    logFailure(error.driverText(), code, error.databaseText());
    // A trigger's refusal carries the schema's own text, not one of SQLite's.
    if (code == SQLITE_CONSTRAINT_TRIGGER && !error.databaseText().isEmpty())
        return QStringLiteral("Veritabanı işlemi yapılamadı: %1").arg(quotedPiece(error.databaseText()));
    return QStringLiteral("Veritabanı işlemi yapılamadı. %1").arg(resultCodeText(code < 0 ? SQLITE_ERROR : code));
}

int resultCode(const QSqlError& error)
{
    bool known = false;
    // An empty or non-numeric native code leaves known false.
    const int code = error.nativeErrorCode().toInt(&known);
    return known ? code : -1;
}

QString resultCodeText(int code)
{
    // Masking to the low 8 bits turns an extended code into its primary one, so for example a
    // busy-snapshot code lands on SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return QStringLiteral("Veritabanı şu an başka bir program tarafından kullanılıyor (kilitli). Biraz sonra "
                              "tekrar deneyiniz.");
    case SQLITE_FULL:
        return QStringLiteral("Disk dolu: veritabanına yazılamadı. Diskte yer açıp tekrar deneyiniz.");
    case SQLITE_CORRUPT:
        return QStringLiteral("Veritabanı dosyası hasarlı. Son yedeğinizi geri yükleyiniz.");
    case SQLITE_NOTADB:
        return QStringLiteral("Dosya bir KARVEN veritabanı değil.");
    case SQLITE_READONLY:
        return QStringLiteral("Veritabanı dosyasına yazılamıyor (salt okunur).");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Veritabanı dosyası ya da yanındaki geçici dosyaları açılamadı.");
    case SQLITE_IOERR:
        return QStringLiteral("Disk okuma-yazma hatası: veritabanına ulaşılamadı.");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("Veritabanına erişim izni yok.");
    case SQLITE_NOMEM:
        return QStringLiteral("Bellek yetersiz.");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Kayıt veritabanının kurallarına uymuyor (yinelenen ya da eksik bir değer).");
    case SQLITE_TOOBIG:
        return QStringLiteral("Kaydedilecek değer çok büyük.");
    case SQLITE_INTERRUPT:
        return QStringLiteral("İşlem yarıda kesildi.");
    default:
        return QStringLiteral("Beklenmeyen bir veritabanı hatası oluştu.");
    }
}

void logFailure(const QString& what, int code, const QString& detail)
{
    qWarning().noquote() << "veritabanı hatası:" << what << "kod" << code << detail;
}

namespace {

qint64 mappedBytes(sqlite3* handle)
{
    sqlite3_stmt* read = nullptr;
    qint64 bytes = 0;
    if (sqlite3_prepare_v2(handle, "PRAGMA mmap_size", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_step(read) == SQLITE_ROW) {
        bytes = sqlite3_column_int64(read, 0);
    }
    sqlite3_finalize(read);
    return bytes;
}

void setMappedBytes(sqlite3* handle, qint64 bytes)
{
    const QByteArray statement = "PRAGMA mmap_size = " + QByteArray::number(bytes);
    // The result of the exec is ignored.
    sqlite3_exec(handle, statement.constData(), nullptr, nullptr, nullptr);
}

} // namespace

UnmappedReads::UnmappedReads(const QSqlDatabase& db) : m_handle(handle(db))
{
    // The size read here is the one the destructor restores. A size of 0, or a failed read, leaves
    // mapping untouched in both places.
    if (m_handle)
        m_mapped = mappedBytes(m_handle);
    if (m_mapped > 0)
        setMappedBytes(m_handle, 0);
}

UnmappedReads::~UnmappedReads()
{
    // Restores the earlier size only when it was turned off at construction.
    if (m_mapped > 0)
        setMappedBytes(m_handle, m_mapped);
}

QString likePattern(const QString& userText, NameMatch match)
{
    QString escaped;
    escaped.reserve(userText.size() + 2);
    for (const QChar c : userText) {
        // A backslash goes before \, % and _, so these characters in user text match literally.
        // For example, "a_b" becomes "a\_b".
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    if (match == NameMatch::Whole)
        return escaped;
    // Contains wraps the text as "%a\_b%". Any match other than Whole or Contains gives a prefix
    // match, "a\_b%".
    return (match == NameMatch::Contains ? QStringLiteral("%") : QString()) + escaped + u'%';
}

QString likeClause(const QString& column)
{
    // ESCAPE '\' pairs with the backslashes likePattern inserts.
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

} // namespace karven::sql
