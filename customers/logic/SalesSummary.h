#pragma once

#include "customers/logic/SalesStatistics.h"
#include "report/ReportData.h"

#include <QString>

#include <array>

namespace karven {

// The texts of a statistics panel as it shows them; the summary page prints these texts as they stand.
struct SummaryTexts
{
    QString turnover;
    QString saleCount;
    QString profit;
    QString discounts;
    QString expenses;
    QString cash;
    QString card;
    QString credit;
    QString payments;
    std::array<QString, 5> cashierCounts;
    std::array<QString, 5> cashierTotals;
};

// Every figure "0 00": the panel before its first computation.
SummaryTexts initialSummaryTexts();
// Counts as whole numbers, amounts as money texts.
SummaryTexts summaryTexts(const SalesFigures& figures);

// "Yönetici : Ayşe"; empty when nobody has signed in.
QString summaryUserLine(const QString& userType, const QString& userName);

// The rows of the summary page (daySummaryReport()): the two staged rows and the shop's name.
ReportData summaryReportData(const SummaryTexts& texts, const QString& userLine, const QString& shopName);

} // namespace karven
