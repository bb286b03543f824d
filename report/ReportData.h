#pragma once

#include "platform/Currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace karven {

// The rows a report reads, handed in from memory. Values are QString, int/qint64, double,
// karven::Currency (QVariant::fromValue) or QDate/QDateTime; a null QVariant is an empty column.
struct ReportDataSet
{
    QString name;
    QList<QVariantMap> rows;
};

// Data sets and report variables by name; names match without regard to letter case, as the
// original templates spell them both ways ("frxDBDatasetureticiler").
class ReportData
{
public:
    void addDataSet(const ReportDataSet& dataSet);
    void addDataSet(const QString& name, const QList<QVariantMap>& rows) { addDataSet({name, rows}); }
    const ReportDataSet* dataSet(const QString& name) const;
    // Every data set, by name in alphabetical order (letter case aside).
    QList<ReportDataSet> dataSets() const;

    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name, bool* found = nullptr) const;
    // The variables' names as they were set, in alphabetical order (letter case aside).
    QStringList variableNames() const;

private:
    QHash<QString, ReportDataSet> m_dataSets;
    QHash<QString, QVariant> m_variables;
    QHash<QString, QString> m_variableNames; // lower case → as set
};

// A value read from a column or variable, as a number when it is one (text holding a decimal number
// with "." or "," counts); ok is false for text and empty values.
Currency reportNumber(const QVariant& value, bool* ok = nullptr);

// A column value as the report prints it: numbers with format "%2.2n" get two decimals and thousands
// separators; unformatted numbers print their decimals with ",", dates "dd.MM.yyyy".
QString reportValueText(const QVariant& value, const QString& format);

} // namespace karven
