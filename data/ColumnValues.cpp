/*
 * Converts between our values and column values. Money goes in as its raw integer, and an absent
 * amount goes in as a typed NULL. Dates go in as ISO text, and an invalid date or time goes in as
 * a typed NULL string. On reading, a NULL or non-numeric value gives an empty optional, and text
 * that does not parse gives an invalid date.
 */
#include "data/ColumnValues.h"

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
    // The NULL carries the qlonglong type, so it binds like a money value that is present.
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
    // Text that is not a number reads as nullopt here, and readMoney then turns it into 0.
    const qlonglong raw = value.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return Currency::fromRaw(raw);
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
    // A ten-character text is a bare date and reads as midnight of that day; any other text must
    // match yyyy-MM-dd HH:mm:ss in full or the result is invalid.
    if (text.size() == 10)
        return QDateTime(QDate::fromString(text, DateFormat), QTime(0, 0));
    return QDateTime::fromString(text, DateTimeFormat);
}

bool checkLength(const QString& value, int maxLength, const QString& label, QString* error)
{
    if (value.size() <= maxLength)
        return true;
    // For example, a 256-character address checked with label "Adres" and limit 255 gives "Adres
    // en fazla 255 karakter olabilir."
    setError(error, QStringLiteral("%1 en fazla %2 karakter olabilir.").arg(label).arg(maxLength));
    return false;
}

} // namespace karven::sql
