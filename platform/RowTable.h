#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace karven {

// Rows of values under one list of column names, each row the values of the columns in their order. A whole
// catalogue's report rows are kept so: a map per row, its names and tree nodes repeated in every row, takes several
// times what the values do (1,5 GB for a million products' inventory).
struct RowTable
{
    QStringList columns;
    QList<QVariantList> rows;
};

} // namespace karven
