#pragma once

#include "data/ListQuery.h"
#include "data/Sql.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace karven {

// How the names of a table are searched and ordered: Turkish letter case ignored ("şahin" finds "ŞAHİN", "i" finds
// "İ"), "%" and "_" literal, in Turkish alphabet order, rows of one name by their key.
class NameSearch
{
public:
    // Product names, through the columns and the trigram index of schema-derived.sql: a search of three letters
    // or more reads only the names that hold its letters, and the order comes from an index.
    static NameSearch products();
    // Customer names, through the program's own LIKE and TURKCE (a shop has a few thousand customers).
    static NameSearch customers();

    QString table() const { return m_table; }
    QString key() const { return m_key; }
    QString nameColumn() const { return m_name; }
    // The terms of ORDER BY for the name order.
    QString order() const;
    // Brings what condition() and order() read up to date before a search: the name columns of products that other
    // tools added or renamed meanwhile are written (see catchUpProductNameColumns).
    void prepare(const QSqlDatabase& db) const;
    // The rows whose name contains typed, starts with it, or is it.
    sql::SqlCondition condition(const QString& typed, sql::NameMatch match = sql::NameMatch::Contains) const;

    // The trigram index's query for the product rows whose names may contain typed (the name itself still has to
    // be checked); empty when typed is too short for the index.
    QString indexQuery(const QString& typed) const;

    // For a list: every row by key, every row in name order, or the rows whose name contains typed in name order.
    ListQuery everyRow() const;
    ListQuery everyRowByName() const;
    ListQuery rowsContaining(const QString& typed) const;

private:
    NameSearch(QString table, QString key, QString name, bool keyed)
        : m_table(std::move(table)), m_key(std::move(key)), m_name(std::move(name)), m_keyed(keyed)
    {
    }

    QString m_table;
    QString m_key;
    QString m_name;
    bool m_keyed;
};

// Writes UrunAdiSira and UrunAdiArama of the products listed in UrunAdiYenilenecek (added or renamed since they
// were last written) and empties the list. Every write of product names runs it in its own transaction.
bool refreshProductNameColumns(const QSqlDatabase& db, QString* error = nullptr);

// The same for rows other tools wrote, in a transaction of its own, when any is listed: at opening and before each
// search. Reads one row and writes nothing when none is.
bool catchUpProductNameColumns(const QSqlDatabase& db, QString* error = nullptr);

// Writes both columns of every product (bringing a file of version 1 up to date).
bool writeAllProductNameColumns(const QSqlDatabase& db, QString* error = nullptr);

} // namespace karven
