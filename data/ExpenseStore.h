#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace karven {

// One row of MasrafGiderler.
struct Expense
{
    qint64 Kimlik = 0;
    QDate Tarih; // the day it was entered, no time of day
    Currency Miktar;
    QString GiderAciklamasi; // may be empty
    QString GiderAdi;
};

// The shop's expenses. GiderOdendi is neither written nor read: new rows keep the column's default.
class ExpenseStore
{
public:
    explicit ExpenseStore(const QSqlDatabase& db) : m_db(db) {}

    // Adds the expense (texts longer than their columns refused with a Turkish message); sets its Kimlik.
    bool insert(Expense& expense, QString* error = nullptr);
    // Removes the expense; false with a Turkish message when there is none of that number.
    bool remove(qint64 kimlik, QString* error = nullptr);
    // Σ Miktar of the days from first to last, both included; an invalid last has no end.
    std::optional<Currency> total(const QDate& first, const QDate& last, QString* error = nullptr) const;

private:
    QSqlDatabase m_db;
};

} // namespace karven
