#pragma once

#include <QString>
#include <QVariantList>

namespace karven {

// The rows a list reads: those of table that rest picks and orders (" WHERE … ORDER BY …"), values bound in order;
// key numbers each row. The lists' queries are made in data/ListQueries.h and by NameSearch.
struct ListQuery
{
    QString table;
    QString key;
    QString rest;
    QVariantList values;
};

} // namespace karven
