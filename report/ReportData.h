#pragma once

#include "platform/Currency.h"
#include "platform/RowTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace karven {

// The rows a report reads, handed in from memory. Values are QString, int/qint64, double,
// karven::Currency (QVariant::fromValue) or QDate/QDateTime; a null QVariant is an empty column.
// Each row holds the values of columns, in their order (a whole catalogue's rows take a fraction of a map per row).
struct ReportDataSet
{
    QString name;
    QStringList columns;
    QList<QVariantList> rows;

    // The value of field in row: the column of that name, else the first whose name differs only in letter case;
    // empty when there is none.
    QVariant value(qsizetype row, const QString& field) const;
};

// Data sets and report variables by name; names match without regard to letter case, as the
// original templates spell them both ways ("frxDBDatasetureticiler").
class ReportData
{
public:
    void addDataSet(const ReportDataSet& dataSet);
    // Rows as maps: the columns are every name a row holds, in the maps' order; a name a row lacks reads as empty.
    void addDataSet(const QString& name, const QList<QVariantMap>& rows);
    void addTable(const QString& name, RowTable table);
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
