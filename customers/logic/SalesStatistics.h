#pragma once

#include "platform/Currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>

namespace karven {

// Days from first to last, both included.
struct DateRange
{
    QDate first;
    QDate last;
};

struct CashierFigures
{
    qint64 count = 0; // sales whose KullaniciTipi is "Kasiyer n"
    Currency total;   // their ToplamTutar
};

// The figures the owner reads in the day summary and the sales history.
struct SalesFigures
{
    qint64 saleCount = 0;
    Currency turnover;                      // Σ ToplamTutar (after discount)
    Currency profit;                        // turnover − Σ BirimAdedi × purchase price of the lines of those sales
    Currency discounts;                     // Σ Kazanc
    Currency expenses;                      // Σ MasrafGiderler.Miktar
    Currency cash;                          // Σ ToplamTutar of "NAKIT" sales
    Currency card;                          // "KART"
    Currency credit;                        // "VERESIYE"
    Currency payments;                      // Σ Odemeler.OdemeMiktari
    std::array<CashierFigures, 5> cashiers; // "Kasiyer 1" .. "Kasiyer 5"; the administrator's sales in none
};

// What is counted: each part over its days (of SatisTarihi, Tarih, OdemeTarihi), or every row when not given.
struct SalesStatisticsScope
{
    std::optional<DateRange> sales; // the sales, their lines and the cashier rows
    std::optional<DateRange> expenses;
    std::optional<DateRange> payments;
};

// The figures of scope, from the per-day totals (DailyTotalsStore): a few rows per day, whatever the number of
// sales and lines. The purchase price of a line is the one recorded on it at posting; a line that lacks it costs
// the product's current purchase price, and a line whose product is gone (or a free-price line without a price)
// costs nothing. SatisTipi and KullaniciTipi compare exactly. Profit is exact and rounded once to four decimals,
// halves to even. nullopt and a Turkish *error when a query fails.
std::optional<SalesFigures> salesStatistics(const QSqlDatabase& db, const SalesStatisticsScope& scope,
                                            QString* error = nullptr);

// Whether the day summary's tile opens it for day: only when the day has sales. Otherwise notice says why (the
// day has none) or error what failed.
struct DaySummaryOpening
{
    bool opens = false;
    QString notice;
    QString error;
};
DaySummaryOpening daySummaryOpening(const QSqlDatabase& db, const QDate& day);

// The day summary: the day's sales, expenses and payments.
std::optional<SalesFigures> daySummaryStatistics(const QSqlDatabase& db, const QDate& day, QString* error = nullptr);

// The sales history: every sale, expense and debt payment, or those of period.
std::optional<SalesFigures> salesHistoryStatistics(const QSqlDatabase& db, const std::optional<DateRange>& period,
                                                   QString* error = nullptr);

} // namespace karven
