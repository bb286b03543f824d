#include "data/Sql.h"

#include <QSqlDriver>
#include <QSqlError>

namespace karven::sql {

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

QVariant money(Currency value)
{
    return QVariant(qlonglong(value.raw()));
}

QVariant money(const std::optional<Currency>& value)
{
    return value ? money(*value) : QVariant(QMetaType::fromType<qlonglong>());
}

Currency readMoney(const QVariant& value)
{
    return readOptionalMoney(value).value_or(Currency());
}

std::optional<Currency> readOptionalMoney(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong raw = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Currency::fromRaw(raw);
}

QString isoDate(const QDate& date)
{
    return date.toString(DateFormat);
}

QString isoDateTime(const QDateTime& time)
{
    return time.toString(DateTimeFormat);
}

QVariant date(const QDate& date)
{
    return date.isValid() ? QVariant(isoDate(date)) : QVariant(QMetaType::fromType<QString>());
}

QVariant dateTime(const QDateTime& time)
{
    return time.isValid() ? QVariant(isoDateTime(time)) : QVariant(QMetaType::fromType<QString>());
}

QDate readDate(const QVariant& value)
{
    // A date-time column written as a date, or the other way round, still reads.
    return QDate::fromString(value.toString().left(10), DateFormat);
}

QDateTime readDateTime(const QVariant& value)
{
    const QString text = value.toString();
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, DateFormat), QTime(0, 0));
    return QDateTime::fromString(text, DateTimeFormat);
}

sqlite3* handle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool exec(QSqlQuery& query, const QString& sql, const QVariantList& values, QString* error)
{
    if (!query.prepare(sql)) {
        setError(error, failureText(query));
        return false;
    }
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
    const QSqlError e = query.lastError();
    QString detail = e.databaseText();
    if (detail.isEmpty())
        detail = e.text();
    return QStringLiteral("Veritabanı işlemi yapılamadı: %1").arg(detail);
}

bool checkLength(const QString& value, int maxLength, const QString& label, QString* error)
{
    if (value.size() <= maxLength)
        return true;
    setError(error, QStringLiteral("%1 en fazla %2 karakter olabilir.").arg(label).arg(maxLength));
    return false;
}

QString likePattern(const QString& userText, NameMatch match)
{
    QString escaped;
    escaped.reserve(userText.size() + 2);
    for (const QChar c : userText) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    if (match == NameMatch::Whole)
        return escaped;
    return (match == NameMatch::Contains ? QStringLiteral("%") : QString()) + escaped + u'%';
}

QString likeClause(const QString& column)
{
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

} // namespace karven::sql
