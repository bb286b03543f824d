#include "report/ReportData.h"

#include <QDate>
#include <QDateTime>

namespace karven {

namespace {

QString key(const QString& name)
{
    return name.toLower();
}

// "%2.2n": two decimals, "." between thousands, "," before the decimals.
// Kept here until the shared number formatter of the platform layer is available.
QString twoDecimalGroupedText(Currency value)
{
    const qint64 cents = value.roundedToKurus().raw() / 100;
    const bool negative = cents < 0;
    const quint64 magnitude = negative ? quint64(-cents) : quint64(cents);
    const QString whole = QString::number(magnitude / 100);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped += QLatin1Char('.');
        grouped += whole.at(i);
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + QLatin1Char(',')
           + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

void ReportData::addDataSet(const ReportDataSet& dataSet)
{
    m_dataSets.insert(key(dataSet.name), dataSet);
}

const ReportDataSet* ReportData::dataSet(const QString& name) const
{
    const auto it = m_dataSets.constFind(key(name));
    return it == m_dataSets.cend() ? nullptr : &it.value();
}

void ReportData::setVariable(const QString& name, const QVariant& value)
{
    m_variables.insert(key(name), value);
}

QVariant ReportData::variable(const QString& name, bool* found) const
{
    const auto it = m_variables.constFind(key(name));
    if (found)
        *found = it != m_variables.cend();
    return it == m_variables.cend() ? QVariant() : it.value();
}

Currency reportNumber(const QVariant& value, bool* ok)
{
    bool valid = true;
    Currency result;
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
            // Staged texts may carry the shop's own format: "." between thousands, "," before decimals.
            if (text.contains(QLatin1Char(',')))
                text = text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
            result = Currency::fromDecimalText(text, &valid);
            valid = valid && !text.isEmpty();
            break;
        }
        default:
            valid = false;
        }
    }
    if (ok)
        *ok = valid;
    return valid ? result : Currency();
}

QString reportValueText(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    const bool isText = value.typeId() == QMetaType::QString;
    if (format.isEmpty() && isText)
        return value.toString();
    bool numeric = false;
    const Currency number = reportNumber(value, &numeric);
    if (!numeric)
        return value.toString();
    if (format == QLatin1String("%2.2n"))
        return twoDecimalGroupedText(number);
    if (isText)
        return value.toString();
    return number.toDecimalText().replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace karven
