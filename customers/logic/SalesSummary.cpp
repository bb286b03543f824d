/*
 * Turns computed sales figures into the texts a statistics panel shows, and those texts into the
 * data sets the day summary report prints. summaryTexts formats counts as plain numbers and
 * amounts with moneyText. summaryReportData spreads the texts over fields Alan1 to Alan10 of two
 * rows, and adds the signed-in user line and the shop's name.
 */
#include "customers/logic/SalesSummary.h"

#include "platform/Formats.h"
#include "report/BuiltinReports.h"

namespace karven {

namespace {

// Builds the field names of the report rows: field(6) is "Alan6".
QString field(int n)
{
    return QStringLiteral("Alan%1").arg(n);
}

} // namespace

SummaryTexts initialSummaryTexts()
{
    const QString zero = QStringLiteral("0 00");
    // Positional, in the struct's field order: the nine figure texts, then the two cashier arrays,
    // which are filled below.
    SummaryTexts texts{zero, zero, zero, zero, zero, zero, zero, zero, zero, {}, {}};
    texts.cashierCounts.fill(zero);
    texts.cashierTotals.fill(zero);
    return texts;
}

SummaryTexts summaryTexts(const SalesFigures& figures)
{
    SummaryTexts texts{moneyText(figures.turnover),
                       QString::number(figures.saleCount),
                       moneyText(figures.profit),
                       moneyText(figures.discounts),
                       moneyText(figures.expenses),
                       moneyText(figures.cash),
                       moneyText(figures.card),
                       moneyText(figures.credit),
                       moneyText(figures.payments),
                       {},
                       {}};
    for (std::size_t n = 0; n < figures.cashiers.size(); ++n) {
        texts.cashierCounts[n] = QString::number(figures.cashiers[n].count);
        texts.cashierTotals[n] = moneyText(figures.cashiers[n].total);
    }
    return texts;
}

QString summaryUserLine(const QString& userType, const QString& userName)
{
    if (userName.isEmpty())
        return {};
    return userType + QStringLiteral(" : ") + userName;
}

ReportData summaryReportData(const SummaryTexts& texts, const QString& userLine, const QString& shopName)
{
    QVariantMap first{{field(1), texts.turnover},
                      {field(2), texts.saleCount},
                      {field(3), texts.profit},
                      {field(4), texts.discounts},
                      {field(5), texts.expenses}};
    QVariantMap second{
        {field(1), texts.cash}, {field(2), texts.card}, {field(3), texts.credit}, {field(4), texts.payments}};
    // Alan5 of the second row carries the user line, which is empty when nobody has signed in.
    second.insert(field(5), userLine);
    // Cashier n+1 goes to Alan(6+n), with totals in the first row and counts in the second, so
    // Kasiyer 1 is Alan6 and Kasiyer 5 is Alan10 of each row.
    for (int n = 0; n < 5; ++n) {
        first.insert(field(6 + n), texts.cashierTotals[std::size_t(n)]);
        second.insert(field(6 + n), texts.cashierCounts[std::size_t(n)]);
    }
    ReportData data;
    data.addDataSet(reportNames::daySummary, {first});
    data.addDataSet(reportNames::daySummary2, {second});
    // The shop data set is a single row with the one field UreticiAdi.
    data.addDataSet(reportNames::shop, {{{QStringLiteral("UreticiAdi"), shopName}}});
    return data;
}

} // namespace karven
