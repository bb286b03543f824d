#pragma once

#include "platform/Currency.h"
#include "platform/Formats.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace karven::sql {

// Conversions between column values and our types. Money is stored as whole ten-thousandths; an empty (NULL)
// money column reads as 0 where a plain Currency is asked for. Dates are ISO text.
QVariant money(Currency value);
QVariant money(const std::optional<Currency>& value);
Currency readMoney(const QVariant& value);
std::optional<Currency> readOptionalMoney(const QVariant& value);

QVariant date(const QDate& date);         // NULL for an invalid date
QVariant dateTime(const QDateTime& time); // NULL for an invalid time
QDate readDate(const QVariant& value);
QDateTime readDateTime(const QVariant& value);

// Text lengths are the program's to check: false with "<label> en fazla <n> karakter olabilir." when longer.
bool checkLength(const QString& value, int maxLength, const QString& label, QString* error);

// Sets *error when error is given.
inline void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace karven::sql
