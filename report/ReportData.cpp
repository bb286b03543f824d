/*
 * Keeps a report's data sets and variables under lower-cased keys, so any spelling of a name finds
 * the same entry. It also turns column values into Currency numbers and into the text a report
 * prints. Data sets added as maps are first turned into column tables of sorted names, and then
 * stored like any other set.
 */
#include "report/ReportData.h"

#include "platform/Formats.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace karven {

namespace {

// The one key form for every lookup: "Urun" and "URUN" both become "urun".
QString key(const QString& name)
{
    return name.toLower();
}

} // namespace

QVariant ReportDataSet::value(qsizetype row, const QString& field) const
{
    // A row outside the set gives an empty QVariant, not an error.
    if (row < 0 || row >= rows.size())
        return {};
    const QVariantList& values = rows.at(row);
    // An exact name match wins over a case-insensitive one.
    qsizetype column = columns.indexOf(field);
    if (column < 0) {
        for (qsizetype i = 0; i < columns.size() && column < 0; ++i) {
            if (columns.at(i).compare(field, Qt::CaseInsensitive) == 0)
                column = i;
        }
    }
    // A row shorter than the column list reads as empty for the missing columns.
    return column >= 0 && column < values.size() ? values.at(column) : QVariant();
}

void ReportData::addDataSet(const ReportDataSet& dataSet)
{
    // insert replaces a set of the same name in any letter case, so the last one added is kept.
    m_dataSets.insert(key(dataSet.name), dataSet);
}

void ReportData::addDataSet(const QString& name, const QList<QVariantMap>& rows)
{
    // Gathers every key any row holds, each once, so rows with different keys share one column
    // list.
    QStringList columns;
    for (const QVariantMap& row : rows) {
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (!columns.contains(it.key()))
                columns.append(it.key());
        }
    }
    // In a map's order, where a name of another letter case is looked for.
    std::sort(columns.begin(), columns.end());
    RowTable table{columns, {}};
    table.rows.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        QVariantList values;
        values.reserve(columns.size());
        for (const QString& column : std::as_const(columns))
            values.append(row.value(column));
        table.rows.append(std::move(values));
    }
    addTable(name, std::move(table));
}

void ReportData::addTable(const QString& name, RowTable table)
{
    // The table is moved into the set, so the caller's rows are not copied again.
    addDataSet(ReportDataSet{name, std::move(table.columns), std::move(table.rows)});
}

const ReportDataSet* ReportData::dataSet(const QString& name) const
{
    const auto it = m_dataSets.constFind(key(name));
    // The pointer leads into the hash, so it holds only until the next data set is added.
    return it == m_dataSets.cend() ? nullptr : &it.value();
}

QList<ReportDataSet> ReportData::dataSets() const
{
    // A hash's values come in no set order, hence the sort by name.
    QList<ReportDataSet> result = m_dataSets.values();
    std::sort(result.begin(), result.end(), [](const ReportDataSet& a, const ReportDataSet& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return result;
}

void ReportData::setVariable(const QString& name, const QVariant& value)
{
    // Both hashes share the lower-cased key, so setting "Toplam" after "TOPLAM" replaces the value
    // and keeps "Toplam" as the shown name.
    m_variables.insert(key(name), value);
    m_variableNames.insert(key(name), name);
}

QStringList ReportData::variableNames() const
{
    QStringList result = m_variableNames.values();
    std::sort(result.begin(), result.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return result;
}

QVariant ReportData::variable(const QString& name, bool* found) const
{
    const auto it = m_variables.constFind(key(name));
    if (found)
        *found = it != m_variables.cend();
    // found tells an unset variable apart from one set to an empty value.
    return it == m_variables.cend() ? QVariant() : it.value();
}

Currency reportNumber(const QVariant& value, bool* ok)
{
    bool valid = true;
    Currency result;
    // Currency is a custom type, so it is matched by its meta type before the switch on built-in
    // type ids.
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        result = value.value<Currency>();
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            result = Currency::fromUnits(value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            result = Currency::fromDouble(value.toDouble());
            break;
        case QMetaType::QString: {
            QString text = value.toString().trimmed();
            // Staged texts may carry the shop's own format ("1.234,50") or the stored one ("1234.5").
            if (text.contains(QLatin1Char(','))) {
                const std::optional<Currency> amount = parseAmount(text);
                valid = amount.has_value();
                result = amount.value_or(Currency());
            } else {
                result = Currency::fromDecimalText(text, &valid);
                // Blank text is not a number, whatever fromDecimalText makes of it.
                valid = valid && !text.isEmpty();
            }
            break;
        }
        default:
            // Dates, booleans, empty values and every other type count as not numeric.
            valid = false;
        }
    }
    if (ok)
        *ok = valid;
    // Whenever ok is false the result is a zero-initialised Currency, never a partial parse.
    return valid ? result : Currency();
}

QString reportValueText(const QVariant& value, const QString& format)
{
    // Null and unset values print as nothing, whatever the format.
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDate)
        return dateText(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return dateText(value.toDateTime().date()) + QLatin1Char(' ') + timeText(value.toDateTime().time());
    const bool isText = value.typeId() == QMetaType::QString;
    // Text without a format prints exactly as stored, even when it holds a number.
    if (format.isEmpty() && isText)
        return value.toString();
    bool numeric = false;
    const Currency number = reportNumber(value, &numeric);
    if (!numeric)
        return value.toString();
    // Only this one format is understood; any other format string is treated like none.
    if (format == QLatin1String("%2.2n"))
        return reportNumberText(number);
    // Numeric text with some other format keeps its stored spelling: "1234.5" with "%d" prints
    // "1234.5".
    if (isText)
        return value.toString();
    // Numbers of type int, double or Currency without the known format go through numberText.
    return numberText(number);
}

} // namespace karven
