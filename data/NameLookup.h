#pragma once

#include "data/NameSearch.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// The first name that contains a typed text, for searches that run on every key press: only that one
// name is read, whatever the size of the table.
class NameLookup
{
public:
    explicit NameLookup(const QSqlDatabase& db) : m_db(db) {}

    // The first product name (Turkish name order, then the older product) that contains text, Turkish
    // letter case ignored; nothing when none does.
    std::optional<QString> firstProductName(const QString& text, QString* error = nullptr) const;
    // The same over the customers' names.
    std::optional<QString> firstCustomerName(const QString& text, QString* error = nullptr) const;

private:
    std::optional<QString> first(const NameSearch& names, const QString& text, QString* error) const;

    QSqlDatabase m_db;
};

} // namespace karven
